// The frame ring's counters and predicates on one thread, and the recording of clears.
#include "Code/Rendering/RenderCommands.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
class RenderCommandsTest : public testing::Test
{
protected:
    void SetUp() override { RenderCommands::CreateSyncObjects(); }
    void TearDown() override { RenderCommands::Exit(); }

    // Publishes and replays frames until both counters reach `frames`.
    static void Cycle(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            RenderCommands::FinishWrite();
            RenderCommands::FinishRead(false);
        }
    }
};

TEST_F(RenderCommandsTest, EmptyRingCanBeWrittenButNotRead)
{
    EXPECT_TRUE(RenderCommands::CanWrite());
    EXPECT_FALSE(RenderCommands::CanRead());
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());
    EXPECT_FALSE(RenderCommands::WaitCanRead(1));
}

TEST_F(RenderCommandsTest, ThreeRecordedFramesFillTheRing)
{
    for (uint32_t frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(RenderCommands::CanWrite());
        EXPECT_EQ(RenderCommands::GetWriteSlot(), frame);
        RenderCommands::FinishWrite();
        EXPECT_TRUE(RenderCommands::CanRead());
        EXPECT_FALSE(RenderCommands::HasNoPendingFrames());
    }
    EXPECT_FALSE(RenderCommands::CanWrite());
    EXPECT_EQ(RenderCommands::GetWriteSlot(), 0u);
    EXPECT_EQ(RenderCommands::GetReadSlot(), 0u);

    RenderCommands::FinishRead(false);
    EXPECT_TRUE(RenderCommands::CanWrite());
    EXPECT_EQ(RenderCommands::GetReadSlot(), 1u);
    RenderCommands::WaitCanWrite(1);
    EXPECT_TRUE(RenderCommands::WaitCanRead(1));
}

TEST_F(RenderCommandsTest, ExitReadPastWriteLeavesTheRingFree)
{
    // The render thread's last FinishRead passes WRITE by one; compared as unsigned numbers the
    // difference would wrap and the main thread would wait for a slot forever.
    Cycle(4);
    RenderCommands::FinishRead(true);
    EXPECT_EQ(RenderCommands::GetReadCount(), RenderCommands::GetWriteCount() + 1);
    EXPECT_TRUE(RenderCommands::CanWrite());
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());
    EXPECT_FALSE(RenderCommands::CanRead());
    RenderCommands::WaitUntilCanWrite();
}

TEST_F(RenderCommandsTest, ReadingMoreThanWasWrittenIsReported)
{
    test::AssertRecorder recorder;
    RenderCommands::FinishRead(false);
    EXPECT_TRUE(recorder.Saw("duringExit || READ <= WRITE"));
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST_F(RenderCommandsTest, ClearsAreRecordedPerSlotAndReadBackInOrder)
{
    RenderCommands::AddClear(Color(0xFF000000u), true, false, false);
    RenderCommands::AddClear(Color(0xFF00FFFFu), true, true, false);
    RenderCommands::FinishWrite();
    RenderCommands::AddClear(Color(0xFF112233u), false, true, true);

    ASSERT_EQ(RenderCommands::GetReadClearCount(), 2u);
    EXPECT_EQ(RenderCommands::GetReadClear(0)->mColor, Color(0xFF000000u));
    EXPECT_TRUE(RenderCommands::GetReadClear(1)->mClearDepth);
    EXPECT_EQ(RenderCommands::GetReadClear(2), nullptr);
}

TEST_F(RenderCommandsTest, FullClearListReportsAndDrops)
{
    for (uint32_t i = 0; i < RenderCommands::kMaxClears; ++i)
        ASSERT_NE(RenderCommands::AddClear(Color(0xFF000000u), true, false, false), nullptr);
    test::AssertRecorder recorder;
    EXPECT_EQ(RenderCommands::AddClear(Color(0xFF000000u), true, false, false), nullptr);
    EXPECT_TRUE(recorder.Saw("CmdList<RenderCommandClear> ran out of Cmds (max 512)!"));
}
}  // namespace
}  // namespace vel
