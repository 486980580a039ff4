#include "Linux/Code/CrashExceptionFilter.h"

#include <csignal>
#include <cstring>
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

void WriteText(const char* text)
{
    ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
    (void)ignored;
}

const char* SignalName(int signal)
{
    switch (signal)
    {
        case SIGSEGV:
            return "SIGSEGV (access violation)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (abort)";
        default:
            return "unknown signal";
    }
}

void CrashExceptionFilter(int signal, siginfo_t* info, void* context)
{
    WriteText("FATAL EXCEPTION: ");
    WriteText(SignalName(signal));
    WriteText("\n");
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
