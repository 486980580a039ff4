/*
 * Reports calls to unbuilt subsystems and formats rectangles as their arguments.
 */
#include "Code/Debug/LeastForm.h"

#include "Code/Helpers/Rectangle.h"

#include "Platform/Os/Log.h"

namespace vel
{

void ReportLeastFormCall(const LeastFormCallRecorder& recorder, const char* owner, const std::string& call)
{
    VEL_LOG(kLogDebug, "%s is not built yet; %s has no effect", owner, call.c_str());
    // The recorder may be unset, and calling an empty std::function would throw.
    if (recorder)
        recorder(call);
}

std::string LeastFormArguments(const Rectangle& rect)
{
    return std::to_string(rect.x) + " " + std::to_string(rect.y) + " " + std::to_string(rect.width) + " " +
           std::to_string(rect.height);
}

}  // namespace vel
