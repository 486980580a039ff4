/*
 * Checks thread system behaviour that needs no worker thread: how a requested count is capped, and
 * what a system answers that was never started.
 */
#include "Platform/Os/ThreadSystem.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
struct ClampCase
{
    uint32_t mRequested;
    uint32_t mProcessors;
    uint32_t mExpected;
};

TEST(ThreadSystemTest, ThreadCountsAreCappedByProcessorsAndSixteen)
{
    // Expected is the least of the request, 16 and the processors less one, but at least 1: 6 on 4
    // gives 3, 20 on 64 gives 16, 1 on 0 gives 1.
    const ClampCase cases[] = {
        {2, 4, 2},  {1, 4, 1},   {2, 2, 1},    {2, 1, 1},   {1, 0, 1},   {0, 8, 1},
        {6, 4, 3},  {12, 32, 12}, {20, 64, 16}, {16, 17, 16}, {17, 17, 16}, {5, 3, 2},
    };
    for (const ClampCase& c : cases)
        EXPECT_EQ(ThreadSystem::ClampThreadCount(c.mRequested, c.mProcessors), c.mExpected)
            << c.mRequested << " threads on " << c.mProcessors << " processors";
}

TEST(ThreadSystemTest, AStoppedSystemQueuesNothingAndIsIdle)
{
    ThreadSystem system;
    EXPECT_FALSE(system.IsRunning());
    EXPECT_FALSE(system.AddTask([](void*, uint64_t) {}, nullptr, 1));
    const uint64_t index = 1;
    EXPECT_FALSE(system.Assist(&index, 1));
    EXPECT_TRUE(system.IsIdle());
    system.WaitIdle();
}
}  // namespace
}  // namespace vel
