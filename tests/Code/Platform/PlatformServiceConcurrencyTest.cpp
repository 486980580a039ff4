// The platform service's schedulers and job system: thread counts, no work item ever dropped (a
// full task ring, a clean-up with items still queued), and synchronous work once stopped.
#include "Code/Platform/PlatformService.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Thread.h"
#include "Support/AssertRecorder.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace vel
{
namespace
{
TEST(PlatformServiceTest, JobWorkersFollowTheOptionAndTheProcessors)
{
    struct Case
    {
        int32_t mOption;
        uint32_t mProcessors;
        uint32_t mWorkers;
    };
    // The result is the smaller of the option and one less than the processors: option 6 on 4
    // processors gives 3, on 8 gives 6. With 0 processors the unsigned subtraction must not wrap
    // round, so the result is 0.
    const Case cases[] = {{6, 4, 3}, {6, 8, 6}, {6, 2, 1}, {12, 32, 12}, {6, 1, 0}, {6, 0, 0}, {2, 16, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(PlatformService::GetJobWorkerCount(c.mOption, c.mProcessors), c.mWorkers)
            << c.mOption << " " << c.mProcessors;
}

TEST(PlatformServiceTest, UserDataPathIsTheSaveRootAndAnUnboundOneIsReported)
{
    // Directory bindings are shared by the whole process, so the old one is kept and put back at
    // the end.
    std::string previous = FileSystem::GetResourceDirectory(kUserDataResourceDirectory);
    FileSystem::SetResourceDirectory(kUserDataResourceDirectory, "/saves/Orvane II");
    EXPECT_EQ(PlatformService::GetUserDataPath(), "/saves/Orvane II");

    // An unbound folder still returns an empty path, after one assert and one log line.
    FileSystem::SetResourceDirectory(kUserDataResourceDirectory, "");
    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(PlatformService::GetUserDataPath(), "");
    EXPECT_TRUE(capture.Contains("Resource directory 26 has no folder"));
    EXPECT_EQ(recorder.Count(), 1u);
    FileSystem::SetResourceDirectory(kUserDataResourceDirectory, previous);
}

class PlatformServiceConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The capture has to be in place before Initialize to catch its lines. It ends with SetUp,
        // so they are copied to a member.
        LogCapture capture;
        PlatformService::Initialize();
        mLines = capture.Lines();
    }
    void TearDown() override { PlatformService::CleanUp(); }

    std::vector<std::string> mLines;
};

TEST_F(PlatformServiceConcurrencyTest, StartsTheSchedulersAndTheJobSystem)
{
    uint32_t processors = GetProcessorCount();
    std::string expected = "Processor Count : " + std::to_string(processors);
    bool logged = false;
    for (const std::string& line : mLines)
        logged = logged || line.find(expected) != std::string::npos;
    EXPECT_TRUE(logged);

    // The load and preload schedulers get one thread on machines with up to two processors,
    // otherwise two.
    uint32_t pool = processors <= 2 ? 1 : 2;
    EXPECT_EQ(RenderTaskScheduler.GetThreadCount(), 1u);
    EXPECT_EQ(LoadTaskScheduler.GetThreadCount(), pool);
    EXPECT_EQ(BinkPreloadTaskScheduler.GetThreadCount(), pool);
    uint32_t workers = PlatformService::GetJobWorkerCount(ConfigOptions::MaxWorkerThreads, processors);
    EXPECT_EQ(JobSystem::GetWorkerThreadCount(), workers);
    // This count is always two above the number of worker threads, even where no worker is
    // started.
    EXPECT_EQ(JobSystem::GetWorkerCount(), workers + 2);
}

TEST_F(PlatformServiceConcurrencyTest, FullTaskRingRunsEveryItem)
{
    // Far more items than the ring holds, submitted faster than two threads run them. A full ring
    // is reported, and the item then runs on the submitting thread.
    test::AssertRecorder recorder;
    constexpr int kItems = 1000;
    std::atomic<int> ran{0};
    for (int i = 0; i < kItems; ++i)
        LoadTaskScheduler.Submit([&ran] {
            // The pause keeps the two threads behind the submitting loop, so that the ring can
            // fill.
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            ++ran;
        });
    // The items refer to the local counter, so they must all have run before it is read or goes
    // out of scope.
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(ran.load(), kItems);
    // Whether the ring fills depends on timing, so no record is demanded. If there are some, each
    // must be the full-ring report.
    for (const test::AssertRecord& record : recorder.Records())
        EXPECT_EQ(record.mExpression, "pThreadSystem->mBegin != pThreadSystem->mEnd");
}

TEST_F(PlatformServiceConcurrencyTest, CleanUpFinishesQueuedItemsAndThenRunsWorkInline)
{
    constexpr int kItems = 100;
    std::atomic<int> ran{0};
    for (int i = 0; i < kItems; ++i)
        LoadTaskScheduler.Submit([&ran] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++ran;
        });
    // There is no WaitIdle first: many 1 ms items are still queued, and CleanUp itself has to run
    // them before it returns.
    PlatformService::CleanUp();
    EXPECT_EQ(ran.load(), kItems);

    uint32_t caller = Thread::GetCurrentThreadId();
    uint32_t ranOn = 0;
    // With the threads gone, Submit runs the item before it returns, on the caller's thread, and
    // gives handle 0. A plain variable is therefore enough for ranOn.
    uint32_t handle = LoadTaskScheduler.Submit([&ranOn] { ranOn = Thread::GetCurrentThreadId(); });
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(ranOn, caller);
    // TearDown cleans up once more, so the service is started again for it.
    PlatformService::Initialize();
}
}  // namespace
}  // namespace vel
