/*
 * Drives the mutex, condition variable and semaphore with real threads and short timeouts. Thread
 * entries get their data through a void pointer, so objects on the test's stack are shared with
 * the threads and must outlive them; the tests join before those objects go. The counter test ties
 * a mutex, a condition and a value together, and the value changes under the mutex alone.
 */
#include "Platform/Os/Clock.h"
#include "Platform/Os/ConditionVariable.h"
#include "Platform/Os/Mutex.h"
#include "Platform/Os/Semaphore.h"
#include "Platform/Os/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
TEST(SyncConcurrencyTest, MutexIsRecursiveAndTryAcquireSeesOtherOwners)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.Init());
    mutex.Acquire();
    EXPECT_TRUE(mutex.TryAcquire());  // the owner may enter again
    // This undoes the TryAcquire; the first Acquire still holds the mutex while the other thread
    // tries.
    mutex.Release();

    // Starts as true, so the check below fails if the thread never stores its answer.
    std::atomic<bool> otherGotIt{true};
    ThreadDesc desc;
    desc.mName = "TryAcquire";
    desc.mArgument = &mutex;
    static std::atomic<bool>* sResult;
    sResult = &otherGotIt;
    desc.mEntry = [](void* argument) { sResult->store(static_cast<Mutex*>(argument)->TryAcquire()); };
    Thread::Join(Thread::Create(desc));
    EXPECT_FALSE(otherGotIt.load());
    mutex.Release();
    mutex.Destroy();
    EXPECT_FALSE(mutex.IsInitialised());
}

struct Counter
{
    Mutex mMutex;
    ConditionVariable mCondition;
    int mValue = 0;
};

TEST(SyncConcurrencyTest, ThreadsIncrementUnderTheMutexAndWakeTheWaiter)
{
    Counter counter;
    counter.mMutex.Init();
    counter.mCondition.Init();
    constexpr int kThreads = 4;
    constexpr int kIncrements = 10000;
    std::vector<ThreadHandle> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        ThreadDesc desc;
        desc.mName = "Incrementer";
        desc.mArgument = &counter;
        desc.mEntry = [](void* argument) {
            auto* c = static_cast<Counter*>(argument);
            for (int n = 0; n < kIncrements; ++n)
            {
                MutexLock lock(c->mMutex);
                ++c->mValue;
                c->mCondition.WakeAll();
            }
        };
        threads.push_back(Thread::Create(desc));
    }
    {
        MutexLock lock(counter.mMutex);
        // Wakes come long before the total of 4 * 10000 = 40000, so the value is checked again
        // after each one.
        while (counter.mValue < kThreads * kIncrements)
            counter.mCondition.Wait(counter.mMutex, 100);
    }
    for (ThreadHandle thread : threads)
        Thread::Join(thread);
    EXPECT_EQ(counter.mValue, kThreads * kIncrements);
}

TEST(SyncConcurrencyTest, SemaphoreCountsAndTimesOut)
{
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.Create(0, 2));
    uint32_t start = Clock::GetTimeMs();
    EXPECT_FALSE(semaphore.Wait(20));
    EXPECT_GE(Clock::GetTimeMs() - start, 19u);
    // The count goes from 0 to its maximum of 2; the refused release must leave it there, so two
    // waits pass and the third finds 0.
    EXPECT_TRUE(semaphore.Release(2));
    EXPECT_FALSE(semaphore.Release());  // past the maximum count
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(0));
}
}  // namespace
}  // namespace vel
