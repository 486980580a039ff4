#pragma once
// Boolean checks that also write the failure to the log at error level before reporting it.
#include <cstdint>

namespace vel
{
namespace AssertOrvane
{
// False at once when `condition` is false; otherwise logs `message`, reports it as the
// expression with `owner`, and returns true so the caller takes its fallback path.
bool IsFalse(bool condition, const char* message, const char* owner);
// The same check under the name call sites use when they test for a failure condition.
bool Check(bool condition, const char* message, const char* owner);
// Logs and reports when `condition` is false.
void IsTrue(bool condition, const char* message, const char* owner);
// Reports "index of out range" unless 0 <= index < count.
void IsInRange(int32_t index, int32_t count, const char* owner);
}  // namespace AssertOrvane
}  // namespace vel
