/*
 * Tests the queue of a running thread system, mostly by blocking its one worker. A Hold task
 * signals that it has started and then waits, so whatever is added next stays queued until the
 * test sets mRelease; Record tasks note the index and thread they ran with. Tests that hold the
 * worker wait for mHolding before adding more, since until then the Hold task itself may still sit
 * in the queue.
 */
#include "Platform/Os/ThreadSystem.h"

#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TestEvent.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
// Records the order in which task indices ran, and can hold a task until released.
struct Recorder
{
    std::mutex mMutex;
    std::vector<uint64_t> mOrder;
    std::vector<uint32_t> mThreads;
    test::TestEvent mRelease;
    test::TestEvent mHolding;
    // Set as the held task's last act, so a test can tell that Shutdown waited for it.
    std::atomic<bool> mHeldTaskFinished{false};

    static void Record(void* user, uint64_t index)
    {
        auto* self = static_cast<Recorder*>(user);
        std::lock_guard<std::mutex> lock(self->mMutex);
        self->mOrder.push_back(index);
        self->mThreads.push_back(Thread::GetCurrentThreadId());
    }
    static void Hold(void* user, uint64_t)
    {
        auto* self = static_cast<Recorder*>(user);
        self->mHolding.Set();
        EXPECT_TRUE(self->mRelease.Wait());
        self->mHeldTaskFinished.store(true);
    }
    std::vector<uint64_t> Order()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOrder;
    }
};

// One worker makes the order certain: while it is held, nothing but Assist can run a task.
ThreadSystemDesc OneThread(const char* name = "TestThreadSystem")
{
    ThreadSystemDesc desc;
    desc.mThreadCount = 1;
    desc.mName = name;
    return desc;
}

TEST(ThreadSystemConcurrencyTest, TasksStartInTheOrderTheyWereAddedOncePerIndex)
{
    ThreadSystem system;
    ASSERT_TRUE(system.Init(OneThread()));
    EXPECT_EQ(system.GetThreadCount(), 1u);
    Recorder recorder;
    ASSERT_TRUE(system.AddTask(&Recorder::Hold, &recorder, 0));
    ASSERT_TRUE(recorder.mHolding.Wait());
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 10));
    // A count of 3 from index 100 runs as 100, 101 and 102, with 20 behind the whole range.
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 100, 3));
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 20));
    EXPECT_FALSE(system.IsIdle());
    recorder.mRelease.Set();
    system.WaitIdle();
    EXPECT_TRUE(system.IsIdle());
    EXPECT_EQ(recorder.Order(), (std::vector<uint64_t>{10, 100, 101, 102, 20}));
    system.Shutdown();
}

TEST(ThreadSystemConcurrencyTest, AssistRunsOneMatchingQueuedTaskOnTheCallingThread)
{
    ThreadSystem system;
    ASSERT_TRUE(system.Init(OneThread()));
    Recorder recorder;
    ASSERT_TRUE(system.AddTask(&Recorder::Hold, &recorder, 0));
    ASSERT_TRUE(recorder.mHolding.Wait());
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 10));
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 20));
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 30, 3));

    const uint64_t twenty = 20;
    EXPECT_TRUE(system.Assist(&twenty, 1));
    EXPECT_FALSE(system.Assist(&twenty, 1));
    // Only a task's next index matches: 31 waits behind 30.
    const uint64_t laterIndices[] = {31, 99};
    EXPECT_FALSE(system.Assist(laterIndices, 2));
    const uint64_t thirty = 30;
    // Takes 30 alone from the range 30 to 32, leaving 31 as that task's next index.
    EXPECT_TRUE(system.Assist(&thirty, 1));
    EXPECT_EQ(recorder.Order(), (std::vector<uint64_t>{20, 30}));
    {
        std::lock_guard<std::mutex> lock(recorder.mMutex);
        for (uint32_t thread : recorder.mThreads)
            EXPECT_EQ(thread, Thread::GetCurrentThreadId());
    }
    // Counts tasks, not indices: 10 is one, and what is left of the range, 31 and 32, is the
    // other.
    EXPECT_EQ(system.GetQueuedTaskCount(), 2u);

    recorder.mRelease.Set();
    // The recorder is declared after the system and so destroyed first; no task may still use it
    // by then.
    system.WaitIdle();
    EXPECT_EQ(recorder.Order(), (std::vector<uint64_t>{20, 30, 10, 31, 32}));
}

