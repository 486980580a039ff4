/*
 * Turns a boolean outcome into a log line plus an assertion report that share one text. IsFalse
 * acts on a true condition and IsTrue on a false one; the other two forward to them.
 */
#include "Code/Debug/AssertOrvane.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
void LogAndReport(const char* message, const char* owner, uint32_t line)
{
    Log::Write(kLogError, __FILE__, line, "%s", message);
    // The place reported is a line of this file, so message and owner are what tell one caller
    // from another.
    VEL_REPORT_AT(__FILE__, line, message, owner);
}
}  // namespace

bool AssertOrvane::IsFalse(bool condition, const char* message, const char* owner)
{
    if (!condition)
        return false;
    LogAndReport(message, owner, __LINE__);
    return true;
}

bool AssertOrvane::Check(bool condition, const char* message, const char* owner)
{
    return IsFalse(condition, message, owner);
}

void AssertOrvane::IsTrue(bool condition, const char* message, const char* owner)
{
    if (!condition)
        LogAndReport(message, owner, __LINE__);
}

void AssertOrvane::IsInRange(int32_t index, int32_t count, const char* owner)
{
    IsTrue(index >= 0 && index < count, "index of out range", owner);
}

}  // namespace vel
