#pragma once
// Child processes, started from an argument vector and never through a shell, so no character of
// an argument is ever interpreted. The program is looked up on PATH when its name has no '/'.
#include <cstdint>
#include <sys/types.h>

namespace vel
{
namespace Process
{
// Runs `program` with `arguments` (`count` of them, not counting the program itself), with
// standard output and standard error written to `outputFile` (created or truncated; null
// discards them), and waits without a time-out. Returns the exit code, or -1 when the program
// could not be started or did not exit normally.
int RunProcess(const char* program, const char* const* arguments, uint32_t count, const char* outputFile);
// RunProcess, waiting at most `timeoutMs`: a child still running then is killed (SIGKILL) and
// collected, and the result is -1.
int RunProcessFor(const char* program, const char* const* arguments, uint32_t count, const char* outputFile,
                  uint32_t timeoutMs);

// Whether `program` can be started by name: a name with '/' is checked as a path, any other is
// looked up in PATH's folders the way starting it would. Only executable files count.
bool IsOnPath(const char* program);

// Starts the program the same way with its output discarded and returns at once; a background
// thread collects its exit so no finished child lingers. False when it could not be started.
bool SpawnDetached(const char* program, const char* const* arguments, uint32_t count);

// The child's standard streams are the caller's; `statusFd`, when not -1, becomes the child's
// descriptor kChildStatusFd, the one way back it has besides its exit code.
constexpr int kChildStatusFd = 3;
struct StartOptions
{
    // "NAME=value" entries ending with null: the child's whole environment. Null gives it the
    // caller's.
    const char* const* mEnvironment = nullptr;
    // The child's working folder; null keeps the caller's.
    const char* mWorkingDirectory = nullptr;
    int mStatusFd = -1;
    // The child leads a process group of its own, so that it and whatever it starts can be
    // stopped together (kill with the negated id).
    bool mOwnProcessGroup = false;
};
// Starts `program` (a path; PATH is not searched) and returns its id without waiting; -1 when it
// could not be started, with the reason in errno.
pid_t Start(const char* program, const char* const* arguments, uint32_t count, const StartOptions& options);
// Waits up to `timeoutMs` for the child to end. True once it has ended: `exitCode` is then its
// exit status, or -1 when it died by a signal or could not be waited for.
bool WaitForExit(pid_t pid, uint32_t timeoutMs, int& exitCode);
// Collects the child's exit on a background thread, so it never lingers once it ends.
void ReapInBackground(pid_t pid);
}  // namespace Process
}  // namespace vel
