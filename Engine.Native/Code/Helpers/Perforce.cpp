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
