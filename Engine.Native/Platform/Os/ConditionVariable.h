#pragma once
// A condition variable that waits on a vel::Mutex (held exactly once by the waiter) and measures
// its time-out on the monotonic clock, so a change of the wall clock never shortens a wait.
#include <cstdint>
#include <pthread.h>

namespace vel
{

class Mutex;

class ConditionVariable
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    ConditionVariable() = default;
    ~ConditionVariable();
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    bool Init();
    // Destroys the handle; no thread may be waiting. The destructor does not call it (see there).
    void Destroy();
    // False when the time-out ran out; spurious wake-ups return true, so callers re-test.
    bool Wait(Mutex& mutex, uint32_t timeoutMs = kInfinite);
    void WakeOne();
    void WakeAll();

private:
    pthread_cond_t mHandle;
    bool mInitialised = false;
};

}  // namespace vel
