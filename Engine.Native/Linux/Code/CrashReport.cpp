/*
 * Builds the report of a fatal signal and starts the outside reporter from the crashed thread. The
 * work is split in two: PrepareCrashReport runs in normal conditions and copies texts into fixed
 * static buffers, and the crash-time functions read those buffers instead of allocating. At crash
 * time the signal is decoded first, then BuildCrashReport clears the record and writes the
 * message, and the stack, dialog, dump and context steps add to it. Both reporter runs share one
 * static environment object, which is reset before each run. GetCurrentCallStack stands apart: it
 * allocates and looks up symbols, so it belongs to ordinary code.
 */
#include "Linux/Code/CrashReport.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/BugReportVariables.h"
#include "Linux/Code/BugReporter.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/DbgHelp.h"
#include "Linux/Code/ErrorDialog.h"
#include "Linux/Code/PlatformIdentity.h"
#include "Linux/Code/SignalSafeText.h"
#include "Linux/Code/StartupExports.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

// The process's own environment block, only read here. The child gets a separate pointer array,
// because setenv may allocate or lock and so has no place in a signal handler.
extern char** environ;

namespace vel
{
namespace
{
constexpr uint64_t kPageBytes = 4096;
// The x86-64 page-fault error code's bit for a write access.
constexpr uint64_t kPageFaultWriteBit = 2;
// The attempt number ends the dump's name, so this is how many names are tried before giving up.
constexpr int kDumpNameAttempts = 16;

// What PrepareCrashReport takes ahead for a crashed thread.
struct PreparedTexts
{
    // Fixed arrays keep the texts readable after a crash without touching the heap, which may be
    // damaged by then.
    char mRendererInfo[1024];
    char mBuild[128];
    char mLogFile[128];
    char mUserData[2048];
    char mUserName[256];
    char mLanguage[32];
    char mCommandLine[4096];
    char mLastSeed[64];
    char mReporterPath[1024];
    char mReporterFolder[1024];
    char mTempFolder[1024];
    char mStore[16];
    bool mHasPlatform;
    bool mScriptsModified;
    bool mPackagesModified;
};
// Zeroed at start: before the first PrepareCrashReport the texts are empty. An empty reporter path
// fails the access test in RunReporter, so no child is started then.
PreparedTexts sPrepared = {};

// The child's environment, built in fixed storage: the process's entries, less those the report
// sets or removes, then the report's own.
class CrashEnvironment
{
public:
    // Only the counters go back to zero; the old bytes stay and are overwritten. Without this call
    // the bug reporter would also inherit the entries set for the dialog.
    void Reset()
    {
        mUsed = 0;
        mOwnCount = 0;
        mNameCount = 0;
    }
    // The name is claimed first so that Build leaves out an inherited entry of the same name; the
    // child then sees only the report's value. When no slot is left the variable is dropped.
    void Set(const char* name, const char* value)
    {
        if (mOwnCount >= kMaxOwn || !Claim(name))
            return;
        char* entry = mArena + mUsed;
        SignalSafeText text(entry, sizeof(mArena) - mUsed);
        text.Add(name).Add("=").Add(value);
        // The extra one steps over the terminating zero, so that the next entry starts behind it.
        // "Message=abc" has 11 characters and moves mUsed on by 12.
        mUsed += text.Length() + 1;
        mOwn[mOwnCount++] = entry;
    }
    // Claims the name without adding an entry, so an inherited value is filtered out and nothing
    // takes its place.
    void Remove(const char* name) { Claim(name); }
    // The returned array points into the arena and into the process's environment, so it holds
    // only until the next Reset or Build.
    char* const* Build()
    {
        // The limit reserves room for the report's own entries and the closing null: at most 1024
        // - 64 - 1 = 959 inherited ones, then up to 64 own, then the null execve needs.
        size_t count = 0;
        for (char** entry = environ; entry && *entry && count < kMaxEntries - kMaxOwn - 1; ++entry)
            if (!IsClaimed(*entry))
                mPointers[count++] = *entry;
        for (size_t i = 0; i < mOwnCount; ++i)
            mPointers[count++] = mOwn[i];
        mPointers[count] = nullptr;
        return mPointers;
    }

private:
    static constexpr size_t kMaxOwn = 64;
    static constexpr size_t kMaxEntries = 1024;