TEST(ThreadSystemConcurrencyTest, AFullRingRefusesTheTaskAndKeepsEveryQueuedOne)
{
    ThreadSystem system;
    ASSERT_TRUE(system.Init(OneThread()));
    Recorder recorder;
    ASSERT_TRUE(system.AddTask(&Recorder::Hold, &recorder, 0));
    ASSERT_TRUE(recorder.mHolding.Wait());
    for (uint64_t i = 1; i <= ThreadSystem::kMaxQueuedTasks; ++i)
        ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, i));

    LogCapture capture;
    // Takes the assertion that the refusal raises, which would otherwise fail the test through the
    // installed handler.
    test::AssertRecorder asserts;
    EXPECT_FALSE(system.AddTask(&Recorder::Record, &recorder, 1000));
    // The held task has left the queue, so the ring begins at 1, and the tasks behind it have
    // brought the end round to 0.
    EXPECT_TRUE(capture.Contains("Maximum amount of thread task reached: mBegin (1), mEnd(0), Max(128)"));
    EXPECT_TRUE(asserts.Saw("pThreadSystem->mBegin != pThreadSystem->mEnd"));

    recorder.mRelease.Set();
    system.WaitIdle();
    const std::vector<uint64_t> order = recorder.Order();
    ASSERT_EQ(order.size(), ThreadSystem::kMaxQueuedTasks);
    for (uint64_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i + 1);
}

TEST(ThreadSystemConcurrencyTest, ShutdownLetsTheRunningTaskFinishAndDropsTheRest)
{
    ThreadSystem system;
    ASSERT_TRUE(system.Init(OneThread()));
    Recorder recorder;
    ASSERT_TRUE(system.AddTask(&Recorder::Hold, &recorder, 0));
    ASSERT_TRUE(recorder.mHolding.Wait());
    ASSERT_TRUE(system.AddTask(&Recorder::Record, &recorder, 1, 4));

    // The held task is let go once Shutdown has begun. The releaser learns that by offering one
    // more task now and then (AddTask refuses from that moment on); each offer taken before is
    // dropped too. The pauses between offers grow, so the ring's room lasts for seconds.
    constexpr uint64_t kMaxOffers = 100;
    std::atomic<uint64_t> accepted{0};
    std::thread releaser([&] {
        // Pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, so 100 offers last about 4.8 seconds.
        for (uint32_t pauseMs = 1; accepted.load() < kMaxOffers; pauseMs = std::min(pauseMs * 2, 50u))
        {
            if (!system.AddTask(&Recorder::Record, &recorder, 1000 + accepted.load()))
                break;
            accepted.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        // Reached after a refusal or after the last offer, so the held task is released either way
        // and Shutdown can return.
        recorder.mRelease.Set();
    });
    LogCapture capture;
    // Blocks until the held task ends, which is why another thread must release it.
    system.Shutdown();
    releaser.join();
    EXPECT_TRUE(recorder.mHeldTaskFinished.load());
    EXPECT_TRUE(recorder.Order().empty());
    // Four indices from the queued range and one for each accepted offer: 3 offers make 7.
    const std::string dropped = std::to_string(4 + accepted.load());
    EXPECT_TRUE(capture.Contains("shut down with " + dropped + " task indices not started"));
    EXPECT_FALSE(system.IsRunning());
    EXPECT_FALSE(system.AddTask(&Recorder::Record, &recorder, 9));
}

TEST(ThreadSystemConcurrencyTest, ThreadsBearTheSystemName)
{
    ThreadSystemDesc desc;
    desc.mThreadCount = 2;
    desc.mName = "BinkPreloadTaskScheduler";
    ThreadSystem system;
    ASSERT_TRUE(system.Init(desc));
    // The task captures nothing and gets a null user pointer, so the names live in statics.
    static std::mutex sMutex;
    static std::vector<std::string> sNames;
    // Statics keep their contents when the test is repeated in one process.
    sNames.clear();
    for (uint64_t i = 0; i < 8; ++i)
        system.AddTask(
            [](void*, uint64_t) {
                std::lock_guard<std::mutex> lock(sMutex);
                sNames.push_back(Thread::GetCurrentThreadName());
            },
            nullptr, i);
    system.WaitIdle();
    system.Shutdown();
    ASSERT_EQ(sNames.size(), 8u);
    for (const std::string& name : sNames)
        EXPECT_EQ(name, "BinkPreloadTaskScheduler");
}
}  // namespace
}  // namespace vel
