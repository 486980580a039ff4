#include "Code/Helpers/JobSystem.h"

#include "Code/Helpers/JobSystemParallelFor.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Thread.h"
#include "Support/AssertRecorder.h"
#include "Support/TestEvent.h"
#include "Support/WaitFor.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
// More workers than one: enough for jobs to be stolen and run in parallel, whatever the machine's
// processor count (a worker more than there are processors only shares one).
constexpr uint32_t kManyWorkers = 4;

// A binary tree over a range of leaves. Every node job creates, for each of its two halves, a
// node job and a combine job; the combine is a continuation of the node and a child of the parent,
// so it runs once the half's whole subtree is done, and the parent waits for it. Combining is
// order-sensitive, so a combine that ran too early or twice changes the root's value.
struct Tree
{
    static constexpr uint32_t kSlots = 1u << 10;  // heap-numbered nodes of up to 511 leaves
    std::vector<uint64_t> mSums = std::vector<uint64_t>(kSlots, 0);
    std::atomic<uint32_t> mJobsRun{0};
};

struct NodeData
{
    Tree* mTree;
    uint32_t mBegin;
    uint32_t mEnd;
    uint32_t mNode;
};

uint64_t Leaf(uint32_t index)
{
    return (static_cast<uint64_t>(index) + 1) * 0x9E3779B97F4A7C15ull;
}

uint64_t Mix(uint64_t left, uint64_t right)
{
    return (left ^ (left >> 29)) * 31u + right * 7u + 1u;
}

void CombineJob(Job* job)
{
    const NodeData& data = *static_cast<const NodeData*>(JobSystem::GetData(job));
    std::vector<uint64_t>& sums = data.mTree->mSums;
    if (data.mEnd - data.mBegin > 1)
        sums[data.mNode] = Mix(sums[2 * data.mNode + 1], sums[2 * data.mNode + 2]);
    else
        sums[data.mNode] = Mix(sums[data.mNode], 0);
    data.mTree->mJobsRun.fetch_add(1, std::memory_order_relaxed);
}

void NodeJob(Job* job)
{
    const NodeData data = *static_cast<const NodeData*>(JobSystem::GetData(job));
    data.mTree->mJobsRun.fetch_add(1, std::memory_order_relaxed);
    if (data.mEnd - data.mBegin == 1)
    {
        data.mTree->mSums[data.mNode] = Leaf(data.mBegin);
        return;
    }
    const uint32_t middle = data.mBegin + (data.mEnd - data.mBegin) / 2;
    const NodeData halves[2] = {{data.mTree, data.mBegin, middle, 2 * data.mNode + 1},
                                {data.mTree, middle, data.mEnd, 2 * data.mNode + 2}};
    for (const NodeData& half : halves)
    {
        Job* node = JobSystem::CreateJobAsChild(job, &NodeJob, "Node %u", half.mNode);
        JobSystem::SetData(node, &half, sizeof(half));
        Job* combine = JobSystem::CreateJobAsChild(job, &CombineJob, "Combine %u", half.mNode);
        JobSystem::SetData(combine, &half, sizeof(half));
        JobSystem::AddContinuation(node, combine);
        JobSystem::Run(node);
    }
}

uint64_t ExpectedSum(uint32_t begin, uint32_t end)
{
    if (end - begin == 1)
        return Mix(Leaf(begin), 0);
    const uint32_t middle = begin + (end - begin) / 2;
    return Mix(ExpectedSum(begin, middle), ExpectedSum(middle, end));
}

// Runs a tree of `waves` subtrees of `leaves` leaves under one top job. A record of the pool is
// reused after 2048 further creations by the same thread, so a job must be done by then: the
// subtrees are released one wave at a time, each wave (about a thousand jobs) finishing before the
// next starts, and this thread only creates the top-level jobs and watches, without helping.
std::vector<uint64_t> RunTree(uint32_t waves, uint32_t leaves, uint32_t& jobsRun)
{
    std::vector<Tree> trees(waves);
    Job* top = JobSystem::CreateJob(&JobSystem::EmptyJob, "Tree");
    JobSystem::Run(top);  // held open by its children until the last wave is done
    for (uint32_t wave = 0; wave < waves; ++wave)
    {
        const NodeData rootData{&trees[wave], wave * leaves, (wave + 1) * leaves, 0};
        Job* root = JobSystem::CreateJobAsChild(top, &NodeJob, "Wave %u", wave);
        JobSystem::SetData(root, &rootData, sizeof(rootData));
        Job* combine = JobSystem::CreateJobAsChild(top, &CombineJob, "Wave %u combine", wave);
        JobSystem::SetData(combine, &rootData, sizeof(rootData));
        JobSystem::AddContinuation(root, combine);
        JobSystem::Run(root);
        while (!JobSystem::HasJobCompleted(combine))
            std::this_thread::yield();
    }
    while (!JobSystem::HasJobCompleted(top))
        std::this_thread::yield();
    std::vector<uint64_t> sums;
    jobsRun = 1;  // the top job
    for (Tree& tree : trees)
    {
        sums.push_back(tree.mSums[0]);
        jobsRun += tree.mJobsRun.load();
    }
    return sums;
}