    // Keeps the pointer, not a copy, so the name must stay valid until Build has run. Set and
    // Remove draw on the same 64 slots.
    bool Claim(const char* name)
    {
        if (mNameCount >= kMaxOwn)
            return false;
        mNames[mNameCount++] = name;
        return true;
    }
    bool IsClaimed(const char* entry) const
    {
        for (size_t i = 0; i < mNameCount; ++i)
        {
            const size_t length = strlen(mNames[i]);
            // The '=' test makes the match exact: a claimed "Message" filters "Message=..." but
            // leaves "MessageCount=..." alone.
            if (strncmp(entry, mNames[i], length) == 0 && entry[length] == '=')
                return true;
        }
        return false;
    }

    // Shared by the texts of all the report's variables. The object is static, so these 64 KiB do
    // not burden the alternate signal stack, which is 81920 bytes in all.
    char mArena[65536];
    size_t mUsed = 0;
    char* mOwn[kMaxOwn];
    size_t mOwnCount = 0;
    const char* mNames[kMaxOwn];
    size_t mNameCount = 0;
    char* mPointers[kMaxEntries];
};
CrashEnvironment sEnvironment;

// write may take only part of the text, so the loop goes on from where it stopped. An interrupted
// call is repeated; any other failure ends the output silently, as a crashing process has nowhere
// better to report it.
void WriteAll(int fd, const char* text, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void WriteText(int fd, const char* text)
{
    WriteAll(fd, text, strlen(text));
}

// Returns literals from a fixed table, because strsignal is not async-signal-safe.
const char* SignalText(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "Segmentation fault";
    case SIGBUS:
        return "Bus error";
    case SIGFPE:
        return "Floating-point exception";
    case SIGILL:
        return "Illegal instruction";
    case SIGABRT:
        return "Aborted";
    case SIGTRAP:
        return "Trace/breakpoint trap";
    default:
        return "Unknown signal";
    }
}

// Starts the reporter in `mode` with the environment built so far and waits for it: its exit
// code's low byte, or -1 when it could not run.
int RunReporter(const char* mode)
{
    // Tested in the parent, where a missing or non-executable reporter can still be explained on
    // standard error and reported as -1.
    if (access(sPrepared.mReporterPath, X_OK) != 0)
    {
        WriteText(STDERR_FILENO, "The bug reporter could not be started: ");
        WriteText(STDERR_FILENO, sPrepared.mReporterPath);
        WriteText(STDERR_FILENO, "\n");
        return -1;
    }
    // The environment and arguments are finished before the fork, which leaves the child only
    // chdir, execve and _exit to call.
    char* const* environment = sEnvironment.Build();
    char program[] = "Reportix";
    char modeText[32];
    SignalSafeText(modeText, sizeof(modeText)).Add(mode);
    char* const arguments[] = {program, modeText, nullptr};
    // _Fork runs no fork handlers: nothing of the crashed process's libraries runs in the child.
    const pid_t pid = _Fork();
    if (pid == 0)
    {
        // The folder is changed in the child only, so the game's own working directory stays as it
        // was.
        if (chdir(sPrepared.mReporterFolder) != 0)
            _exit(127);
        execve(sPrepared.mReporterPath, arguments, environment);
        // Reached only when execve failed. _exit skips the exit handlers and buffered output that
        // the child copied from the crashed process.
        _exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    // A signal may interrupt the wait, so EINTR starts it again; giving up there would let the
    // crashed process go on while the reporter is still open.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A reporter that was itself ended by a signal has no exit code and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// A null info or context leaves the matching fields at zero. The registers are read on x86-64
// only; elsewhere the stack pointer stays 0, and GetCrashKind then never answers StackOverflow.
CrashSignal ReadCrashSignal(int signal, const siginfo_t* info, const void* context)
{
    CrashSignal crash;
    crash.mSignal = signal;
    if (info)
    {
        crash.mCode = info->si_code;
        crash.mFaultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    }
#if defined(__x86_64__)
    if (context)
    {
        const auto* state = static_cast<const ucontext_t*>(context);
        crash.mInstruction = static_cast<uint64_t>(state->uc_mcontext.gregs[REG_RIP]);
        crash.mStackPointer = static_cast<uint64_t>(state->uc_mcontext.gregs[REG_RSP]);
        // An error code of 6 has the bit set and means a write; 4 does not and means a read.
        crash.mWrite = (static_cast<uint64_t>(state->uc_mcontext.gregs[REG_ERR]) & kPageFaultWriteBit) != 0;
    }
#endif
    return crash;
}

CrashKind GetCrashKind(const CrashSignal& crash)
{
    switch (crash.mSignal)
    {
    case SIGSEGV:
        // The window runs from 65536 bytes below the stack pointer to one page above it. A push
        // that faults 8 bytes below the pointer lies inside and is an overflow; a null access at
        // 0x10 lies far below a normal stack and is an Access. Adding the reach to the address,
        // rather than subtracting it from the pointer, avoids an unsigned wrap for a small stack
        // pointer. The test for 0 covers a signal without register state.
        if (crash.mStackPointer != 0 && crash.mFaultAddress + kStackGuardReach >= crash.mStackPointer &&
            crash.mFaultAddress <= crash.mStackPointer + kPageBytes)
            return CrashKind::StackOverflow;
        return CrashKind::Access;
    case SIGBUS:
        return CrashKind::Access;
    case SIGFPE:
        // Integer and floating-point division by zero share a kind; other arithmetic faults, such
        // as an overflow, fall under Other.
        return crash.mCode == FPE_INTDIV || crash.mCode == FPE_FLTDIV ? CrashKind::DivideByZero : CrashKind::Other;
    default:
        return CrashKind::Other;
    }
}

// Calls that build strings, read the environment or ask other systems belong here, since none of
// that may happen in the handler. A repeated call overwrites the earlier texts in place.
void PrepareCrashReport()
{
    CopyReportText(sPrepared.mRendererInfo, ForgeRenderer::GetAdapterDescription().c_str());
    CopyReportText(sPrepared.mBuild, App::GetVersionString().c_str());
    const std::string logFolder = FileSystem::GetResourceDirectory(kResourceLog);
    CopyReportText(sPrepared.mLogFile, FileSystem::JoinPath(logFolder, kLogFileName).c_str());
    CopyReportText(sPrepared.mUserData, FileSystem::GetResourceDirectory(kResourceSaveRoot).c_str());
    CopyReportText(sPrepared.mUserName, GetPlatformUserName().c_str());
    CopyReportText(sPrepared.mLanguage, Language::sCurrent.mCode.c_str());
    CopyReportText(sPrepared.mCommandLine, GetMaskedCommandLine().c_str());
    CopyReportText(sPrepared.mLastSeed, RandomNumberGenerator::GetRunSeedText().c_str());
    CopyReportText(sPrepared.mReporterPath, GetBugReporterPath().c_str());
    CopyReportText(sPrepared.mReporterFolder, GetBugReporterFolder().c_str());
    const char* temp = getenv("TMPDIR");
    // An unset TMPDIR and an empty one both lead to "/tmp".
    CopyReportText(sPrepared.mTempFolder, temp && *temp ? temp : "/tmp");
    sPrepared.mHasPlatform = sCalyxMainApp != nullptr;
    // Without the application object the store text and the two modified flags keep their earlier
    // values: empty and false if there never was one.
    if (sCalyxMainApp)
    {
        const LaunchPlatform platform = sCalyxMainApp->mLaunchPlatform;
        CopyReportText(sPrepared.mStore, platform == kLaunchPlatformSteam  ? "Steam"
                                         : platform == kLaunchPlatformEpic ? "EGS"
                                                                           : "UnknownStore");
        sPrepared.mScriptsModified = sCalyxMainApp->mScriptsModified;
        sPrepared.mPackagesModified = sCalyxMainApp->mPackagesModified;
    }
}

void BuildCrashReport(const CrashSignal& crash, BugReportInfo& report)
{
    // Wipes the whole record, so this has to run before the stack trace, dump path and context are
    // filled in. It also leaves MiniDumpPath empty for a crash without a dump.
    memset(&report, 0, sizeof(report));
    CopyReportText(report.AppTitle, kAppName);
    CopyReportText(report.RendererInfo, sPrepared.mRendererInfo);
    SignalSafeText message(report.Message, sizeof(report.Message));
    switch (GetCrashKind(crash))
    {
    case CrashKind::Access:
        message.Add("FATAL EXCEPTION at 0x").AddHex(crash.mInstruction);
        message.Add(crash.mWrite ? "\r\nViolation when writing address 0x" : "\r\nViolation when reading address 0x");
        // The code shown is the signal number in hexadecimal, not si_code: SIGSEGV, 11, shows as
        // hexadecimal B.
        message.AddHex(crash.mFaultAddress).Add("\r\nCode: 0x").AddHex(static_cast<uint64_t>(crash.mSignal));
        break;
    case CrashKind::DivideByZero:
        message.Add("DIVIDE-BY-ZERO EXCEPTION at 0x").AddHex(crash.mInstruction);
        message.Add("\r\nCode: 0x").AddHex(static_cast<uint64_t>(crash.mSignal));
        break;
    case CrashKind::StackOverflow:
        // No address is given here; the frames written after the message show where the stack ran
        // out.
        message.Add("STACK OVERFLOW EXCEPTION");
        break;
    case CrashKind::Other:
        message.Add("FATAL EXCEPTION at 0x").AddHex(crash.mInstruction).Add("\r\n").Add(SignalText(crash.mSignal));
        message.Add("\r\nCode: 0x").AddHex(static_cast<uint64_t>(crash.mSignal));
        break;
    }
}

void FillCrashReportContext(BugReportInfo& report)
{
    CopyReportText(report.LogFile, sPrepared.mLogFile);
    CopyReportText(report.BuildNumberString, sPrepared.mBuild);
    // Profile and save path are read at crash time, not prepared ahead, so they name what was
    // active when the fault came. c_str() hands out existing storage and allocates nothing.
    CopyReportText(report.ActiveProfile, ProfileManager::sCurrentProfileName.c_str());
    CopyReportText(report.ActiveSaveFilePath, ProfileManager::sCurrentSavePath.c_str());
    CopyReportText(report.UserDataPath, sPrepared.mUserData);
    CopyReportText(report.LastLuaSeed, sPrepared.mLastSeed);
    // The record borrows these strings' storage, so the options must not change until the reporter
    // has been started.
    report.project = ConfigOptions::AssertContextBasecampProject.c_str();
    report.todoList = ConfigOptions::AssertContextDefaultTodoList.c_str();
    report.assignee = nullptr;
    report.isAssertionFailure = true;
}

bool CaptureExceptionStack(const CrashSignal& crash, ErrorDialogInfo& info)
{
    // The 16 extra slots make up for the handler's own frames, which are skipped below, so that a
    // deep stack can still fill the record.
    void* frames[kErrorDialogMaxFrames + 16];
    const int count = backtrace(frames, static_cast<int>(sizeof(frames) / sizeof(frames[0])));
    // The walk starts inside this handler; the faulting thread's own frames begin at the
    // instruction that faulted.
    int first = 0;
    // If the walk gives handler, signal return, faulting function, caller, then first becomes 2
    // and the record starts with the faulting function.
    while (first < count && reinterpret_cast<uintptr_t>(frames[first]) != crash.mInstruction)
        ++first;
    // The walk may not contain the faulting instruction, for instance after a jump to a bad
    // address. The instruction is then stored by itself in front, and the whole walk follows,
    // handler frames included, so that nothing is lost.
    if (first == count)
    {
        if (crash.mInstruction != 0 && info.frameCount < kErrorDialogMaxFrames)
            info.frames[info.frameCount++] = crash.mInstruction;
        first = 0;
    }
    info.firstFrameIsFault = true;
    // frameCount is tested against the capacity on each step, because the record may already hold
    // entries when the copy starts.
    for (int i = first; i < count && info.frameCount < kErrorDialogMaxFrames; ++i)
        info.frames[info.frameCount++] = reinterpret_cast<uintptr_t>(frames[i]);
    return info.frameCount > 0;
}

// Appends to the caller's list without clearing it, and leaves it untouched when the symbol reader
// does not load. A successful load is paired with the unload at the end.
void GetCurrentCallStack(std::vector<std::string>& frames)
{
    if (!LoadDbgHelp())
        return;
    void* addresses[kErrorDialogMaxFrames];
    const int count = backtrace(addresses, static_cast<int>(kErrorDialogMaxFrames));
    for (int i = 0; i < count; ++i)
    {
        FrameSymbol symbol;
        if (FindFrameSymbol(reinterpret_cast<uintptr_t>(addresses[i]), true, symbol))
            frames.push_back(symbol.mName);
    }
    UnloadDbgHelp();
}

void WriteCrashText(int fd, const char* message, const ErrorDialogInfo& info)
{
    WriteText(fd, message);
    WriteText(fd, "\nStack Trace:\n");
    for (uint64_t i = 0; i < info.frameCount; ++i)
    {
        char line[64];
        // Fits easily: 6 characters of prefix, 16 digits and the newline make 23 of the 64 bytes.
        // The line is built on the stack because printf-style formatting is not async-signal-safe.
        SignalSafeText(line, sizeof(line)).Add(" at 0x").AddHex(info.frames[i], 16).Add("\n");
        WriteText(fd, line);
    }
}

// The exit code is the user's choice, handed back as it is. StackTrace must be filled in before
// this call, since the dialog shows the text from the record.
uint8_t RunCrashDialog(const BugReportInfo& report)
{
    sEnvironment.Reset();
    sEnvironment.Set("Message", report.Message);
    sEnvironment.Set("StackTrace", report.StackTrace);
    sEnvironment.Set("UserDataPath", sPrepared.mUserData);
    sEnvironment.Set("CommandLine", sPrepared.mCommandLine);
    const int result = RunReporter(kReportAssertMode);
    // With no reporter there is nobody to ask, and choosing the bug report lets the crash filter
    // still write its dump.
    return result < 0 ? static_cast<uint8_t>(kErrorDialogReportBug) : static_cast<uint8_t>(result);
}

bool WriteCrashDump(const CrashSignal& crash, const ErrorDialogInfo& info, BugReportInfo& report)
{
    WriteText(STDERR_FILENO, "Start Minidump\n");
    char path[sizeof(report.MiniDumpPath)];
    int fd = -1;
    // A taken name moves on to the next number; another error, such as a missing folder, would hit
    // every name alike and ends the loop. Process 4660 has the digits 1234 in its name, followed
    // by the attempt number.
    for (int attempt = 0; attempt < kDumpNameAttempts && fd < 0; ++attempt)
    {
        SignalSafeText name(path, sizeof(path));
        name.Add(sPrepared.mTempFolder).Add("/OC_").AddHex(static_cast<uint64_t>(getpid()));
        name.Add("_").AddHex(static_cast<uint64_t>(attempt)).Add(".dmp");
        // O_EXCL refuses an existing file or link instead of overwriting it, 0600 limits the dump
        // to the user, and O_CLOEXEC keeps the descriptor out of a program started later.
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        WriteText(STDERR_FILENO, "Unable to write minidump\n");
        return false;
    }
    // Stored only once the file exists, so a failed dump leaves the path as it was.
    CopyReportText(report.MiniDumpPath, path);
    WriteText(fd, "Orvane II crash dump\nSignal: ");
    char line[128];
    SignalSafeText signal(line, sizeof(line));
    signal.AddDecimal(crash.mSignal).Add(" code ").AddDecimal(crash.mCode).Add(" address 0x").AddHex(crash.mFaultAddress);
    WriteText(fd, line);
    WriteText(fd, "\n");
    WriteCrashText(fd, report.Message, info);
    WriteText(fd, "Frames:\n");
    // The record keeps addresses as integers while the symbol writer takes pointers, hence the
    // copy. It relies on frameCount staying within kErrorDialogMaxFrames, which
    // CaptureExceptionStack ensures.
    void* frames[kErrorDialogMaxFrames];
    for (uint64_t i = 0; i < info.frameCount; ++i)
        frames[i] = reinterpret_cast<void*>(info.frames[i]);
    // This variant writes straight to the descriptor; backtrace_symbols would return its lines in
    // allocated memory.
    backtrace_symbols_fd(frames, static_cast<int>(info.frameCount), fd);
    close(fd);
    return true;
}

void RunCrashBugReporter(const BugReportInfo& report)
{
    // Lives in this frame, which outlasts its use because RunReporter returns only after the
    // reporter has ended.
    char maxLogSize[24];
    SignalSafeText(maxLogSize, sizeof(maxLogSize)).AddDecimal(ConfigOptions::BasecampMaxLogSize);
    BugReportExtras extras;
    extras.mMaxLogSize = maxLogSize;
    extras.mScriptCrashed = ScriptManager::HasCrashed.load();
    extras.mAutoSubmit = ConfigOptions::AutoSubmitBugs;
    extras.mUserName = sPrepared.mUserName;
    extras.mLanguage = sPrepared.mLanguage;
    extras.mHasPlatform = sPrepared.mHasPlatform;
    extras.mStore = sPrepared.mStore;
    extras.mScriptsModified = sPrepared.mScriptsModified;
    extras.mPackagesModified = sPrepared.mPackagesModified;
    // Clears the dialog's variables before the record's are set; the removals below come after it,
    // since a reset would forget them.
    sEnvironment.Reset();
    SetBugReportRecordVariables(report, extras, sEnvironment);
    // The scripts are not read after a crash; nothing from an earlier report may stand in.
    sEnvironment.Remove("ActiveScreens");
    sEnvironment.Remove("ActiveEnemies");
    sEnvironment.Remove("HeadlineSaveInfo");
    sEnvironment.Remove(kReporterStatusFdVariable);
    // The exit code is ignored: whatever the reporter did, the crash filter goes on to pass the
    // signal to the previous handler.
    RunReporter(kReportBugMode);
}

}  // namespace vel
