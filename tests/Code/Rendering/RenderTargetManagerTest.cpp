// The render-target bookkeeping: one target per type, kept until all are released.
#include "Code/Rendering/RenderTargetManager.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using enum RenderTargetType;

TEST(RenderTargetManagerTest, CreatingAnExistingTypeKeepsTheFirstTarget)
{
    RenderTargetManager targets;
    EXPECT_TRUE(targets.CreateRenderTarget(640, 360, BLOOM_TARGET1, 1, RenderTargetType::NONE));
    EXPECT_FALSE(targets.CreateRenderTarget(1280, 720, BLOOM_TARGET1, 4, RenderTargetType::NONE));
    ASSERT_NE(targets.GetTarget(BLOOM_TARGET1), nullptr);
    EXPECT_EQ(targets.GetTarget(BLOOM_TARGET1)->mWidth, 640u);
    EXPECT_EQ(targets.GetTarget(BLOOM_TARGET1)->mSampleCount, 1u);
    EXPECT_FALSE(targets.CreateRenderTarget(8, 8, MAX_TARGETS, 1, RenderTargetType::NONE));

    targets.ReleaseRenderTargets();
    EXPECT_EQ(targets.GetTarget(BLOOM_TARGET1), nullptr);
    EXPECT_EQ(targets.GetTargetCount(), 0u);
    EXPECT_TRUE(targets.CreateRenderTarget(1280, 720, BLOOM_TARGET1, 4, RenderTargetType::NONE));
}

TEST(RenderTargetManagerTest, AResolvePartnerMustExistBeforeItsTarget)
{
    RenderTargetManager targets;
    targets.CreateRenderTarget(64, 64, RENDER_3D, 4, RENDER_3D_MSAA);
    targets.CreateRenderTarget(64, 64, RENDER_3D_MSAA, 1, RenderTargetType::NONE);
    targets.CreateRenderTarget(64, 64, RENDER_3D_2, 4, RENDER_3D_MSAA);
    EXPECT_EQ(targets.GetTarget(RENDER_3D)->mResolveType, RenderTargetType::NONE);
    EXPECT_EQ(targets.GetTarget(RENDER_3D_2)->mResolveType, RENDER_3D_MSAA);
}

TEST(RenderTargetManagerTest, LocksReportMisuseAndClearOnRelease)
{
    RenderTargetManager targets;
    targets.CreateRenderTarget(64, 64, FULLSCREEN_TARGET1, 1, RenderTargetType::NONE);
    targets.AcquireRenderTarget(FULLSCREEN_TARGET1);
    EXPECT_TRUE(targets.IsLocked(FULLSCREEN_TARGET1));
    {
        test::AssertRecorder recorder;
        targets.AcquireRenderTarget(FULLSCREEN_TARGET1);
        targets.AcquireRenderTarget(FULLSCREEN_TARGET2);
        targets.ReleaseRenderTarget(MAX_TARGETS);
        EXPECT_TRUE(recorder.Saw("!mRenderLocks[id]"));
        EXPECT_TRUE(recorder.Saw("mRenderTargets[id].IsValid()"));
        EXPECT_TRUE(recorder.Saw("id >= 0 && id < RenderTargetType::MAX_TARGETS"));
    }
    targets.ReleaseRenderTarget(FULLSCREEN_TARGET1);
    EXPECT_FALSE(targets.IsLocked(FULLSCREEN_TARGET1));
    targets.AcquireRenderTarget(FULLSCREEN_TARGET1);
    targets.ReleaseRenderTargets();
    EXPECT_FALSE(targets.IsLocked(FULLSCREEN_TARGET1));
}
}  // namespace
}  // namespace vel
