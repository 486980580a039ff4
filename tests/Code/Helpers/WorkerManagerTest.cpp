/*
 * Pins down how a WorkerManager behaves before Initialize: Submit runs the item on the spot and
 * returns 0, and no wait blocks.
 */
#include "Code/Helpers/WorkerManager.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(WorkerManagerTest, WithoutThreadsWorkRunsAtOnceAndEveryWaitReturns)
{
    WorkerManager scheduler;
    int runs = 0;
    EXPECT_EQ(scheduler.Submit([&] { ++runs; }), 0u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scheduler.Submit(WorkerManager::WorkItem()), 0u);

    WorkerManager::WorkItem kept = [&] { ++runs; };
    // Starts at 1 so that the 0 checked below must have been written by SubmitInternal.
    uint32_t handle = 1;
    scheduler.SubmitInternal(kept, handle);
    EXPECT_EQ(handle, 0u);
    EXPECT_TRUE(static_cast<bool>(kept));  // not queued, not run, still the caller's
    EXPECT_EQ(runs, 1);

    // No Submit here returned 5, yet it counts as done, so waiting on it cannot hang.
    const uint32_t handles[] = {0, 5};
    EXPECT_TRUE(scheduler.IsDone(5));
    EXPECT_TRUE(scheduler.AreAllDone(handles, 2));
    EXPECT_TRUE(scheduler.Wait(5, 0));
    scheduler.WaitAll(handles, 2);
    scheduler.WaitAndAssist(5);
    scheduler.WaitAllAndAssist(handles, 2);
    EXPECT_TRUE(scheduler.IsIdle());
    scheduler.WaitIdle();
    EXPECT_EQ(scheduler.GetThreadCount(), 0u);
}
}  // namespace
}  // namespace vel
