/*
 * Decides whether a failed check ends in a log line or in the error dialog and the action chosen
 * there. HandleAssert tries the cheap exits first, namely a pending report, an ignored key and a
 * requested quit, and walks the stack only when a dialog follows. GetAssertKey yields the number
 * under which IgnoreAssert stores a check and IsAssertIgnored finds it again. The ignore set's
 * mutex is held just for each access; the assertion lock is taken through AssertLockScope, not by
 * HandleAssert itself.
 */
#include "Linux/Code/HandleAssert.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/ErrorDialog.h"
#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Mutex.h"

#include <execinfo.h>
#include <mutex>
#include <unordered_set>
#include <xxhash.h>

namespace vel
{
namespace
{
constexpr uint32_t kAssertLockSpinCount = 1500;
constexpr size_t kKeyMessageChars = 2048;
constexpr uint64_t kKeyMix1 = 0x65D200CE55B19AD8ull;
constexpr uint64_t kKeyMix2 = 0x4F2162926E40C299ull;
constexpr uint64_t kKeyMix3 = 0x162DD799029970F8ull;

Mutex sAssertLock;

// Created on first use, as is the set below, so a check that fails while other static objects are
// still being constructed finds both ready.
std::mutex& IgnoredLock()
{
    static std::mutex sLock;
    return sLock;
}

std::unordered_set<uint64_t>& IgnoredAsserts()
{
    static std::unordered_set<uint64_t> sIgnoredAsserts;
    return sIgnoredAsserts;
}

const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}
}  // namespace

uint64_t GetAssertKey(const char* message, const char* file, uint32_t line)
{
    if (message)
    {
        char digitless[kKeyMessageChars];
        size_t length = 0;
        // The limit applies to characters read, digits included, so the buffer cannot overflow.
        // "Slot 12 of 30" and "Slot 7 of 9" both reduce to "Slot  of " and get the same key.
        for (size_t i = 0; i < kKeyMessageChars && message[i] != '\0'; ++i)
            if (message[i] < '0' || message[i] > '9')
                digitless[length++] = message[i];
        return XXH3_64bits(digitless, length);
    }
    // The pointer is hashed, not the text behind it, so a null file is harmless and the key means
    // something only within the current run.
    const uint64_t address = reinterpret_cast<uintptr_t>(file);
    // Both halves of the address are multiplied and summed with unsigned wrap-around, and the
    // upper 32 bits are kept; the next line mixes in the line number the same way.
    const uint64_t mixed = ((address >> 32) * kKeyMix2 + (address & 0xFFFFFFFFu) * kKeyMix1 + kKeyMix3) >> 32;
    return (mixed * kKeyMix2 + uint64_t{line} * kKeyMix1 + kKeyMix3) >> 32;
}

bool IsAssertIgnored(uint64_t key)
{
    std::lock_guard<std::mutex> lock(IgnoredLock());
    return IgnoredAsserts().count(key) != 0;
}

void IgnoreAssert(uint64_t key)
{
    std::lock_guard<std::mutex> lock(IgnoredLock());
    IgnoredAsserts().insert(key);
}

void ClearIgnoredAsserts()
{
    std::lock_guard<std::mutex> lock(IgnoredLock());
    IgnoredAsserts().clear();
}

// True tells the caller to carry on, false to break. The texts may be null, as the log calls
// replace null by an empty text.
bool HandleAssert(const char* expression, const char* message, const char* file, uint32_t line, const char* owner)
{
    App* app = App::Exists() ? App::Instance() : nullptr;
    if (app && app->mBugReport.pending)
    {
        VEL_LOG(kLogError, "Suppressing Assert: File = %s, Line = %d, Condition = %s, Message = %s,", TextOrEmpty(file),
                static_cast<int>(line), TextOrEmpty(expression), TextOrEmpty(message));
        return true;
    }
    // Computed once and kept, so that IgnoreAlways stores the very key that was looked up here.
    const uint64_t key = GetAssertKey(message, file, line);
    if (IsAssertIgnored(key))
    {
        VEL_LOG(kLogError, "Ignoring Assert: File = %s, Line = %d, Condition = %s, Message = %s,", TextOrEmpty(file),
                static_cast<int>(line), TextOrEmpty(expression), TextOrEmpty(message));
        return true;
    }

    // A game asked to quit asks no more questions and files no reports: its end is not held up by
    // a dialog, a stack walk or a reporter per failed check.
    if (QuitSignals::IsQuitRequested())
    {
        VEL_LOG(kLogError, "Assert while quitting: File = %s, Line = %d, Condition = %s, Message = %s,",
                TextOrEmpty(file), static_cast<int>(line), TextOrEmpty(expression), TextOrEmpty(message));
        return true;
    }

    BugReportInfo report = {};
    CopyReportText(report.AppTitle, kAppName);
    AudioManager::PauseAllGameSound();

    ErrorDialogInfo info;
    info.message = message;
    info.expression = expression;
    info.file = TextOrEmpty(file);
    info.line = static_cast<int32_t>(line);
    void* frames[kErrorDialogMaxFrames];
    const int count = backtrace(frames, static_cast<int>(kErrorDialogMaxFrames));
    for (int i = 0; i < count; ++i)
        info.frames[i] = reinterpret_cast<uintptr_t>(frames[i]);
    info.frameCount = count > 0 ? static_cast<uint64_t>(count) : 0;

    switch (HandleErrorDialog(info, report))
    {
    case kErrorDialogIgnoreAlways:
        IgnoreAssert(key);
        break;
    case kErrorDialogBreak:
        return false;
    case kErrorDialogReportBug:
        // A check can fail before the App exists; choosing to report then simply goes on.
        if (app)
        {
            BugReportInfo& request = app->ReportBug(report.Message, report.StackTrace, true, false);
            request.project = ConfigOptions::AssertContextBasecampProject.c_str();
            request.todoList = ConfigOptions::AssertContextDefaultTodoList.c_str();
            // Without an owner the assignee stays as ReportBug left it.
            if (owner)
                request.assignee = owner;
            request.isAssertionFailure = true;
        }
        break;
    case kErrorDialogQuit:
        if (sCalyxMainApp)
            sCalyxMainApp->mSettings.mQuit = true;
        break;
    default:
        break;
    }
    AudioManager::ResumeAllGameSound();
    return true;
}

void CreateAssertLock()
{
    // A second call leaves the existing lock alone, which may be held at that moment.
    if (!sAssertLock.IsInitialised())
        sAssertLock.Init(kAssertLockSpinCount, "gAssertLock");
}

void DestroyAssertLock()
{
    sAssertLock.Destroy();
}

// Remembers whether the lock existed on entry. The destructor goes by that and not by the present
// state, so a lock created during the scope is not released without having been acquired.
AssertLockScope::AssertLockScope() : mLocked(sAssertLock.IsInitialised())
{
    if (mLocked)
        sAssertLock.Acquire();
}

AssertLockScope::~AssertLockScope()
{
    if (mLocked)
        sAssertLock.Release();
}

}  // namespace vel