std::vector<uint64_t> ExpectedSums(uint32_t waves, uint32_t leaves)
{
    std::vector<uint64_t> sums;
    for (uint32_t wave = 0; wave < waves; ++wave)
        sums.push_back(ExpectedSum(wave * leaves, (wave + 1) * leaves));
    return sums;
}

TEST(JobSystemConcurrencyTest, AJobTreeWithContinuationsGivesTheSameResultOnAnyWorkerCount)
{
    constexpr uint32_t kWaves = 100;
    constexpr uint32_t kLeaves = 251;  // 4 * 251 - 2 = 1002 jobs a wave, 100201 with the top
    const std::vector<uint64_t> expected = ExpectedSums(kWaves, kLeaves);
    std::vector<uint32_t> workerCounts = {1, 2, kManyWorkers};
    for (uint32_t workers : workerCounts)
    {
        JobSystem::Initialize(workers, workers + 2);
        for (int run = 0; run < 3; ++run)
        {
            uint32_t jobsRun = 0;
            EXPECT_EQ(RunTree(kWaves, kLeaves, jobsRun), expected) << workers << " workers, run " << run;
            EXPECT_EQ(jobsRun, kWaves * (4 * kLeaves - 2) + 1);
        }
        JobSystem::Cleanup();
    }
}

TEST(JobSystemConcurrencyTest, WorkersAreNamedAndTheMainThreadOwnsQueueZero)
{
    JobSystem::Initialize(1, 3);
    EXPECT_EQ(JobSystem::GetWorkerCount(), 3u);
    EXPECT_EQ(JobSystem::GetWorkerThreadCount(), 1u);
    EXPECT_EQ(JobSystem::GetThreadQueueIndex(), 0);
    static std::string sName;
    static std::atomic<int32_t> sIndex;
    Job* job = JobSystem::CreateJob(
        [](Job*) {
            sName = Thread::GetCurrentThreadName();
            sIndex.store(JobSystem::GetThreadQueueIndex());
        },
        "Where");
    JobSystem::Run(job);
    // Not waiting with Wait: this thread must not run the job itself.
    EXPECT_TRUE(test::WaitFor([job] { return JobSystem::HasJobCompleted(job); }));
    EXPECT_EQ(sName, "JobSystemThread0");
    EXPECT_EQ(sIndex.load(), 1);
    JobSystem::Cleanup();
}

TEST(JobSystemConcurrencyTest, AWaitingThreadRunsOtherJobsUntilTheJobFinishesElsewhere)
{
    JobSystem::Initialize(1, 3);
    static test::TestEvent* sStarted;
    static test::TestEvent* sRelease;
    static std::atomic<uint32_t> sOtherRanOn;
    test::TestEvent started;
    test::TestEvent release;
    sStarted = &started;
    sRelease = &release;
    sOtherRanOn = 0;
    Job* slow = JobSystem::CreateJob(
        [](Job*) {
            sStarted->Set();
            EXPECT_TRUE(sRelease->Wait());
        },
        "Slow");
    JobSystem::Run(slow);
    EXPECT_TRUE(started.Wait());
    Job* other = JobSystem::CreateJob([](Job*) { sOtherRanOn.store(Thread::GetCurrentThreadId()); }, "Other");
    JobSystem::Run(other);
    // The slow job is let go only once the other job has run, so only this thread could run it.
    std::thread releaser([] {
        EXPECT_TRUE(test::WaitFor([] { return sOtherRanOn.load() != 0; }));
        sRelease->Set();
    });
    JobSystem::Wait(slow);
    EXPECT_TRUE(JobSystem::HasJobCompleted(slow));
    EXPECT_EQ(sOtherRanOn.load(), Thread::GetCurrentThreadId());
    releaser.join();
    JobSystem::Cleanup();
}

