/*
 * Turns a failure into a filled bug report and a decision on how to go on. HandleErrorDialog logs
 * the failure, composes the message and the heading of the stack text, and lets
 * AppendSymbolisedStack add the named frames. Then a quit request or the automatic report setting
 * answers at once, or ShowReporter runs the reporter as a child process whose exit code is the
 * answer. The report's text fields are built by appending, so each has to be emptied before its
 * first append.
 */
#include "Linux/Code/ErrorDialog.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/BugReporter.h"
#include "Linux/Code/DbgHelp.h"
#include "Linux/Code/HandleAssert.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/QuitSignals.h"
#include "Linux/Code/StartupExports.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/ChildEnvironment.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"
#include "Platform/Os/Thread.h"

#include <cerrno>
#include <csignal>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace vel
{
namespace
{
constexpr uint64_t kMiB = 1024 * 1024;

// Names of frames that are the assertion machinery itself, not the code that failed.
constexpr std::string_view kAssertionFrames[] = {
    "vel::AssertFailed",     "vel::AssertFailedMessage",       "vel::AssertFailedOwner",
    "vel::AssertFailedOwnerMessage", "vel::ReportFailure",     "vel::HandleAssert",
    "vel::(anonymous namespace)::Report", "vel::(anonymous namespace)::ReportFormatted",
};
// Runtime frames without a source line that say nothing about the failure.
constexpr std::string_view kSkippedNames[] = {
    "UnhandledExceptionFilter", "GetXMLElementAttribute", "longjmp", "KiUserExceptionDispatcher", "ImeDestroy",
    "CsrCaptureMessageBuffer", "malloc_base", "memmove", "free_base", "CxxThrowException", "RaiseException",
    "MD5Final", "memset",
};
// Compared with the start of the name, so "_" drops "_start" and "__libc_start_main" alike. Only
// frames without a source file are tested against these.
constexpr std::string_view kSkippedPrefixes[] = {"_", "Rtl", "Etw", "aligned_"};

// Printing a null pointer with %s is undefined, and callers also read the first character of the
// result.
const char* Text(const char* text)
{
    return text ? text : "";
}

// Appends as much of `text` as the field has room for; the field stays terminated.
template <size_t N>
void AppendCut(char (&field)[N], std::string_view text)
{
    // The search stops at N - 1, so `room` cannot wrap even if the field has no terminator. With N
    // = 8 and "abcde" in the field, room is 2 and adding "xyz" gives "abcdexy".
    const size_t length = strnlen(field, N - 1);
    const size_t room = N - 1 - length;
    const size_t count = text.size() < room ? text.size() : room;
    memcpy(field + length, text.data(), count);
    field[length + count] = '\0';
}

// The values go on to snprintf unchecked, so they must be plain numbers or char pointers that
// match the format; a std::string has to be passed as c_str().
template <size_t N, typename... Values>
void AppendFormat(char (&field)[N], const char* format, Values... values)
{
    // Text formatted in one call is cut at 2047 characters, even when the field has room for more.
    char line[2048];
    snprintf(line, sizeof(line), format, values...);
    AppendCut(field, line);
}

// Compares without the parameter list, so "vel::HandleAssert(char const*)" matches its entry and a
// changed signature does not break the match.
bool IsAssertionFrame(const std::string& name)
{
    const std::string function = GetFunctionName(name);
    for (std::string_view entry : kAssertionFrames)
        if (function == entry)
            return true;
    return false;
}

bool IsSkippedRuntimeFrame(const std::string& name)
{
    for (std::string_view prefix : kSkippedPrefixes)
        if (std::string_view(name).substr(0, prefix.size()) == prefix)
            return true;
    for (std::string_view skipped : kSkippedNames)
        if (name == skipped)
            return true;
    return false;
}

// The share of the machine's memory in use, from the kernel's estimate of what is available.
long MemoryLoadPercent()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t value = 0;
    std::string unit;
    uint64_t total = 0;
    uint64_t available = 0;
    // Takes three words at a time, as in "MemTotal: 16000000 kB". A line without a unit puts the
    // words out of step and soon ends the loop, but the two keys wanted stand near the top.
    while (meminfo >> key >> value >> unit)
    {
        if (key == "MemTotal:")
            total = value;
        else if (key == "MemAvailable:")
            available = value;
    }
    // With 16000000 in total and 4000000 available this gives 75. An unreadable file leaves the
    // total at 0, which must not be divided by.
    return total ? static_cast<long>((total - available) * 100 / total) : 0;
}

void LogMemoryState()
{
    VEL_LOG(kLogInfo, "Total RAM on host machine: %llu MB",
            static_cast<unsigned long long>(GetTotalPhysicalMemory() / kMiB));
    VEL_LOG(kLogInfo, "Total RAM in use on host machine: %ld percent", MemoryLoadPercent());
    VEL_LOG(kLogInfo, "Total RAM in use by this application: %llu MB",
            static_cast<unsigned long long>(GetProcessPeakCommitMB()));
    VEL_LOG(kLogInfo, "Total TextureMemory in use by this application: %d MB",
            static_cast<int>(ForgeRenderer::GetTextureMemoryUsed() / kMiB));
}

void MarkScriptCrash()
{
    ScriptManager::HasCrashed = true;
    EndedRuns::KeepAfterCrash(ProfileManager::sCurrentProfileName);
}

// The stack lines of the report: every frame named, the assertion machinery and anonymous runtime
// frames left out. False when the symbols could not be read.
bool AppendSymbolisedStack(const ErrorDialogInfo& info, BugReportInfo& report, bool scriptCrash)
{
    // The frame count is tested first, so the symbol reader is not loaded for an empty stack. On
    // false, the caller logs the message in place of a trace.
    if (info.frameCount == 0 || !LoadDbgHelp())
        return false;
    VEL_RAWLOG(kLogError, "Stack Trace:\r\n");
    bool messageRewritten = false;
    const uint64_t count = info.frameCount < kErrorDialogMaxFrames ? info.frameCount : kErrorDialogMaxFrames;
    for (uint64_t i = 0; i < count; ++i)
    {
        const unsigned long long address = info.frames[i];
        FrameSymbol symbol;
        // Only frame 0 can be the faulting instruction itself; the others are return addresses and
        // are looked up as calls.
        if (!FindFrameSymbol(address, !(i == 0 && info.firstFrameIsFault), symbol))
        {
            AppendFormat(report.StackTrace, " at 0x%016llx\r\n", address);
            VEL_RAWLOG(kLogError, " at 0x%016llx\r\n", address);
            continue;
        }
        // Dropped before the message is touched, so the source position put there is that of the
        // failing code, not of the assertion code.
        if (IsAssertionFrame(symbol.mName))
            continue;
        if (!symbol.mFile.empty())
        {
            const unsigned long long lineAddress = symbol.mLineAddress;
            AppendFormat(report.StackTrace, " at %s in %s:line %lu (0x%016llx)\r\n", symbol.mName.c_str(),
                         symbol.mFile.c_str(), static_cast<unsigned long>(symbol.mLine), lineAddress);
            VEL_RAWLOG(kLogError, " at %s in %s:line %d\r\n", symbol.mName.c_str(), symbol.mFile.c_str(),
                       static_cast<int>(symbol.mLine));
            // A crash text that names a place gets the first source position in its stead.
            const char* at = strstr(report.Message, " at ");
            if (!messageRewritten && !scriptCrash && at && !strstr(report.Message, "Assert Failed"))
            {
                // Cuts the text at " at " and appends the position there: "Fault at 0x12" becomes
                // "Fault at Run() ..." with file, line and address.
                report.Message[at - report.Message] = '\0';
                AppendFormat(report.Message, " at %s \r\n in %s:line %lu (0x%016llx)\r\n", symbol.mName.c_str(),
                             symbol.mFile.c_str(), static_cast<unsigned long>(symbol.mLine), lineAddress);
            }
            // Set at the first frame with a source file even if the message was left alone, so no
            // deeper frame can supply the position.
            messageRewritten = true;
            continue;
        }
        if (IsSkippedRuntimeFrame(symbol.mName))
            continue;
        const unsigned long long start = symbol.mStart;
        AppendFormat(report.StackTrace, " at %s (0x%016llx)\r\n", symbol.mName.c_str(), start);
        VEL_RAWLOG(kLogError, " at %s (0x%016llx)\r\n", symbol.mName.c_str(), start);
    }
    // The module list is made at loading, so ending the session lets the next report list
    // libraries loaded since.
    UnloadDbgHelp();
    return true;
}

// Runs the reporter in its assert mode and returns its choice.
ErrorDialogResult ShowReporter(const BugReportInfo& report)
{
    ChildEnvironment environment;
    environment.Set("Message", report.Message);
    environment.Set("StackTrace", report.StackTrace);
    environment.Set("UserDataPath", FileSystem::GetResourceDirectory(kResourceSaveRoot));
    environment.Set("CommandLine", GetMaskedCommandLine());
    // The options keep bare pointers into `environment` and `folder`, so these locals must outlive
    // the start of the process.
    const std::string program = GetBugReporterPath();
    const std::string folder = GetBugReporterFolder();
    const char* arguments[] = {kReportAssertMode};
    Process::StartOptions options;
    options.mEnvironment = environment.Data();
    options.mWorkingDirectory = folder.c_str();
    const pid_t pid = Process::Start(program.c_str(), arguments, 1, options);
    // When the reporter cannot start, nobody can be asked, and the failure is handled as if the
    // user had chosen to report it.
    if (pid < 0)
    {
        LogLastWin32Error();
        return kErrorDialogReportBug;
    }
    const bool pumpEvents = Thread::IsMainThread();
    int exitCode = 0;
    // Waits in short slices, because one long wait would notice neither a quit signal nor the
    // window's events.
    while (!Process::WaitForExit(pid, kReporterWaitSliceMs, exitCode))
    {
        // A quit signal ends the wait: the question is moot once the game is ending, so the dialog
        // is closed and the game carries on to its end.
        if (QuitSignals::IsQuitRequested())
        {
            VEL_LOG(kLogInfo, "The error dialog is closed: the game is quitting");
            kill(pid, SIGTERM);
            // An ended child stays as a zombie until it is reaped, and waiting for it here would
            // hold up the quit.
            Process::ReapInBackground(pid);
            return kErrorDialogContinue;
        }
        // Only the window's own thread keeps its events flowing; the game is not updated.
        bool quit = false;
        while (pumpEvents && PumpNextAppEvent(quit))
        {
        }
    }
    if (exitCode < 0)
    {
        // A negative exit code comes with no system error of its own, so one is set for the log
        // line to name.
        errno = ECHILD;
        LogLastWin32Error();
        return kErrorDialogReportBug;
    }
    // The reporter's exit codes have to equal the ErrorDialogResult values, as the low byte is
    // cast without a range check.
    return static_cast<ErrorDialogResult>(exitCode & 0xFF);
}
}  // namespace

