#include "Code/Helpers/WorkerManager.h"

#include "Code/Helpers/JobSystem.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Thread.h"
#include "Platform/Os/ThreadSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TestEvent.h"
#include "Support/WaitFor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t Handle(uint32_t generation, uint32_t index)
{
    return (generation << 24) | index;
}

// A work item that blocks its thread until released.
struct Gate
{
    test::TestEvent mEntered;
    test::TestEvent mOpen;

    WorkerManager::WorkItem Item()
    {
        return [this] {
            mEntered.Set();
            EXPECT_TRUE(mOpen.Wait());
        };
    }
};

class WorkerManagerConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override { mScheduler.Initialize(1, ~0ull, "RenderTaskScheduler", false, -1.0f); }

    WorkerManager mScheduler;
};

TEST_F(WorkerManagerConcurrencyTest, HandlesStartAtOneAndReuseTheLastReleasedIndex)
{
    ASSERT_EQ(mScheduler.GetThreadCount(), 1u);
    const uint32_t first = mScheduler.Submit([] {});
    EXPECT_EQ(first, Handle(0, 1));
    EXPECT_TRUE(mScheduler.Wait(first));
    const uint32_t second = mScheduler.Submit([] {});
    EXPECT_EQ(second, Handle(1, 1));
    EXPECT_TRUE(mScheduler.Wait(second));

    // Both in flight at once: the first is held until the second is queued.
    Gate gate;
    const uint32_t a = mScheduler.Submit(gate.Item());
    const uint32_t b = mScheduler.Submit([] {});
    EXPECT_EQ(a, Handle(2, 1));
    EXPECT_EQ(b, Handle(0, 2));
    gate.mOpen.Set();
    const uint32_t both[] = {a, b};
    mScheduler.WaitAll(both, 2);  // one thread: a completes before b
    EXPECT_TRUE(mScheduler.AreAllDone(both, 2));
    EXPECT_EQ(mScheduler.Submit([] {}), Handle(1, 2));
    mScheduler.WaitIdle();
}

TEST_F(WorkerManagerConcurrencyTest, WaitTimesOutWhileTheItemIsQueuedOrRunning)
{
    Gate gate;
    const uint32_t blocker = mScheduler.Submit(gate.Item());
    ASSERT_TRUE(gate.mEntered.Wait());
    const uint32_t queued = mScheduler.Submit([] {});
    EXPECT_FALSE(mScheduler.Wait(queued, 0));
    EXPECT_FALSE(mScheduler.IsDone(queued));
    EXPECT_TRUE(mScheduler.Wait(0, 0));

    const uint64_t start = Clock::GetTimeNs();
    EXPECT_FALSE(mScheduler.Wait(blocker, 50));
    const uint64_t waitedMs = (Clock::GetTimeNs() - start) / 1000000u;
    EXPECT_GE(waitedMs, 49u);
    EXPECT_LT(waitedMs, 1000u);
    EXPECT_FALSE(mScheduler.IsIdle());

    gate.mOpen.Set();
    EXPECT_TRUE(mScheduler.Wait(blocker));
    EXPECT_TRUE(mScheduler.Wait(queued));
    mScheduler.WaitIdle();
    EXPECT_TRUE(mScheduler.IsIdle());
}

TEST_F(WorkerManagerConcurrencyTest, AssistRunsQueuedItemsOnTheWaitingThread)
{
    Gate gate;
    const uint32_t blocker = mScheduler.Submit(gate.Item());
    ASSERT_TRUE(gate.mEntered.Wait());
    std::atomic<uint32_t> ranOn{0};
    const uint32_t queued = mScheduler.Submit([&] { ranOn.store(Thread::GetCurrentThreadId()); });
    const uint32_t list[] = {0, queued};
    mScheduler.WaitAllAndAssist(list, 2);
    EXPECT_EQ(ranOn.load(), Thread::GetCurrentThreadId());

    const uint32_t single = mScheduler.Submit([&] { ranOn.store(0); });
    mScheduler.WaitAndAssist(single);
    EXPECT_EQ(ranOn.load(), 0u);

    // An item already running elsewhere is waited for by spinning: the wait does not return while
    // the item is held.
    std::atomic<bool> returned{false};
    std::thread opener([&] {
        EXPECT_FALSE(test::WaitFor([&] { return returned.load(); }, test::kStaysFalseBound));
        gate.mOpen.Set();
    });
    mScheduler.WaitAndAssist(blocker);
    returned.store(true);
    EXPECT_TRUE(mScheduler.IsDone(blocker));
    opener.join();
}