TEST(JobSystemConcurrencyTest, CleanupWakesIdleWorkersPromptly)
{
    JobSystem::Initialize(kManyWorkers, kManyWorkers + 2);
    Job* job = JobSystem::CreateJob(&JobSystem::EmptyJob, "Warm up");
    JobSystem::Run(job);
    JobSystem::Wait(job);
    // Every worker finds nothing more to do and goes to sleep; Cleanup must wake them all.
    EXPECT_TRUE(test::WaitFor([] { return JobSystem::GetSleepingWorkerCount() == kManyWorkers; }));
    const uint64_t start = Clock::GetTimeNs();
    JobSystem::Cleanup();
    EXPECT_LT((Clock::GetTimeNs() - start) / 1000000u, 1000u);
    EXPECT_EQ(JobSystem::GetSleepingWorkerCount(), 0u);
    EXPECT_EQ(JobSystem::GetThreadQueueIndex(), -1);
}

struct AddOne
{
    void operator()(uint32_t* items, uint64_t begin, uint64_t end) const
    {
        for (uint64_t i = begin; i < end; ++i)
            items[i] += 1;
    }
};

struct AddTwo
{
    void operator()(Span<uint32_t> piece) const
    {
        for (uint32_t& item : piece)
            item += 2;
    }
};

TEST(JobSystemConcurrencyTest, ParallelForsCoverAMillionItemsExactlyOnce)
{
    JobSystem::Initialize(kManyWorkers, kManyWorkers + 2);
    std::vector<uint32_t> items(1000000, 0);
    Job* range = JobSystem::ParallelFor(items.data(), items.size(), AddOne{}, 4096, "AddOne");
    JobSystem::Run(range);
    JobSystem::Wait(range);
    Job* span = JobSystem::ParallelForSpan(Span<uint32_t>{items.data(), items.size()}, AddTwo{}, 1000, "AddTwo");
    JobSystem::Run(span);
    JobSystem::Wait(span);
    EXPECT_EQ(std::count(items.begin(), items.end(), 3u), static_cast<long>(items.size()));
    JobSystem::Cleanup();
}

TEST(JobSystemConcurrencyTest, InitialisingOffTheMainThreadIsReported)
{
    test::AssertRecorder recorder;
    std::thread other([] {
        JobSystem::Initialize(1, 3);
        Job* job = JobSystem::CreateJob(&JobSystem::EmptyJob, "Off main");
        JobSystem::Run(job);
        JobSystem::Wait(job);
        JobSystem::Cleanup();
    });
    other.join();
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "Thread::IsMainThread()");
    EXPECT_EQ(recorder.Records()[0].mMessage, "JobSystem must be initialized from the main thread");
}

TEST(JobSystemConcurrencyTest, AThreadBeyondTheQueueCountIsRefusedAndTheSystemGoesOn)
{
    JobSystem::Initialize(1, 3);
    Job* warmUp = JobSystem::CreateJob(&JobSystem::EmptyJob, "Worker registered");
    JobSystem::Run(warmUp);
    // Once the worker ran a job it holds queue 1.
    EXPECT_TRUE(test::WaitFor([warmUp] { return JobSystem::HasJobCompleted(warmUp); }));

    std::atomic<int32_t> renderIndex{-2};
    std::thread render([&] {
        JobSystem::RegisterThread();
        renderIndex.store(JobSystem::GetThreadQueueIndex());
    });
    render.join();
    EXPECT_EQ(renderIndex.load(), 2);

    test::AssertRecorder recorder;
    std::atomic<int32_t> extraIndex{-2};
    std::thread extra([&] {
        JobSystem::RegisterThread();
        extraIndex.store(JobSystem::GetThreadQueueIndex());
    });
    extra.join();
    EXPECT_EQ(extraIndex.load(), -1);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "tJobQueueIdx >= 0 && tJobQueueIdx < gMaxWorkerCount");
    EXPECT_EQ(recorder.Records()[0].mMessage, "index out of bounds: 3 >= 0 && 3 < 3");

    uint32_t jobsRun = 0;
    EXPECT_EQ(RunTree(2, 200, jobsRun), ExpectedSums(2, 200));
    JobSystem::Cleanup();
}
}  // namespace
}  // namespace vel
