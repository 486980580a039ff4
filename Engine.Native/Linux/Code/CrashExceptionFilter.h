#pragma once
// The process's last line of defence against a fault nothing else handled (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT). The handler runs on an alternate stack of kCrashStackSize bytes, so a
// stack overflow can still report; it writes a "FATAL EXCEPTION" line to standard error with only
// async-signal-safe calls, then hands the signal to whatever handled it before (a sanitizer's
// report, or the system's default: the process ends with that signal). The full crash report with
// its stack walk comes with the bug reporter.
#include <cstddef>

namespace vel
{

constexpr size_t kCrashStackSize = 81920;

// Installs the handlers for the calling thread's alternate stack and the process's fault signals.
// Main thread, once, before other threads start.
void InstallCrashExceptionFilter();

}  // namespace vel
