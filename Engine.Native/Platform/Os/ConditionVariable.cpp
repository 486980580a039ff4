#include "Platform/Os/ConditionVariable.h"

#include "Platform/Os/Mutex.h"

#include <cerrno>
#include <ctime>

namespace vel
{

ConditionVariable::~ConditionVariable()
{
    // The handle is left alone here. A variable with static storage is destroyed when exit() runs,
    // and exit() may come from a library on any thread (Xlib ends the process that way when the
    // display goes) while other threads still wait on the variable; destroying it then blocks until
    // they leave, which they never do, and the process hangs instead of ending. A glibc condition
    // variable holds no resources, so an explicit Destroy is only needed to re-initialise one.
}

bool ConditionVariable::Init()
{
    if (mInitialised)
        return true;
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    mInitialised = pthread_cond_init(&mHandle, &attributes) == 0;
    pthread_condattr_destroy(&attributes);
    return mInitialised;
}

void ConditionVariable::Destroy()
{
    if (!mInitialised)
        return;
    pthread_cond_destroy(&mHandle);
    mInitialised = false;
}

bool ConditionVariable::Wait(Mutex& mutex, uint32_t timeoutMs)
{
    if (timeoutMs == kInfinite)
        return pthread_cond_wait(&mHandle, mutex.NativeHandle()) == 0;
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return pthread_cond_timedwait(&mHandle, mutex.NativeHandle(), &deadline) != ETIMEDOUT;
}

void ConditionVariable::WakeOne()
{
    pthread_cond_signal(&mHandle);
}

void ConditionVariable::WakeAll()
{
    pthread_cond_broadcast(&mHandle);
}

}  // namespace vel
