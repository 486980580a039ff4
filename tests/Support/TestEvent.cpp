/*
 * A flag guarded by a mutex, with a condition variable to wake waiters.
 */
#include "Support/TestEvent.h"

namespace vel::test
{

void TestEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSet = true;
    }
    mCondition.notify_all();
}

bool TestEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSet;
}

bool TestEvent::Wait(std::chrono::milliseconds bound) const
{
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate covers an event set before the wait, and spurious wakeups.
    return mCondition.wait_for(lock, bound, [this] { return mSet; });
}

}  // namespace vel::test
