/*
 * Keeps the start-up state in three atomics that InitWindowsService fills and the getters read,
 * and answers system queries through the platform layer. Pressing F9 runs CopyLogFileAndTrim,
 * which reads the end of the log into a buffer, lets WriteTrimmedLog cut it at a line start, and
 * then opens the folder. GetFullPath serves that last step as well as outside callers.
 */
#include "Linux/Code/WindowsService.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugKeys.h"
#include "Linux/Code/ShellOpen.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Os/Thread.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

namespace vel
{
namespace
{
// Atomic because the getters may run on other threads than the one that stores. Each value is
// stored separately, so the three do not change as one unit.
std::atomic<SDL_Window*> sWindow{nullptr};
std::atomic<uint8_t> sLaunchPlatform{kLaunchPlatformNone};
std::atomic<int64_t> sStartTimeUs{0};

constexpr KeyCode kTrimLogKey = KeyboardButtonId::F9;
constexpr const char* kTrimLogActionName = "Open and Trim DebugLog";

// Binds F9 to the trimmed log copy. A service started again (a second application in one process)
// finds its own binding and keeps it; another action on F9 is reported by the registry.
void RegisterTrimLogKey()
{
    auto modifier = Debug::sKeyActions.find(DebugKeyModifier::None);
    if (modifier != Debug::sKeyActions.end())
    {
        // Only a binding with this very name ends the function early; a different action on F9
        // falls through to RegisterDebugKey.
        auto bound = modifier->second.find(kTrimLogKey);
        if (bound != modifier->second.end() && bound->second.mName == kTrimLogActionName)
            return;
    }
    Debug::RegisterDebugKey(DebugKeyModifier::None, kTrimLogKey, &CopyLogFileAndTrim, kTrimLogActionName,
                            DebugAction::Source::Code, "", "", false);
}

// Writes the trimmed copy from the tail read out of the log.
void WriteTrimmedLog(const char* tail, size_t count)
{
    FileStream trimmed;
    if (!trimmed.Open(kLogResourceDirectory, kTrimmedLogFileName, kFileWrite | kFileBinary))
    {
        VEL_LOG(kLogInfo, "Could not open file %s", kTrimmedLogFileName);
        return;
    }
    trimmed.Write(kTrimmedLogHeader, strlen(kTrimmedLogHeader));
    // The tail usually starts inside a line: drop everything up to the first line break, but
    // never the whole tail for a break at its very end.
    const char* start = tail;
    if (count > 1)
    {
        // The last byte is left out of the search. "ab\ncd\n" is written as "cd\n", while "abcd\n"
        // has its only break at the end and is written whole.
        const void* lineBreak = memchr(tail, '\n', count - 1);
        if (lineBreak)
            start = static_cast<const char*>(lineBreak) + 1;
    }
    trimmed.Write(start, count - static_cast<size_t>(start - tail));
}
}  // namespace

void InitWindowsService(SDL_Window* window, LaunchPlatform launchPlatform)
{
    sWindow.store(window);
    sLaunchPlatform.store(launchPlatform);
    sStartTimeUs.store(static_cast<int64_t>(Clock::GetTimeUs()));
    RegisterTrimLogKey();
}

SDL_Window* GetServiceWindow()
{
    return sWindow.load();
}

LaunchPlatform GetStoreKind()
{
    return static_cast<LaunchPlatform>(sLaunchPlatform.load());
}

float GetSecondsSinceStart()
{
    // The subtraction stays in 64-bit integers, since a float could not hold large microsecond
    // counts exactly; 2,500,000 elapsed gives 2.5.
    int64_t elapsed = static_cast<int64_t>(Clock::GetTimeUs()) - sStartTimeUs.load();
    return static_cast<float>(elapsed) / 1000000.0f;
}

void CopyLogFileAndTrim()
{
    std::string logPath = FileSystem::ResolvePath(kLogResourceDirectory, kLogFileName);
    FileStream log;
    if (!log.Open(kLogResourceDirectory, kLogFileName, kFileRead | kFileBinary | kFileAllowRead))
    {
        // errno is turned into text before logging, because the log call may change it.
        const char* reason = strerror(errno);
        VEL_LOG(kLogError, "Error opening file: %s (error: %s)", logPath.c_str(), reason);
        VEL_ASSERT_FAIL_MSG("Error opening file: %s (error: %s)", logPath.c_str(), reason);
    }
    else
    {
        // The buffer is 4 MiB, so it comes from the heap; a failed allocation gives null and skips
        // the copy instead of throwing.
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[kTrimmedLogTailBytes]);
        int64_t size = log.GetSize();
        if (buffer && size >= 0)
        {
            // A shorter log is read from its beginning, as seeking back past the start would fail.
            // A 5 MiB log is read from 1 MiB on.
            if (size >= static_cast<int64_t>(kTrimmedLogTailBytes))
                log.Seek(-static_cast<int64_t>(kTrimmedLogTailBytes), SEEK_END);
            size_t count = log.Read(buffer.get(), kTrimmedLogTailBytes);
            WriteTrimmedLog(buffer.get(), count);
        }
    }
    OpenFolder(GetFullPath(FileSystem::GetResourceDirectory(kLogResourceDirectory)));
}

uint64_t GetTotalPhysicalMemory()
{
    return SystemInfo::GetTotalPhysicalMemory();
}

uint64_t GetProcessPeakCommitMB()
{
    // The integer division rounds down, so a peak of 1.5 MiB reports 1.
    return SystemInfo::GetPeakResidentBytes() / (1024 * 1024);
}

uint32_t GetProcessorCount()
{
    return Thread::GetProcessorCount();
}

void LogLastWin32Error()
{
    // Saved first, before another call can overwrite errno.
    int error = errno;
    char text[256];
    // This is the GNU form, which may return a fixed string and leave `text` untouched, so the
    // returned pointer is the one to print.
    const char* message = strerror_r(error, text, sizeof(text));
    VEL_LOG(kLogInfo, "Win32 GetLastError code: 0x%08x, message: %s", static_cast<unsigned>(error), message);
}

std::string GetFullPath(std::string_view path)
{
    if (path.empty())
        return std::string(path);
    // The overload with an error code reports a failure, such as an unreadable current directory,
    // without throwing.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(FileSystem::ToSystemPath(path), error);
    if (error)
        return std::string(path);
    std::string full = absolute.lexically_normal().string();
    // Folding "/a/b/c/.." leaves "/a/b/", so the trailing slash is dropped; the size check keeps
    // the root "/" intact.
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    // PATH_MAX counts the terminating null, hence the strict comparison.
    return full.size() < PATH_MAX ? full : std::string(path);
}

void SetDpiAwareness()
{
}

void UpdateWindowsService()
{
}

void NotifyPlatformEvent(int32_t, int32_t)
{
}

void NotifyPlatformGameState(int32_t)
{
}

void NotifyLaunchIntroStarted()
{
}

void NotifyLanguageChanged()
{
}

void SetPlatformRumble(float, float, uint32_t)
{
}

void SetPlatformTriggerEffect(int32_t, int32_t, float, int32_t)
{
}

}  // namespace vel
