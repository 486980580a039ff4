#pragma once
// A counting semaphore. Waits are timed on the monotonic clock; releases past the maximum count
// are refused (the count stays at the maximum) and reported by the result.
#include <cstdint>
#include <semaphore.h>

namespace vel
{

class Semaphore
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    static constexpr uint32_t kMaxCount = 0x7FFFFFFFu;

    Semaphore() = default;
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    bool Create(uint32_t initialCount = 0, uint32_t maxCount = kMaxCount);
    void Close();
    // True when a count was taken, false when the time-out ran out.
    bool Wait(uint32_t timeoutMs = kInfinite);
    bool Release(uint32_t count = 1);

private:
    sem_t mHandle;
    uint32_t mMaxCount = kMaxCount;
    bool mCreated = false;
};

}  // namespace vel
