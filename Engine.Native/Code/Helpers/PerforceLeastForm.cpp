// Stand-in of the version-control client until running it is built: a command runs nothing and
// answers what sP4Answer gives (nothing when unset), copied into the output as the client's output
// would be; each call reports through sPerforceCallRecorder as "RunP4Command" followed by its
// arguments.
#include "Code/Helpers/Perforce.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vel
{

LeastFormCallRecorder sPerforceCallRecorder;
P4AnswerFunction sP4Answer;

uint32_t RunP4Command(const char* const* arguments, uint32_t count, char* output, uint32_t size)
{
    std::string call = "RunP4Command";
    for (uint32_t i = 0; i < count; ++i)
        call += std::string(" ") + arguments[i];
    ReportLeastFormCall(sPerforceCallRecorder, "The version-control client", call);
    if (output == nullptr || size == 0)
        return 0;
    output[0] = '\0';
    if (!sP4Answer)
        return 0;
    const std::string answer = sP4Answer(arguments, count);
    const uint32_t read = static_cast<uint32_t>(std::min<size_t>(answer.size(), size - 1));
    std::memcpy(output, answer.data(), read);
    output[read] = '\0';
    // The first byte is never removed, as the real call does.
    for (uint32_t i = read; i > 1 && (output[i - 1] == '\n' || output[i - 1] == '\r'); --i)
        output[i - 1] = '\0';
    return read;
}

}  // namespace vel
