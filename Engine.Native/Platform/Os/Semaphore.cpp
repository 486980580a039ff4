/*
 * Wraps a POSIX semaphore private to the process. Create must succeed before Wait or Release, as
 * neither checks mCreated.
 */
#include "Platform/Os/Semaphore.h"

#include <cerrno>
#include <ctime>

namespace vel
{

Semaphore::~Semaphore()
{
    Close();
}

bool Semaphore::Create(uint32_t initialCount, uint32_t maxCount)
{
    if (mCreated)
        return true;
    mMaxCount = maxCount > kMaxCount ? kMaxCount : maxCount;
    mCreated = sem_init(&mHandle, 0, initialCount) == 0;
    return mCreated;
}

void Semaphore::Close()
{
    if (!mCreated)
        return;
    sem_destroy(&mHandle);
    mCreated = false;
}

bool Semaphore::Wait(uint32_t timeoutMs)
{
    if (timeoutMs == kInfinite)
    {
        while (sem_wait(&mHandle) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // sem_clockwait rejects a tv_nsec of a billion or more: 500 ms added at .7 s gives 1200000000,
    // carried as one second and 200000000.
    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    // The deadline is absolute, so retrying after a signal does not lengthen the wait.
    while (sem_clockwait(&mHandle, CLOCK_MONOTONIC, &deadline) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

bool Semaphore::Release(uint32_t count)
{
    // Counts go up one at a time; those posted before a refusal stay posted.
    for (uint32_t i = 0; i < count; ++i)
    {
        int value = 0;
        sem_getvalue(&mHandle, &value);
        if (static_cast<uint32_t>(value) >= mMaxCount || sem_post(&mHandle) != 0)
            return false;
    }
    return true;
}

}  // namespace vel