ErrorDialogResult HandleErrorDialog(const ErrorDialogInfo& info, BugReportInfo& report)
{
    // Held until the function returns, so it covers the shared symbol reader and the whole wait
    // for the reporter.
    AssertLockScope lock;
    const char* file = Text(info.file);
    // An empty file name stands for a failure without a source position; the stack heading below
    // makes the same distinction.
    if (file[0] != '\0')
    {
        VEL_LOG(kLogError, "Assert: File = %s, Line = %d, Condition = %s, Message = %s,", file, info.line,
                Text(info.expression), Text(info.message));
        DebugPrintf(kDebugPrintCategoryDefault, "Assert: %s,", Text(info.message));
        DebugPrintf(kDebugPrintCategoryDefault, "Assert: File = %s, Line = %d, Condition = %s", file, info.line,
                    Text(info.expression));
    }
    // The last system error may be long stale by now: it is logged for the record, never shown.
    const int error = errno;
    VEL_LOG(kLogInfo, "Error {%d} %s", error, strerror(error));
    errno = 0;
    LogMemoryState();
    CopyReportText(report.RendererInfo, ForgeRenderer::GetAdapterDescription().c_str());

    bool scriptCrash = false;
    // Stays empty when there is neither an expression nor a message.
    report.Message[0] = '\0';
    if (info.expression)
    {
        if (info.message)
            AppendFormat(report.Message, "Assert Failed: %s. %s", info.expression, info.message);
        else
            AppendFormat(report.Message, "Assert Failed: %s", info.expression);
        scriptCrash = strstr(info.expression, "Main.lua") || strstr(info.expression, "Script Error");
    }
    else if (info.message)
    {
        CopyReportText(report.Message, info.message);
    }
    // Tested apart from the expression, so a failure that carries only a message can be a script
    // crash too.
    if (info.message && strstr(info.message, "Main.lua"))
        scriptCrash = true;
    // Done before the symbols are read and the dialog is shown, so the crash is marked whatever
    // the answer, and on the early returns as well.
    if (scriptCrash)
        MarkScriptCrash();

    report.StackTrace[0] = '\0';
    const char* lineBreak = info.message ? strchr(info.message, '\n') : nullptr;
    // The first line of a script error goes to the message and the rest to the stack text:
    // "Main.lua:12: bad\nmore" leaves "\nmore" for the stack. A script crash without a line break
    // takes neither branch and keeps the message composed above.
    if (scriptCrash && lineBreak)
    {
        char header[sizeof(report.Message)];
        snprintf(header, sizeof(header), "Script Crash: %s:%d", file, info.line);
        const std::string_view firstLine(info.message, static_cast<size_t>(lineBreak - info.message) + 1);
        CopyReportText(report.Message, header);
        // The line is added whole or not at all, since AppendCut alone would leave part of it. The
        // strict comparison keeps a byte for the terminator.
        if (strlen(header) + firstLine.size() < sizeof(report.Message))
            AppendCut(report.Message, firstLine);
        AppendCut(report.StackTrace, lineBreak);
        AppendCut(report.StackTrace, "\r\n");
    }
    else if (!scriptCrash)
    {
        if (file[0] != '\0')
            AppendFormat(report.StackTrace, "File: %s: line %d\r\n\r\n", file, info.line);
        else
            AppendCut(report.StackTrace, "Exception\r\n\r\n");
        AppendCut(report.StackTrace, "Stack Trace:\r\n");
    }
    if (!AppendSymbolisedStack(info, report, scriptCrash))
        VEL_RAWLOG(kLogError, "%s\n", report.Message);

    // The quit signal may have come while the report was made.
    if (QuitSignals::IsQuitRequested())
        return kErrorDialogContinue;
    // Tested after the quit request, so a game that is ending continues even with automatic
    // reports on.
    if (ConfigOptions::AutoReportAsserts)
        return kErrorDialogReportBug;
    // Reached only when the dialog is to be shown; the two returns above leave the input state as
    // it is.
    ClearPlatformInputState();
    return ShowReporter(report);
}

}  // namespace vel