TEST_F(WorkerManagerConcurrencyTest, WorkItemsMaySubmitAndAssistFurtherWork)
{
    std::atomic<int> inner{0};
    const uint32_t outer = mScheduler.Submit([&] {
        const uint32_t handle = mScheduler.Submit([&] { inner.fetch_add(1); });
        // The only thread is busy with this item, so the inner one must be run here.
        mScheduler.WaitAndAssist(handle);
        inner.fetch_add(10);
    });
    EXPECT_TRUE(mScheduler.Wait(outer));
    EXPECT_EQ(inner.load(), 11);
}

// A caller that must not wait for later items asks whether it runs inside one: on the scheduler's
// thread, and on a thread that assists it (an item of another scheduler still counting as its own).
TEST_F(WorkerManagerConcurrencyTest, AnItemKnowsItRunsOnItsSchedulerWhereverItIsRun)
{
    WorkerManager other;
    other.Initialize(1, ~0ull, "LoadTaskScheduler", false, -1.0f);
    EXPECT_FALSE(mScheduler.IsInWorkItem());
    std::atomic<int> seen{0};
    const uint32_t outer = mScheduler.Submit([&] {
        if (mScheduler.IsInWorkItem() && !other.IsInWorkItem())
            seen.fetch_add(1);
        Gate gate;
        const uint32_t blocker = other.Submit(gate.Item());
        EXPECT_TRUE(gate.mEntered.Wait());
        // The other scheduler's only thread is held, so this thread runs the next item itself.
        const uint32_t assisted = other.Submit([&] {
            if (other.IsInWorkItem() && mScheduler.IsInWorkItem())
                seen.fetch_add(10);
        });
        other.WaitAndAssist(assisted);
        if (mScheduler.IsInWorkItem() && !other.IsInWorkItem())
            seen.fetch_add(100);
        gate.mOpen.Set();
        EXPECT_TRUE(other.Wait(blocker));
    });
    EXPECT_TRUE(mScheduler.Wait(outer));
    EXPECT_EQ(seen.load(), 111);
    EXPECT_FALSE(mScheduler.IsInWorkItem());
    EXPECT_FALSE(other.IsInWorkItem());
    other.Shutdown();
}

TEST_F(WorkerManagerConcurrencyTest, AFullRingRunsTheItemOnTheSubmittingThread)
{
    Gate gate;
    mScheduler.Submit(gate.Item());
    ASSERT_TRUE(gate.mEntered.Wait());
    std::atomic<int> ran{0};
    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < ThreadSystem::kMaxQueuedTasks; ++i)
        handles.push_back(mScheduler.Submit([&] { ran.fetch_add(1); }));
    EXPECT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);

    LogCapture capture;
    test::AssertRecorder recorder;
    uint32_t overflowThread = 0;
    EXPECT_EQ(mScheduler.Submit([&] { overflowThread = Thread::GetCurrentThreadId(); }), 0u);
    EXPECT_EQ(overflowThread, Thread::GetCurrentThreadId());
    EXPECT_TRUE(capture.Contains("Maximum amount of thread task reached"));
    EXPECT_EQ(recorder.Count(), 1u);

    gate.mOpen.Set();
    mScheduler.WaitAll(handles.data(), static_cast<uint32_t>(handles.size()));
    EXPECT_EQ(ran.load(), static_cast<int>(ThreadSystem::kMaxQueuedTasks));
}

