#include "Code/Debug/LeastForm.h"

#include "Platform/Os/Log.h"

namespace vel
{

void ReportLeastFormCall(const LeastFormCallRecorder& recorder, const char* owner, const std::string& call)
{
    VEL_LOG(kLogDebug, "%s is not built yet; %s has no effect", owner, call.c_str());
    if (recorder)
        recorder(call);
}

}  // namespace vel
