/*
 * Registers itself as a log sink for its lifetime and copies each line whose level is in its mask
 * into a list that other threads may query. Receive runs under the log lock and then takes mMutex,
 * so nothing here may log while holding mMutex.
 */
#include "Platform/Os/LogCapture.h"

#include "Platform/Os/Log.h"

namespace vel
{

LogCapture::LogCapture(uint32_t levelMask) : mLevelMask(levelMask)
{
    mSlot = Log::AddSink(&LogCapture::Receive, this);
}

// Waits for a running Receive through the log lock, before the members it uses are destroyed.
LogCapture::~LogCapture()
{
    Log::RemoveSink(mSlot);
}

void LogCapture::Receive(void* user, uint32_t level, const char* line, size_t length)
{
    auto* self = static_cast<LogCapture*>(user);
    if (!(self->mLevelMask & level))
        return;
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->mLines.emplace_back(line, length);
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

bool LogCapture::Contains(const std::string& text) const
{
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t LogCapture::Count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    size_t count = 0;
    for (const std::string& line : mLines)
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

}  // namespace vel