TEST_F(WorkerManagerConcurrencyTest, ShutdownDropsItemsNotStartedAndLaterWorkRunsInline)
{
    auto token = std::make_shared<int>(0);
    Gate gate;
    std::atomic<bool> slowFinished{false};
    mScheduler.Submit([&] {
        gate.mEntered.Set();
        EXPECT_TRUE(gate.mOpen.Wait());
        slowFinished.store(true);
    });
    ASSERT_TRUE(gate.mEntered.Wait());
    std::atomic<int> dropped{0};
    for (int i = 0; i < 3; ++i)
        mScheduler.Submit([&dropped, token] { dropped.fetch_add(1); });
    EXPECT_EQ(token.use_count(), 4);

    // The slow item is let go once Shutdown has begun. The opener learns that by submitting a
    // probe now and then: from that moment on a probe is no longer queued but runs at once on the
    // opener's thread. Probes queued before are dropped with the rest. The pauses between probes
    // grow, so the queue's room lasts for seconds.
    constexpr int kMaxProbes = 100;
    std::atomic<int> probesRunByTheScheduler{0};
    std::thread opener([&] {
        auto probe = [&probesRunByTheScheduler] {
            if (std::string(Thread::GetCurrentThreadName()) == "RenderTaskScheduler")
                probesRunByTheScheduler.fetch_add(1);
        };
        uint32_t pauseMs = 1;
        for (int probes = 0; probes < kMaxProbes && mScheduler.Submit(probe) != 0; ++probes)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            pauseMs = std::min(pauseMs * 2, 50u);
        }
        gate.mOpen.Set();
    });
    mScheduler.Shutdown();
    opener.join();
    EXPECT_TRUE(slowFinished.load());
    EXPECT_EQ(dropped.load(), 0);
    EXPECT_EQ(probesRunByTheScheduler.load(), 0);
    EXPECT_EQ(token.use_count(), 1);  // the dropped items were destroyed with the table

    int inlineRuns = 0;
    EXPECT_EQ(mScheduler.Submit([&] { ++inlineRuns; }), 0u);
    EXPECT_EQ(inlineRuns, 1);
    EXPECT_TRUE(mScheduler.Wait(Handle(0, 1), WorkerManager::kNoTimeout));

    // It can be started again.
    mScheduler.Initialize(1, ~0ull, "RenderTaskScheduler", false, -1.0f);
    const uint32_t handle = mScheduler.Submit([] {});
    EXPECT_EQ(handle, Handle(0, 1));
    EXPECT_TRUE(mScheduler.Wait(handle));
}

// The kernel's ids of the process's threads. A joined thread can stay listed for a moment after its
// join returns (the join wakes before the kernel has let the thread go), so the test compares sets of
// ids rather than counts taken at once.
std::set<std::string> ThreadIdsOfProcess()
{
    std::set<std::string> ids;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ids.insert(entry->d_name);
        closedir(tasks);
    }
    return ids;
}

