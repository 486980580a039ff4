#include "Code/Debug/DebugPrint.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <cstdarg>
#include <cstdio>

namespace vel
{

std::unordered_map<uint32_t, DebugLineRing> sDebugLineRings;
float sDebugMessageTimer = 0.0f;
DebugPrintRecorder sDebugPrintRecorder;

namespace
{
std::recursive_mutex sDebugLinesMutex;

constexpr size_t kFrameNumberBytes = 16;

// Whether a line of `category` goes to the log as well as to its ring. The general notices
// (Default) always do. The developer categories would fill the log with a line per script call or
// per bot decision (VerboseScriptLogging is on by the developer defaults), so their lines go there
// only while their category is the one shown. Input and Network lines never do.
bool IsLoggedCategory(uint32_t category, uint32_t shown)
{
    if (category == kDebugPrintCategoryNetwork || category == kDebugPrintCategoryInput)
        return false;
    return category == kDebugPrintCategoryDefault || category == shown;
}

// Formats into `line` from `start` on, inside the storage it has when the text fits.
void AppendFormatted(std::string& line, const char* format, va_list arguments)
{
    const size_t start = line.size();
    va_list retry;
    va_copy(retry, arguments);
    line.resize(line.capacity());
    const int written = std::vsnprintf(line.data() + start, line.size() - start + 1, format, arguments);
    if (written < 0)
    {
        line.resize(start);
    }
    else if (start + static_cast<size_t>(written) > line.size())
    {
        line.resize(start + static_cast<size_t>(written));
        std::vsnprintf(line.data() + start, line.size() - start + 1, format, retry);
    }
    else
    {
        line.resize(start + static_cast<size_t>(written));
    }
    va_end(retry);
}
}  // namespace

DebugLinesLock::DebugLinesLock()
{
    sDebugLinesMutex.lock();
}

DebugLinesLock::~DebugLinesLock()
{
    sDebugLinesMutex.unlock();
}

std::string& DebugLineRing::Push()
{
    if (mCount < kDebugLineRingSize)
        return mLines[(mHead + mCount++) % kDebugLineRingSize];
    std::string& oldest = mLines[mHead];
    mHead = (mHead + 1) % kDebugLineRingSize;
    return oldest;
}

DebugLineRing& GetDebugLineRing(uint32_t category)
{
    return sDebugLineRings[category];
}

void DebugPrintf(uint32_t category, const char* format, ...)
{
    const uint32_t shown = static_cast<uint32_t>(GetDebugDisplayCategory());
    if (category == kDebugPrintCategoryAudio && shown != kDebugPrintCategoryAudio)
        return;

    DebugLinesLock lock;
    std::string& line = GetDebugLineRing(category).Push();
    line.clear();
    line.reserve(kDebugLineReserve);
    const World* world = World::Instance();
    if (ConfigOptions::LogFrameNumber && world != nullptr)
    {
        char frame[kFrameNumberBytes];
        const int length = std::snprintf(frame, sizeof(frame), "%d: ", world->mFrameCount);
        line.append(frame, static_cast<size_t>(length));
    }
    const size_t textStart = line.size();
    if (format != nullptr)
    {
        va_list arguments;
        va_start(arguments, format);
        AppendFormatted(line, format, arguments);
        va_end(arguments);
    }
    if (sDebugPrintRecorder)
        sDebugPrintRecorder("DebugPrintf " + std::to_string(category) + " " + line.substr(textStart));
    line.push_back('\n');

    if (IsLoggedCategory(category, shown))
        VEL_RAWLOG(kLogInfo, "%s", line.c_str());
    if (shown == static_cast<uint32_t>(DebugDisplayCategory::None) && category == kDebugPrintCategoryDefault)
        sDebugMessageTimer = kDebugMessageSeconds;
}

void ClearDebugLines()
{
    DebugLinesLock lock;
    sDebugLineRings.clear();
    sDebugOverlayScroll = 0;
}

void ReleaseDebugLines()
{
    DebugLinesLock lock;
    std::unordered_map<uint32_t, DebugLineRing>().swap(sDebugLineRings);
    std::string().swap(sDebugOverlayLine);
}

bool DebugOverlayHandleInput(InputHandler&, float frameSeconds)
{
    DebugLinesLock lock;
    sDebugMessageTimer -= frameSeconds;
    return false;
}

}  // namespace vel
