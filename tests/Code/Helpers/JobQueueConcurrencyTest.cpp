/*
 * Races one owner thread, which pushes and pops, against thieves that only steal, and checks that
 * no job is lost or handed out twice. The first test replays the fight over a single queued job in
 * lockstep rounds. The second lets the threads run freely and tallies takes per job. In both, the
 * totals are read only after the thieves have reported or been joined.
 */
#include "Code/Helpers/JobQueue.h"

#include "Code/Helpers/JobSystem.h"
#include "Platform/Os/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
TEST(JobQueueConcurrencyTest, TheLastJobGoesToExactlyOneOfOwnerAndThief)
{
    constexpr int kRounds = 20000;
    JobQueue queue;
    Job job{};
    std::atomic<int> round{0};
    std::atomic<int> thiefDone{0};
    std::atomic<int> stolen{0};
    std::thread thief([&] {
        for (int r = 1; r <= kRounds; ++r)
        {
            // Blocking hand-overs: a spinning wait would hold a shared core for its whole time slice.
            for (int seen = round.load(std::memory_order_acquire); seen < r;
                 seen = round.load(std::memory_order_acquire))
                round.wait(seen, std::memory_order_acquire);
            // One attempt per round: null here means the owner got the job, so it is not retried.
            if (queue.Steal())
                stolen.fetch_add(1, std::memory_order_relaxed);
            // The release store publishes the relaxed increment of stolen to the owner, whose
            // acquire load reads the round number.
            thiefDone.store(r, std::memory_order_release);
            thiefDone.notify_one();
        }
    });
    int popped = 0;
    for (int r = 1; r <= kRounds; ++r)
    {
        ASSERT_TRUE(queue.Push(&job));
        round.store(r, std::memory_order_release);
        round.notify_one();
        // The job is announced before this Pop, so the woken thief may be stealing at the same
        // moment.
        if (queue.Pop())
            ++popped;
        for (int seen = thiefDone.load(std::memory_order_acquire); seen < r;
             seen = thiefDone.load(std::memory_order_acquire))
            thiefDone.wait(seen, std::memory_order_acquire);
        // One job per round means the wins add up to the round number: after round 5, 2 pops and 3
        // steals are fine, while 6 would mean a job was taken twice.
        ASSERT_EQ(popped + stolen.load(), r) << "round " << r;
        ASSERT_EQ(queue.GetBottom(), queue.GetTop());
    }
    thief.join();
    EXPECT_GT(popped, 0);
}

TEST(JobQueueConcurrencyTest, EveryPushedJobIsTakenExactlyOnceUnderContention)
{
    constexpr uint32_t kJobs = 200000;
    constexpr int kThieves = 3;
    std::vector<Job> jobs(kJobs);
    auto taken = std::make_unique<std::atomic<uint8_t>[]>(kJobs);
    for (uint32_t i = 0; i < kJobs; ++i)
        taken[i].store(0, std::memory_order_relaxed);
    // Indices start close to the signed wrap so the run crosses it.
    JobQueue queue(INT32_MAX - 50000);
    std::atomic<bool> pushing{true};
    std::atomic<uint32_t> takenCount{0};
    auto take = [&](Job* job) {
        // The offset into jobs identifies the record, giving each job its own counter.
        const size_t index = static_cast<size_t>(job - jobs.data());
        taken[index].fetch_add(1, std::memory_order_relaxed);
        takenCount.fetch_add(1, std::memory_order_relaxed);
    };

    std::vector<std::thread> thieves;
    for (int t = 0; t < kThieves; ++t)
        thieves.emplace_back([&] {
            // A failed steal does not end the loop, since the owner may push more. The inner break
            // covers the case where everything is taken before pushing is cleared.
            while (pushing.load(std::memory_order_acquire) || takenCount.load() < kJobs)
            {
                if (Job* job = queue.Steal())
                    take(job);
                else if (takenCount.load() >= kJobs)
                    break;
            }
        });
    for (uint32_t i = 0; i < kJobs; ++i)
    {
        // When the queue is full, the owner makes room by taking a job itself, then retries the
        // same push.
        while (!queue.Push(&jobs[i]))
        {
            if (Job* job = queue.Pop())
                take(job);
        }
        if (i % 3 == 0)
        {
            if (Job* job = queue.Pop())
                take(job);
        }
    }
    pushing.store(false, std::memory_order_release);
    while (Job* job = queue.Pop())
        take(job);
    // A thief may have stolen a job but not yet counted it when the owner finds the queue empty,
    // so the totals are final only after the joins.
    for (std::thread& thief : thieves)
        thief.join();

    EXPECT_EQ(takenCount.load(), kJobs);
    // The total alone would miss one job lost and another taken twice, as 0 + 2 equals 1 + 1.
    for (uint32_t i = 0; i < kJobs; ++i)
        ASSERT_EQ(taken[i].load(), 1u) << "job " << i;
}
}  // namespace
}  // namespace vel
