/*
 * Turns printf-style calls into finished lines and hands them to the log file, standard error and
 * the installed sinks. Write and WriteRaw build the line in the calling thread's own buffer
 * without a lock; Emit ends it with a newline, then delivers it under the one lock, in the order
 * file, console, sinks. The shared LogState is guarded by that lock, except for its atomic prefix
 * flags. Before Init and after Shutdown, lines still reach the console and sinks.
 */
#include "Platform/Os/Log.h"

#include "Platform/Os/Thread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr int kMaxSinks = 8;
constexpr int kSourceWidth = 22;

// A null mSink marks the slot as free.
struct SinkSlot
{
    Log::Sink mSink = nullptr;
    void* mUser = nullptr;
};

struct LogState
{
    std::mutex mMutex;
    FILE* mFile = nullptr;
    std::string mFilePath;
    SinkSlot mSinks[kMaxSinks];
    // Atomic because Write reads it while building the prefix, before the lock is taken.
    std::atomic<uint32_t> mPrefixFlags{kLogPrefixAll};
    uint32_t mConsoleLevels = kLogWarning | kLogError;
    // Set while the file's writes fail (a full disk), so that a failure is told once.
    bool mFileFailing = false;
};

// Construct-on-first-use: static initialisers of other units may log before main.
LogState& GetLogState()
{
    // Never deleted, so destructors of static objects can still log while the program exits.
    static LogState* sState = new LogState;
    return *sState;
}

thread_local char tLineBuffer[kLogLineBufferSize];

// Each tag is six characters wide, so messages line up whatever the level; a value that is not
// exactly one level, such as a mask of two, gets the blank tag.
const char* LevelTag(uint32_t level)
{
    switch (level)
    {
    case kLogDebug: return " DBG| ";
    case kLogInfo: return "INFO| ";
    case kLogWarning: return "WARN| ";
    case kLogError: return " ERR| ";
    default: return "    | ";
    }
}

// Appends to the line buffer, never past its end; returns the new length.
size_t Append(size_t used, const char* format, ...) __attribute__((format(printf, 2, 3)));
// vsnprintf returns the length the whole text would have had, so the sum is capped at 1023, the
// index of the closing null: with 1000 used and a text of 50, 23 characters are stored and 1023
// comes back. A formatting error leaves the length as it was.
size_t Append(size_t used, const char* format, ...)
{
    if (used >= kLogLineBufferSize - 1)
        return used;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(tLineBuffer + used, kLogLineBufferSize - used, format, args);
    va_end(args);
    if (n < 0)
        return used;
    size_t total = used + static_cast<size_t>(n);
    return total < kLogLineBufferSize - 1 ? total : kLogLineBufferSize - 1;
}

size_t AppendV(size_t used, const char* format, va_list args)
{
    if (used >= kLogLineBufferSize - 1)
        return used;
    int n = vsnprintf(tLineBuffer + used, kLogLineBufferSize - used, format, args);
    if (n < 0)
        return used;
    size_t total = used + static_cast<size_t>(n);
    return total < kLogLineBufferSize - 1 ? total : kLogLineBufferSize - 1;
}

size_t AppendPrefix(uint32_t flags, uint32_t level, const char* file, uint32_t line)
{
    size_t used = 0;
    if (flags & kLogPrefixTime)
    {
        time_t now = time(nullptr);
        struct tm local;
        // The reentrant form, since several threads may build prefixes at once.
        localtime_r(&now, &local);
        used = Append(used, "%04d-%02d-%02d %02d:%02d:%02d ", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    }
    if (flags & kLogPrefixThread)
        used = Append(used, "[%-16s]", Thread::GetCurrentThreadName());
    if ((flags & kLogPrefixSource) && file)
    {
        // The tail of the path is the informative part: keep its last 22 characters.
        size_t length = strlen(file);
        const char* tail = length > kSourceWidth ? file + (length - kSourceWidth) : file;
        used = Append(used, " %22.*s:%-5u ", kSourceWidth, tail, line);
    }
    if (flags & kLogPrefixLevel)
        used = Append(used, "%s", LevelTag(level));
    return used;
}

// Caller holds the log lock. A line the file did not take is told once, on the console and to the
// sinks, with the system's reason; the file is tried again with the next line.
void WriteToFile(LogState& state, size_t used)
{
    // Cleared so that an older error is not given as the reason when the write fails without
    // setting one.
    errno = 0;
    const bool written = fwrite(tLineBuffer, 1, used, state.mFile) == used && ferror(state.mFile) == 0;
    if (written)
    {
        state.mFileFailing = false;
        return;
    }
    const int error = errno;
    // The stream's error mark stays set until cleared, and would make the next line count as
    // failed even if it were written.
    clearerr(state.mFile);
    if (state.mFileFailing)
        return;
    state.mFileFailing = true;
    // A separate buffer, because tLineBuffer still holds the line that Emit sends to the console
    // and sinks after this returns.
    char notice[kLogLineBufferSize];
    const int length = snprintf(notice, sizeof(notice), "The log file %s cannot be written: %s\n",
                                state.mFilePath.c_str(), error != 0 ? strerror(error) : "a write failed");
    const size_t noticeLength = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof(notice) - 1);
    fwrite(notice, 1, noticeLength, stderr);
    for (const SinkSlot& slot : state.mSinks)
        if (slot.mSink)
            slot.mSink(slot.mUser, kLogError, notice, noticeLength);
}

