#pragma once
// The process's last line of defence against a fault nothing else handled (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT). The handler runs on the alternate stack of kCrashStackSize bytes that
// SetCrashStackGuarantee gives the main thread, so a stack overflow there can still report; it
// writes a "FATAL EXCEPTION" line to standard error with only async-signal-safe calls, then hands
// the signal to whatever handled it before (a sanitizer's report, or the system's default: the
// process ends with that signal). The full crash report with its stack walk comes with the bug
// reporter.
#include <cstddef>

namespace vel
{

constexpr size_t kCrashStackSize = 81920;

// Gives the calling thread the alternate stack for the fault handler. `previousSize` receives the
// size of the alternate stack the thread had before (0 for none). False when the system refused
// the stack; the handler then runs on the faulting stack. Main thread, before other threads start.
bool SetCrashStackGuarantee(size_t& previousSize);

// Installs the handler for the process's fault signals, ahead of the handlers installed before it.
// Only the first call installs; false when a signal's handler could not be attached. Main thread,
// before other threads start.
bool InstallCrashExceptionFilter();

}  // namespace vel
