#pragma once
// An event for tests that hand control between threads: one side sets it, the other waits until
// it is set, for at most a bound, so a test that goes wrong fails instead of hanging. Once set it
// stays set.
#include "Support/WaitFor.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vel::test
{

class TestEvent
{
public:
    void Set();
    bool IsSet() const;
    // True once the event is set; false when `bound` ran out first.
    bool Wait(std::chrono::milliseconds bound = kWaitForBound) const;

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mCondition;
    bool mSet = false;
};

}  // namespace vel::test