// Sinks run while the lock is held, and std::mutex is not recursive, so one that logs would block
// itself. The level mask filters the console only; the file and the sinks get every level.
void Emit(uint32_t level, size_t used)
{
    if (used == 0 || tLineBuffer[used - 1] != '\n')
    {
        // A full buffer gives up its last character: with 1023 used, the newline goes to index
        // 1022 and the null to 1023.
        if (used >= kLogLineBufferSize - 1)
            used = kLogLineBufferSize - 2;
        tLineBuffer[used++] = '\n';
        tLineBuffer[used] = '\0';
    }
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (state.mFile)
        WriteToFile(state, used);
    if (state.mConsoleLevels & level)
        fwrite(tLineBuffer, 1, used, stderr);
    for (const SinkSlot& slot : state.mSinks)
        if (slot.mSink)
            slot.mSink(slot.mUser, level, tLineBuffer, used);
}
}  // namespace

// May be called again to change files: the old one is closed first, and the path is recorded only
// once the new one is open, so GetFilePath stays empty after a failure. The prefix flags take
// effect even then.
bool Log::Init(const char* filePath, uint32_t prefixFlags, bool append)
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mPrefixFlags.store(prefixFlags, std::memory_order_relaxed);
    if (state.mFile)
    {
        fclose(state.mFile);
        state.mFile = nullptr;
    }
    state.mFilePath.clear();
    state.mFileFailing = false;
    if (!filePath)
        return true;
    state.mFile = fopen(filePath, append ? "ab" : "wb");
    if (!state.mFile)
        return false;
    // Line-buffered so that a crash loses at most the line being written.
    setvbuf(state.mFile, nullptr, _IOLBF, 0);
    state.mFilePath = filePath;
    return true;
}

// The age goes before the extension: "logs/Name.log" with age 1 gives "logs/Name.1.log". A dot
// before the last slash belongs to a folder, so "run.d/log" becomes "run.d/log.1".
std::string Log::PreviousLogPath(const std::string& filePath, uint32_t age)
{
    const size_t slash = filePath.find_last_of('/');
    const size_t dot = filePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const size_t stem = hasExtension ? dot : filePath.size();
    return filePath.substr(0, stem) + "." + std::to_string(age) + filePath.substr(stem);
}

// Moves the oldest log first, so that no name is overwritten before its own log has moved on: with
// keep 3, "Name.2.log" replaces "Name.3.log", "Name.1.log" becomes "Name.2.log", and last the
// current log becomes "Name.1.log".
bool Log::KeepPreviousLogs(const std::string& filePath, uint32_t keep)
{
    // An empty log (a run on a full disk could write none of it) holds nothing to keep: the new
    // run's log replaces it, and the readable logs before it stay.
    struct stat status = {};
    if (keep == 0 || stat(filePath.c_str(), &status) != 0 || (S_ISREG(status.st_mode) && status.st_size == 0))
        return true;
    // A log that is not there has nothing to move; any other failure stops the moves, so that no
    // log is moved over one that could not make room.
    for (uint32_t age = keep; age > 1; --age)
        if (rename(PreviousLogPath(filePath, age - 1).c_str(), PreviousLogPath(filePath, age).c_str()) != 0 &&
            errno != ENOENT)
            return false;
    return rename(filePath.c_str(), PreviousLogPath(filePath, 1).c_str()) == 0;
}

void Log::Shutdown()
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (state.mFile)
        fclose(state.mFile);
    state.mFile = nullptr;
    state.mFilePath.clear();
}

bool Log::IsFileOpen()
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mFile != nullptr;
}

std::string Log::GetFilePath()
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mFilePath;
}

int Log::AddSink(Sink sink, void* user)
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    for (int i = 0; i < kMaxSinks; ++i)
    {
        if (!state.mSinks[i].mSink)
        {
            state.mSinks[i] = {sink, user};
            return i;
        }
    }
    return -1;
}

// Accepts the -1 of a failed AddSink. Since sinks run under the same lock, no call through this
// slot is still running on return.
void Log::RemoveSink(int slot)
{
    if (slot < 0 || slot >= kMaxSinks)
        return;
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mSinks[slot] = {};
}

void Log::SetPrefixFlags(uint32_t prefixFlags)
{
    GetLogState().mPrefixFlags.store(prefixFlags, std::memory_order_relaxed);
}

uint32_t Log::GetPrefixFlags()
{
    return GetLogState().mPrefixFlags.load(std::memory_order_relaxed);
}

void Log::SetConsoleLevels(uint32_t levelMask)
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mConsoleLevels = levelMask;
}

uint32_t Log::GetConsoleLevels()
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mConsoleLevels;
}

void Log::Write(uint32_t level, const char* file, uint32_t line, const char* format, ...)
{
    size_t used = AppendPrefix(GetPrefixFlags(), level, file, line);
    va_list args;
    va_start(args, format);
    used = AppendV(used, format, args);
    va_end(args);
    Emit(level, used);
}

void Log::WriteRaw(uint32_t level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    size_t used = AppendV(0, format, args);
    va_end(args);
    Emit(level, used);
}

void Log::Flush()
{
    LogState& state = GetLogState();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (state.mFile)
        fflush(state.mFile);
}

}  // namespace vel
