// Stand-ins of the debug print until the overlay's line rings are built: a line only reaches the
// log. Each print is passed to sDebugPrintCallRecorder as "DebugPrintf <category> <line>", and
// releasing the rings, of which there are none, is reported ("ReleaseDebugLines").
#include "Code/Debug/DebugPrint.h"

#include "Platform/Os/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder sDebugPrintCallRecorder;

void DebugPrintf(uint32_t category, const char* format, ...)
{
    char line[kLogLineBufferSize] = "";
    if (format != nullptr)
    {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof(line), format, arguments);
        va_end(arguments);
    }
    if (category != kDebugPrintCategoryNetwork && category != kDebugPrintCategoryInput)
        VEL_RAWLOG(kLogInfo, "%s", line);
    if (sDebugPrintCallRecorder)
        sDebugPrintCallRecorder("DebugPrintf " + std::to_string(category) + " " + line);
}

void ReleaseDebugLines()
{
    ReportLeastFormCall(sDebugPrintCallRecorder, "The debug overlay's line store", "ReleaseDebugLines");
}

}  // namespace vel
