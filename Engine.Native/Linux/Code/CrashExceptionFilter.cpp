#include "Linux/Code/CrashExceptionFilter.h"

#include "Code/Debug/ConfigOptions.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/CrashReport.h"
#include "Linux/Code/ErrorDialog.h"
#include "Linux/Code/SignalSafeText.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kFaultSignalCount = sizeof(kFaultSignals) / sizeof(kFaultSignals[0]);

struct sigaction sPrevious[kFaultSignalCount];
bool sInstalled = false;
alignas(16) char sCrashStack[kCrashStackSize];

// The thread that handles the crash; a fault of any other thread meanwhile waits for the process
// to end, a second fault of the same thread goes straight on to the previous handler.
std::atomic<pid_t> sCrashingThread{0};
BugReportInfo sReport;
ErrorDialogInfo sDialog;

void PassOn(int signal, siginfo_t* info, void* context)
{
    for (size_t i = 0; i < kFaultSignalCount; ++i)
    {
        if (kFaultSignals[i] != signal)
            continue;
        const struct sigaction& previous = sPrevious[i];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        {
            previous.sa_sigaction(signal, info, context);
            return;
        }
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr)
        {
            previous.sa_handler(signal);
            return;
        }
    }
    // The default action: leave the handler and let the signal end the process.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void FillStackTrace(BugReportInfo& report, const ErrorDialogInfo& dialog)
{
    SignalSafeText text(report.StackTrace, sizeof(report.StackTrace));
    text.Add("Exception\r\n\r\nStack Trace:\r\n");
    for (uint64_t i = 0; i < dialog.frameCount; ++i)
        text.Add(" at 0x").AddHex(dialog.frames[i], 16).Add("\r\n");
}

// Runs on the faulting thread, on the alternate stack when it has one. Everything it calls is
// async-signal-safe: the report is built in static storage, the stack is written raw (names come
// from the dump's symbol lines, not a symbol reader), and the reporter is forked and waited for.
void CrashExceptionFilter(int signal, siginfo_t* info, void* context)
{
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    pid_t expected = 0;
    if (!sCrashingThread.compare_exchange_strong(expected, self))
    {
        if (expected != self)
            for (;;)
                pause();
        PassOn(signal, info, context);
        return;
    }
    const CrashSignal crash = ReadCrashSignal(signal, info, context);
    // Progress is kept: the profile records the checkpoint as valid when it is next written.
    ConfigOptions::ValidCheckpoint = true;
    BuildCrashReport(crash, sReport);
    sDialog = ErrorDialogInfo{};
    sDialog.message = sReport.Message;
    CaptureExceptionStack(crash, sDialog);
    WriteCrashText(STDERR_FILENO, sReport.Message, sDialog);
    FillStackTrace(sReport, sDialog);

    const uint8_t choice = ConfigOptions::AutoReportAsserts ? static_cast<uint8_t>(kErrorDialogReportBug)
                                                            : RunCrashDialog(sReport);
    if (choice == kErrorDialogReportBug)
    {
        // A dump is written only on request, and never from an overflowed stack.
        if (GetCrashKind(crash) != CrashKind::StackOverflow)
            WriteCrashDump(crash, sDialog, sReport);
        FillCrashReportContext(sReport);
        RunCrashBugReporter(sReport);
    }
    PassOn(signal, info, context);
}
}  // namespace

bool SetCrashStackGuarantee(size_t& previousSize)
{
    stack_t stack = {};
    stack.ss_sp = sCrashStack;
    stack.ss_size = sizeof(sCrashStack);
    stack_t previous = {};
    if (sigaltstack(&stack, &previous) != 0)
    {
        previousSize = 0;
        return false;
    }
    previousSize = (previous.ss_flags & SS_DISABLE) != 0 ? 0 : previous.ss_size;
    return true;
}

bool InstallCrashExceptionFilter()
{
    // Installed once: a second install would record this handler as its own predecessor.
    if (sInstalled)
        return true;
    sInstalled = true;
    // The first stack walk loads the unwinder; it must not happen inside the handler.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action = {};
    action.sa_sigaction = CrashExceptionFilter;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    bool attached = true;
    for (size_t i = 0; i < kFaultSignalCount; ++i)
        attached = sigaction(kFaultSignals[i], &action, &sPrevious[i]) == 0 && attached;
    return attached;
}

}  // namespace vel
