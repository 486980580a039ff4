#include "Linux/Code/HandleAssert.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/Mutex.h"

namespace vel
{
namespace
{
constexpr uint32_t kAssertLockSpinCount = 1500;

Mutex sAssertLock;
}  // namespace

bool HandleAssert(const char* expression, const char* message, const char* file, uint32_t line, const char* owner)
{
    const bool locked = sAssertLock.IsInitialised();
    if (locked)
        sAssertLock.Acquire();
    Log::Write(kLogError, file ? file : "", line, "Assertion failed: %s%s%s%s%s", expression ? expression : "",
               message ? " - " : "", message ? message : "", owner ? " owner: " : "", owner ? owner : "");
    if (locked)
        sAssertLock.Release();
    return true;
}

void CreateAssertLock()
{
    if (!sAssertLock.IsInitialised())
        sAssertLock.Init(kAssertLockSpinCount, "gAssertLock");
}

void DestroyAssertLock()
{
    sAssertLock.Destroy();
}

}  // namespace vel
