/*
 * Keeps one flag that Set raises and a successful Wait lowers, each access made while holding the
 * same mutex.
 */
#include "Code/Helpers/PolledEvent.h"

#include "Platform/Os/Thread.h"

namespace vel
{
namespace
{
constexpr uint32_t kPollIntervalMs = 1;
}  // namespace

void PolledEvent::Init(bool initialState, const char* name)
{
    mMutex.Init(Mutex::kDefaultSpinCount, name);
    MutexLock lock(mMutex);
    mSignalled = initialState;
}

void PolledEvent::Set()
{
    MutexLock lock(mMutex);
    mSignalled = true;
}

void PolledEvent::Reset()
{
    MutexLock lock(mMutex);
    mSignalled = false;
}

bool PolledEvent::Wait(int32_t tries)
{
    // 64-bit so that the last try of INT32_MAX tries does not overflow the counter.
    for (int64_t attempt = 0; attempt <= tries; ++attempt)
    {
        if (mMutex.TryAcquire())
        {
            // Reading and clearing under one hold of the mutex means that a signal satisfies one
            // waiter at most.
            bool signalled = mSignalled;
            mSignalled = false;
            mMutex.Release();
            if (signalled)
                return true;
        }
        // The last failed try sleeps too.
        Thread::Sleep(kPollIntervalMs);
    }
    return false;
}

}  // namespace vel
