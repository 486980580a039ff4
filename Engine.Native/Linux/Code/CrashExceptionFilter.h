#pragma once
// The process's last line of defence against a fault nothing else handled (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT). The handler runs on the alternate stack of kCrashStackSize bytes that
// SetCrashStackGuarantee gives the main thread, so a stack overflow there can still report. With
// only async-signal-safe calls (CrashReport.h) it marks the checkpoint valid, writes the crash text
// and the faulting thread's raw frames to standard error, and shows the error dialog (the outside
// reporter in its assert mode, forked and waited for). When the user asks for a bug report (or
// AutoReportAsserts is set) it writes a text dump "OC_*.dmp" to the temporary folder, unless the
// stack overflowed, and runs the bug reporter. Then it hands the signal to whatever handled it
// before (a sanitizer's report, or the system's default: the process ends with that signal).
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
