#include "Debug/DebugPrint.h"

#include "Platform/Os/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace vel
{

void DebugPrintf(DebugDisplayCategory category, const char* format, ...)
{
    if (category == DebugDisplayCategory::Audio && GetDebugDisplayCategory() != DebugDisplayCategory::Audio)
        return;
    if (category == DebugDisplayCategory::Network || category == DebugDisplayCategory::Input)
        return;

    va_list arguments;
    va_start(arguments, format);
    va_list measure;
    va_copy(measure, arguments);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);

    VEL_RAWLOG(kLogInfo, "%s", line.c_str());
}

bool DebugOverlayHandleInput(InputHandler&, float)
{
    return false;
}

}  // namespace vel