// The application's three schedulers and the job system, started and stopped in the order the
// platform service uses.
TEST(WorkerManagerSchedulersTest, NamedSchedulersRunWorkByHandleAndShutDownInOrder)
{
    // A sanitizer may start a helper thread of its own with the first thread; let it do so now.
    std::thread([] {}).join();
    const std::set<std::string> threadsBefore = ThreadIdsOfProcess();
    const uint32_t processors = Thread::GetProcessorCount();
    WorkerManager loadTaskScheduler;
    WorkerManager renderTaskScheduler;
    WorkerManager binkPreloadTaskScheduler;
    renderTaskScheduler.Initialize(1, ~0ull, "RenderTaskScheduler", false, -1.0f);
    loadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", true, -1.0f);
    binkPreloadTaskScheduler.Initialize(2, ~0ull, "BinkPreloadTaskScheduler", true, -1.0f);
    const uint32_t jobWorkers = std::max(1u, std::min(6u, processors - 1));
    JobSystem::Initialize(jobWorkers, jobWorkers + 2);

    EXPECT_EQ(renderTaskScheduler.GetThreadCount(), 1u);
    EXPECT_EQ(loadTaskScheduler.GetThreadCount(), ThreadSystem::ClampThreadCount(2, processors));
    EXPECT_EQ(binkPreloadTaskScheduler.GetThreadCount(), ThreadSystem::ClampThreadCount(2, processors));
    const uint32_t poolThreads = renderTaskScheduler.GetThreadCount() + loadTaskScheduler.GetThreadCount() +
                                 binkPreloadTaskScheduler.GetThreadCount() + jobWorkers;
    // A thread is listed as soon as it is created: the new ids are the pools' threads.
    std::set<std::string> poolIds;
    for (const std::string& id : ThreadIdsOfProcess())
        if (threadsBefore.count(id) == 0)
            poolIds.insert(id);
    EXPECT_EQ(poolIds.size(), poolThreads);

    std::mutex mutex;
    std::vector<std::string> names;
    auto recordName = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        names.push_back(Thread::GetCurrentThreadName());
    };

    // The render loop: one long-running item that keeps going until told to stop.
    std::atomic<bool> stopRendering{false};
    std::atomic<int> frames{0};
    const uint32_t renderLoop = renderTaskScheduler.Submit([&] {
        recordName();
        JobSystem::RegisterThread();  // the render thread uses jobs too
        while (!stopRendering.load())
        {
            Job* frame = JobSystem::CreateJob(&JobSystem::EmptyJob, "Frame");
            JobSystem::Run(frame);
            JobSystem::Wait(frame);
            frames.fetch_add(1);
            Thread::Sleep(1);
        }
    });
    EXPECT_FALSE(renderTaskScheduler.Wait(renderLoop, 20));

    // Loads: several items, waited for by handle, one of them assisted.
    std::atomic<int> loaded{0};
    std::vector<uint32_t> loads;
    for (int i = 0; i < 20; ++i)
        loads.push_back(loadTaskScheduler.Submit([&] {
            recordName();
            Thread::Sleep(1);
            loaded.fetch_add(1);
        }));
    loadTaskScheduler.WaitAllAndAssist(loads.data(), static_cast<uint32_t>(loads.size()));
    EXPECT_EQ(loaded.load(), 20);
    const uint32_t save = loadTaskScheduler.Submit([&] { loaded.fetch_add(100); });
    EXPECT_TRUE(loadTaskScheduler.Wait(save, 5000));
    EXPECT_EQ(loaded.load(), 120);

    const uint32_t preload = binkPreloadTaskScheduler.Submit(recordName);
    binkPreloadTaskScheduler.WaitAndAssist(preload);
    binkPreloadTaskScheduler.WaitIdle();

    EXPECT_TRUE(test::WaitFor([&] { return frames.load() >= 3; }));
    stopRendering.store(true);
    renderTaskScheduler.WaitIdle();
    EXPECT_TRUE(renderTaskScheduler.IsDone(renderLoop));

    loadTaskScheduler.Shutdown();
    renderTaskScheduler.Shutdown();
    binkPreloadTaskScheduler.Shutdown();
    JobSystem::Cleanup();
    // Every pool thread was joined, so each leaves the list (a moment after its join at the latest).
    EXPECT_TRUE(test::WaitFor([&] {
        const std::set<std::string> now = ThreadIdsOfProcess();
        return std::none_of(poolIds.begin(), poolIds.end(), [&](const std::string& id) { return now.count(id) != 0; });
    }));

    std::lock_guard<std::mutex> lock(mutex);
    for (const std::string& name : names)
        EXPECT_TRUE(name == "RenderTaskScheduler" || name == "LoadTaskScheduler" ||
                    name == "BinkPreloadTaskScheduler" || name == "MainThread")
            << name;
    EXPECT_NE(std::find(names.begin(), names.end(), "RenderTaskScheduler"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "LoadTaskScheduler"), names.end());
}
}  // namespace
}  // namespace vel
