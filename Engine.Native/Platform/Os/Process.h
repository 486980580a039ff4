#pragma once
// Child processes, started from an argument vector and never through a shell, so no character of
// an argument is ever interpreted. The program is looked up on PATH when its name has no '/'.
#include <cstdint>

namespace vel
{
namespace Process
{
// Runs `program` with `arguments` (`count` of them, not counting the program itself), with
// standard output and standard error written to `outputFile` (created or truncated; null
// discards them), and waits without a time-out. Returns the exit code, or -1 when the program
// could not be started or did not exit normally.
int RunProcess(const char* program, const char* const* arguments, uint32_t count, const char* outputFile);

// Starts the program the same way with its output discarded and returns at once; a background
// thread collects its exit so no finished child lingers. False when it could not be started.
bool SpawnDetached(const char* program, const char* const* arguments, uint32_t count);
}  // namespace Process
}  // namespace vel
