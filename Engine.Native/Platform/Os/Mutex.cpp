/*
 * Wraps a recursive pthread mutex with a spin phase before the blocking lock. Init must succeed
 * before the first Acquire, and each successful entry, nested ones included, needs its own
 * Release.
 */
#include "Platform/Os/Mutex.h"

#include "Platform/Os/Thread.h"

namespace vel
{

Mutex::~Mutex()
{
    Destroy();
}

// A repeated call changes nothing, not even the spin count. The flag is a plain bool, so threads
// must not race to initialise.
bool Mutex::Init(uint32_t spinCount, const char* name)
{
    (void)name;
    if (mInitialised)
        return true;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    bool ok = pthread_mutex_init(&mHandle, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    mSpinCount = spinCount;
    mInitialised = ok;
    return ok;
}

void Mutex::Destroy()
{
    if (!mInitialised)
        return;
    pthread_mutex_destroy(&mHandle);
    mInitialised = false;
}

void Mutex::Acquire()
{
    // The owner's nested entry succeeds at the first try; a spin count of 0 goes straight to the
    // blocking lock.
    for (uint32_t i = 0; i < mSpinCount; ++i)
    {
        if (pthread_mutex_trylock(&mHandle) == 0)
            return;
        Thread::Pause();
    }
    pthread_mutex_lock(&mHandle);
}

bool Mutex::TryAcquire()
{
    return pthread_mutex_trylock(&mHandle) == 0;
}

void Mutex::Release()
{
    pthread_mutex_unlock(&mHandle);
}

}  // namespace vel
