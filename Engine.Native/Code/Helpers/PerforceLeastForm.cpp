// Stand-in of the version-control client until running it is built: a command runs nothing and
// answers no output; each call reports through sPerforceCallRecorder as "RunP4Command" followed by
// its arguments.
#include "Code/Helpers/Perforce.h"

#include <string>

namespace vel
{

LeastFormCallRecorder sPerforceCallRecorder;

uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size)
{
    std::string call = "RunP4Command";
    for (uint32_t i = 0; i < count; ++i)
        call += std::string(" ") + arguments[i];
    ReportLeastFormCall(sPerforceCallRecorder, "The version-control client", call);
    if (output != nullptr && size > 0)
        output[0] = '\0';
    return 0;
}

}  // namespace vel
