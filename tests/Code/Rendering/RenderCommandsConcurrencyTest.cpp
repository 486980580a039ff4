// The frame hand-off between a recording thread and a render thread: thousands of frames with a
// slow and a fast side each way round, frames replayed in order and never overwritten while
// pending, no wake-up lost, the render thread's exit releasing a waiting main thread, and real
// frames recorded against a stalled render thread.
#include "Code/Rendering/RenderCommands.h"

#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Platform/Os/Clock.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"
#include "Support/TestEvent.h"
#include "Support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace vel
{
namespace
{
struct Pace
{
    const char* mName;
    uint32_t mRecordMaxUs;  // the recording side's work per frame is 0 .. this
    uint32_t mRenderMaxUs;  // the render side's
    bool mRecordingMustWait;  // the ring fills up, so the recording side waits for a free slot
    bool mRenderMustWait;     // the ring runs empty, so the render side waits for a frame
};

void Work(std::mt19937& random, uint32_t maxUs)
{
    if (maxUs == 0)
        return;
    uint32_t us = random() % (maxUs + 1);
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}

class RenderCommandsConcurrencyTest : public testing::Test
{
protected:
    static constexpr int kFrames = 3000;
    static constexpr uint32_t kDrainBoundMs = 10000;

    void SetUp() override { RenderCommands::CreateSyncObjects(); }
    void TearDown() override { RenderCommands::Exit(); }

    // The recording side as the main loop runs it: wait for a slot, record, publish. The render
    // side as the render thread runs it: wait in 8 ms slices, replay, free the slot.
    void HandOff(const Pace& pace)
    {
        int slotFrame[RenderCommands::kFrameSlots] = {-1, -1, -1};
        std::atomic<int> replayed{0};
        std::atomic<int> outOfOrder{0};
        std::atomic<int> overrun{0};
        std::atomic<int> renderFoundEmpty{0};
        int recordingFoundFull = 0;

        std::thread render([&] {
            std::mt19937 random(7);
            for (int expected = 0; expected < kFrames; ++expected)
            {
                if (!RenderCommands::CanRead())
                    ++renderFoundEmpty;
                while (!RenderCommands::WaitCanRead(8))
                {
                }
                if (slotFrame[RenderCommands::GetReadSlot()] != expected)
                    ++outOfOrder;
                Work(random, pace.mRenderMaxUs);
                RenderCommands::FinishRead(false);
                ++replayed;
            }
            RenderCommands::FinishRead(true);
        });

        std::mt19937 random(11);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            if (!RenderCommands::CanWrite())
            {
                ++recordingFoundFull;
                RenderCommands::WaitUntilCanWrite();
            }
            if (RenderCommands::GetWriteCount() - RenderCommands::GetReadCount() >= 3)
                ++overrun;
            Work(random, pace.mRecordMaxUs);
            slotFrame[RenderCommands::GetWriteSlot()] = frame;
            RenderCommands::FinishWrite();
        }
        // What the shut-down does: wait until the render thread has replayed everything.
        EXPECT_TRUE(RenderCommands::WaitUntilDrained(kDrainBoundMs));
        render.join();

        EXPECT_EQ(replayed.load(), kFrames);
        EXPECT_EQ(outOfOrder.load(), 0);
        EXPECT_EQ(overrun.load(), 0);
        EXPECT_EQ(RenderCommands::GetReadCount(), kFrames + 1);
        EXPECT_TRUE(RenderCommands::CanWrite());
        if (pace.mRecordingMustWait)
        {
            EXPECT_GT(recordingFoundFull, 0);
        }
        if (pace.mRenderMustWait)
        {
            EXPECT_GT(renderFoundEmpty.load(), 0);
        }
    }
};

TEST_F(RenderCommandsConcurrencyTest, ThousandsOfFramesWithSlowAndFastSides)
{
    const Pace paces[] = {
        {"slow render, fast recording", 0, 300, true, false},
        {"fast render, slow recording", 300, 0, false, true},
        {"both fast", 0, 0, false, false},
        {"both uneven", 150, 150, false, false},
    };
    for (const Pace& pace : paces)
    {
        SCOPED_TRACE(pace.mName);
        RenderCommands::CreateSyncObjects();
        HandOff(pace);
    }
}

TEST_F(RenderCommandsConcurrencyTest, PublishedFrameWakesAWaitingRenderThreadAtOnce)
{
    // A long time-out: a wake-up lost between the render thread's test and its sleep would show
    // as a wait of the whole time-out.
    for (int round = 0; round < 100; ++round)
    {
        RenderCommands::CreateSyncObjects();
        std::atomic<bool> waiting{false};
        std::atomic<uint64_t> waitedUs{0};
        std::atomic<bool> sawFrame{false};
        std::thread render([&] {
            uint64_t start = Clock::GetTimeUs();
            waiting = true;
            sawFrame = RenderCommands::WaitCanRead(2000);
            waitedUs = Clock::GetTimeUs() - start;
        });
        ASSERT_TRUE(test::WaitFor([&] { return waiting.load(); }));
        if (round % 2 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(round * 10));
        RenderCommands::FinishWrite();
        render.join();
        EXPECT_TRUE(sawFrame.load());
        EXPECT_LT(waitedUs.load(), 1000000u) << "round " << round;
    }
}

TEST_F(RenderCommandsConcurrencyTest, RenderThreadExitReleasesAMainThreadWaitingForASlot)
{
    for (int i = 0; i < 3; ++i)
        RenderCommands::FinishWrite();
    std::atomic<bool> released{false};
    std::thread main([&] {
        RenderCommands::WaitUntilCanWrite();
        released = true;
    });
    EXPECT_FALSE(test::WaitFor([&] { return released.load(); }, test::kStaysFalseBound));
    // The render thread ends without replaying: its exit read alone frees a slot.
    RenderCommands::FinishRead(true);
    main.join();
    EXPECT_TRUE(released.load());
}
TEST_F(RenderCommandsConcurrencyTest, DrainWaitEndsWithTheLastReplayedFrameOrWhenItsTimeRunsOut)
{
    for (int i = 0; i < 3; ++i)
        RenderCommands::FinishWrite();
    // Nothing replays: the wait takes its whole time.
    const uint64_t start = Clock::GetTimeUs();
    EXPECT_FALSE(RenderCommands::WaitUntilDrained(30));
    EXPECT_GE(Clock::GetTimeUs() - start, 29000u);

    // The render side replays the three frames after the wait began.
    std::thread render([] {
        for (int frame = 0; frame < 3; ++frame)
        {
            while (!RenderCommands::WaitCanRead(8))
            {
            }
            RenderCommands::FinishRead(false);
        }
    });
    EXPECT_TRUE(RenderCommands::WaitUntilDrained(kDrainBoundMs));
    EXPECT_EQ(RenderCommands::GetReadCount(), 3);
    render.join();

    // A wait without a limit is released by the render thread's exit read as well.
    RenderCommands::FinishWrite();
    std::thread exiting([] { RenderCommands::FinishRead(true); });
    EXPECT_TRUE(RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever));
    exiting.join();
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());
}

