// The draw manager's Drawables on a small frame ring: indices taken per frame from 1, the counts a
// frame hands the ring, submissions with and without a depth, and the indices it refuses.
#include "Code/Rendering/DrawManager.h"

#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class DrawManagerDrawablesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        DrawManager::EndFrameRecording();
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
    }

    // Ends the frame's recording and hands it to the reader; answers the frame's drawable count.
    static uint32_t PublishFrame()
    {
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        const uint32_t count = RenderCommands::GetDrawableCount();
        RenderCommands::FinishRead(false);
        return count;
    }

    std::vector<DrawRequest> mRequests;
};

TEST_F(DrawManagerDrawablesTest, IndicesStartAtOneEachFrameAndTheFrameStoresTheCountPlusOne)
{
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t ext = 0;
    DrawManager::AllocDrawable(first);
    DrawManager::AllocDrawable(second);
    DrawManager::AllocDrawableExt(ext);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(ext, 1u);
    EXPECT_EQ(PublishFrame(), 3u);

    DrawManager::AllocDrawable(first);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(PublishFrame(), 2u);
    EXPECT_EQ(PublishFrame(), 1u);
}

TEST_F(DrawManagerDrawablesTest, SubmissionsAppendDrawCommandsAndTheDepthFormSetsTheDepth)
{
    uint32_t plain = 0;
    Drawable* drawable = DrawManager::AllocDrawable(plain);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mDepth = 0.75f;
    uint32_t deep = 0;
    *DrawManager::AllocDrawable(deep) = DrawManager::kDefaultDrawable;

    DrawManager::SubmitDrawable(plain);
    DrawManager::SubmitDrawableWithDepth(deep, 0.25f);

    ASSERT_EQ(mRequests.size(), 2u);
    EXPECT_EQ(mRequests[0].mKind, DrawRequest::Kind::Drawable);
    EXPECT_EQ(mRequests[0].mDrawableIndex, plain);
    EXPECT_EQ(mRequests[0].mDepth, 0.75f);
    EXPECT_EQ(mRequests[1].mDrawableIndex, deep);
    EXPECT_EQ(mRequests[1].mDepth, 0.25f);
    EXPECT_EQ(DrawManager::GetDrawable(deep)->mDepth, 0.25f);

    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    ASSERT_EQ(RenderCommands::GetReadOrderCount(), 2u);
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandDraw>(1)->mDrawableIndex, deep);
    RenderCommands::FinishRead(false);
}

TEST_F(DrawManagerDrawablesTest, RefusedIndicesAreReportedAndRecordNothing)
{
    test::AssertRecorder asserts;
    DrawManager::SubmitDrawable(0);
    EXPECT_TRUE(asserts.Saw("Draw index is 0"));
    DrawManager::SubmitDrawableWithDepth(RenderCommands::GetDrawablesCapacity(), 0.5f);
    EXPECT_TRUE(asserts.Saw("out of range"));
    EXPECT_TRUE(mRequests.empty());

    // Past the slot's extensions: a scratch record, never one of the slot's, and the index says so.
    uint32_t index = 0;
    for (uint32_t i = 1; i < RenderCommands::GetDrawableExtsCapacity(); ++i)
        DrawManager::AllocDrawableExt(index);
    asserts.Clear();
    DrawableExt* scratch = DrawManager::AllocDrawableExt(index);
    EXPECT_TRUE(asserts.Saw("DrawableExt index"));
    EXPECT_FALSE(DrawManager::IsValidDrawableExtIndex(index));
    EXPECT_NE(scratch, nullptr);
    // The frame's count is past the slot too: reported when the frame ends.
    DrawManager::EndFrameRecording();
    EXPECT_TRUE(asserts.Saw("DrawableExt count is over max"));
}

}  // namespace
}  // namespace vel
