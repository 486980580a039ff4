/*
 * Checks the queue's ordering, empty and full behaviour on a single thread, so each result is
 * exact. Jobs are told apart by their address in a shared array, and the order tests repeat from
 * several start indices because the indices may wrap.
 */
#include "Code/Helpers/JobQueue.h"

#include "Code/Helpers/JobSystem.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
// The queue only stores pointers; these records are never run.
Job sJobs[JobQueue::kCapacity + 1];

TEST(JobQueueTest, ANewQueueIsEmptyAndPopLeavesItsIndices)
{
    JobQueue queue;
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.Steal(), nullptr);
    // The failed Pop and Steal must leave both indices at their starting value.
    EXPECT_EQ(queue.GetBottom(), -5001);
    EXPECT_EQ(queue.GetTop(), -5001);
}

// Start indices include both wraps: unsigned (-1 to 0) and signed (INT_MAX to INT_MIN).
class JobQueueOrderTest : public testing::TestWithParam<int32_t>
{
};

TEST_P(JobQueueOrderTest, OwnerPopsNewestFirstAndThievesTakeOldestFirst)
{
    JobQueue queue(GetParam());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(queue.Push(&sJobs[i]));
    EXPECT_EQ(queue.Pop(), &sJobs[2]);
    EXPECT_EQ(queue.Pop(), &sJobs[1]);
    EXPECT_EQ(queue.Pop(), &sJobs[0]);
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.GetBottom(), queue.GetTop());

    // The second batch starts from wherever the pops left the indices, so it also shows that an
    // emptied queue is reusable.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(queue.Push(&sJobs[i]));
    EXPECT_EQ(queue.Steal(), &sJobs[0]);
    EXPECT_EQ(queue.Steal(), &sJobs[1]);
    EXPECT_EQ(queue.Steal(), &sJobs[2]);
    EXPECT_EQ(queue.Steal(), nullptr);
    EXPECT_EQ(queue.Pop(), nullptr);
}

// Three pushes from -2 carry the index through -1 to 0, and from INT_MAX - 1 through INT_MAX to
// INT_MIN.
INSTANTIATE_TEST_SUITE_P(StartIndices, JobQueueOrderTest,
                         testing::Values(JobQueue::kInitialIndex, -2, INT_MAX - 1, 0));

TEST(JobQueueTest, AFullQueueRefusesAndKeepsEveryQueuedJob)
{
    JobQueue queue(INT_MAX - 1000);
    for (uint32_t i = 0; i < JobQueue::kCapacity; ++i)
        ASSERT_TRUE(queue.Push(&sJobs[i]));
    // The array's one extra record gives the refused push a pointer that is not already queued.
    EXPECT_FALSE(queue.Push(&sJobs[JobQueue::kCapacity]));
    // A full queue cannot be stolen from until its owner pops one.
    EXPECT_EQ(queue.Steal(), nullptr);
    // The newest job is still the last accepted one, so the refused push overwrote nothing.
    EXPECT_EQ(queue.Pop(), &sJobs[JobQueue::kCapacity - 1]);
    EXPECT_EQ(queue.Steal(), &sJobs[0]);
    std::vector<Job*> rest;
    while (Job* job = queue.Pop())
        rest.push_back(job);
    // One job was popped and one stolen, hence capacity minus 2. The rest runs from
    // sJobs[kCapacity - 2] down to sJobs[1], as sJobs[0] went to the steal.
    ASSERT_EQ(rest.size(), JobQueue::kCapacity - 2);
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(rest[i], &sJobs[JobQueue::kCapacity - 2 - i]);
}
}  // namespace
}  // namespace vel