TEST_F(RenderCommandsConcurrencyTest, AfterTheRenderThreadsExitNoWaitHangsOnFramesNeverReplayed)
{
    // The render thread ends with three frames still published: its exit read frees one.
    for (int i = 0; i < 3; ++i)
        RenderCommands::FinishWrite();
    EXPECT_FALSE(RenderCommands::HasReaderExited());
    std::thread exiting([] { RenderCommands::FinishRead(true); });
    // Without a limit this wait would never end if it waited for the frames left.
    EXPECT_FALSE(RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever));
    exiting.join();
    EXPECT_TRUE(RenderCommands::HasReaderExited());
    EXPECT_FALSE(RenderCommands::HasNoPendingFrames());
    EXPECT_FALSE(RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever));

    // A new start has a reader again.
    RenderCommands::CreateSyncObjects();
    EXPECT_FALSE(RenderCommands::HasReaderExited());
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());
}

TEST_F(RenderCommandsConcurrencyTest, RecordingBlocksOnAFullRingAndResumesAsFramesAreRead)
{
    RenderCommands::Initialize(test::SmallRingCapacities());
    constexpr int kFrames = 7;
    constexpr uint32_t kDraws = 3;
    std::atomic<int> recorded{0};
    std::atomic<int> badFrames{0};
    test::TestEvent renderMayRead;

    // The render thread is stalled until the test lets it read; then it checks and replays each
    // frame as the replay would.
    std::thread render([&] {
        if (!renderMayRead.Wait())
            return;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            while (!RenderCommands::WaitCanRead(8))
            {
            }
            bool good = RenderCommands::GetReadOrderCount() == kDraws + 2 &&
                        GetOrderKind(RenderCommands::GetReadOrder(0)) == RenderCommandKind::Begin &&
                        GetOrderKind(RenderCommands::GetReadOrder(kDraws + 1)) == RenderCommandKind::End &&
                        RenderCommands::GetDrawableCount() == kDraws + 1;
            for (uint32_t i = 1; good && i <= kDraws; ++i)
            {
                const uint32_t entry = RenderCommands::GetReadOrder(i);
                const RenderCommandDraw* draw = RenderCommands::GetReadCommand<RenderCommandDraw>(GetOrderIndex(entry));
                good = GetOrderKind(entry) == RenderCommandKind::Draw && draw != nullptr &&
                       RenderCommands::GetReadDrawable(draw->mDrawableIndex)->mDepth == static_cast<float>(frame);
            }
            if (!good)
                ++badFrames;
            {
                // The draws name no texture: their mesh builds report it and skip them.
                test::AssertRecorder textureless;
                RenderCommands::Run();
            }
            RenderCommands::FinishRead(false);
        }
    });

    // The main thread: wait for a slot, record a batch of draws, publish.
    std::thread main([&] {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            RenderCommands::WaitUntilCanWrite();
            RenderCommands::AddBegin(0, 0, 0, 0, RenderParams(), Matrix4::Identity());
            for (uint32_t index = 1; index <= kDraws; ++index)
            {
                Drawable* drawable = RenderCommands::GetDrawable(index);
                *drawable = Drawable();
                drawable->mDepth = static_cast<float>(frame);
                RenderCommands::AddDraw(index);
            }
            RenderCommands::AddEnd();
            RenderCommands::SetDrawableCount(kDraws + 1);
            RenderCommands::FinishWrite();
            ++recorded;
        }
    });

    ASSERT_TRUE(test::WaitFor([&] { return recorded.load() == 3; }));
    EXPECT_FALSE(test::WaitFor([&] { return recorded.load() > 3; }, test::kStaysFalseBound))
        << "a fourth frame must wait for a free slot";
    renderMayRead.Set();
    main.join();
    render.join();
    EXPECT_EQ(recorded.load(), kFrames);
    EXPECT_EQ(badFrames.load(), 0);
    EXPECT_EQ(RenderCommands::GetReadCount(), kFrames);
}
}  // namespace
}  // namespace vel
