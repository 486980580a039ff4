// The render-target bookkeeping: one target per type, kept until all are released.
#include "Code/Rendering/RenderTargetManager.h"

#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using enum RenderTargetType;

// Each type has one slot, and a second creation for a filled slot is refused without touching it.
// The second request differs in both size and sample count, so the checks for 640 and 1 can tell a
// kept target from a replaced one.
TEST(RenderTargetManagerTest, CreatingAnExistingTypeKeepsTheFirstTarget)
{
    RenderTargetManager targets;
    EXPECT_TRUE(targets.CreateRenderTarget(640, 360, BLOOM_TARGET1, 1, RenderTargetType::NONE));
    EXPECT_FALSE(targets.CreateRenderTarget(1280, 720, BLOOM_TARGET1, 4, RenderTargetType::NONE));
    ASSERT_NE(targets.GetTarget(BLOOM_TARGET1), nullptr);
    EXPECT_EQ(targets.GetTarget(BLOOM_TARGET1)->mWidth, 640u);
    EXPECT_EQ(targets.GetTarget(BLOOM_TARGET1)->mSampleCount, 1u);
    // MAX_TARGETS is the bound of the type range, not a slot of its own, so creation refuses it.
    EXPECT_FALSE(targets.CreateRenderTarget(8, 8, MAX_TARGETS, 1, RenderTargetType::NONE));

    targets.ReleaseRenderTargets();
    EXPECT_EQ(targets.GetTarget(BLOOM_TARGET1), nullptr);
    EXPECT_EQ(targets.GetTargetCount(), 0u);
    // The same request was refused above. It succeeds now because the release emptied the slot.
    EXPECT_TRUE(targets.CreateRenderTarget(1280, 720, BLOOM_TARGET1, 4, RenderTargetType::NONE));
}

// A resolve partner is looked up once, when the multisampled target is created. One that is not
// there yet is dropped to NONE, and creating it later does not repair the earlier target.
TEST(RenderTargetManagerTest, AResolvePartnerMustExistBeforeItsTarget)
{
    RenderTargetManager targets;
    targets.CreateRenderTarget(64, 64, RENDER_3D, 4, RENDER_3D_MSAA);
    targets.CreateRenderTarget(64, 64, RENDER_3D_MSAA, 1, RenderTargetType::NONE);
    // The request is the same as RENDER_3D's; only the order differs, since RENDER_3D_MSAA exists
    // by now.
    targets.CreateRenderTarget(64, 64, RENDER_3D_2, 4, RENDER_3D_MSAA);
    EXPECT_EQ(targets.GetTarget(RENDER_3D)->mResolveType, RenderTargetType::NONE);
    EXPECT_EQ(targets.GetTarget(RENDER_3D_2)->mResolveType, RENDER_3D_MSAA);
}

// Both release calls wait for frames still in the command ring. The test runs one with the ring
// drained and one with a frame left pending.
TEST(RenderTargetManagerTest, ReleasingWaitsForTheRenderThreadsFramesAndDropsTheDefaultTargets)
{
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    // Only the address of this target is used; nothing is drawn into it.
    RenderTarget2D standIn;
    RenderTargetManager targets;
    targets.CreateRenderTarget(64, 64, HALFSCREEN_2, 1, RenderTargetType::NONE);
    {
        test::AssertRecorder recorder;
        // All three defaults start out non-null, so the null checks below can pass only if the
        // release cleared them.
        RenderCommands::SetDefaultTargets(&standIn, &standIn, &standIn);
        targets.ReleaseRenderTargets();
        EXPECT_EQ(recorder.Count(), 0u) << "a drained ring has nothing to wait for";
        EXPECT_EQ(RenderCommands::GetDefaultColorTarget(), nullptr);
        EXPECT_EQ(RenderCommands::GetDefaultDepthSource(), nullptr);
        EXPECT_EQ(RenderCommands::GetDefaultDepthTarget(), nullptr);
    }
    // A frame no render thread replays: the wait runs out and says so.
    RenderCommands::FinishWrite();
    {
        LogCapture log;
        // No preprocess target was created here, yet the wait still runs: it depends on the
        // pending frame and not on there being something to release.
        targets.ReleasePreprocessTargets();
        EXPECT_TRUE(log.Contains("render targets released while in use"));
    }
    // Takes the frame from FinishWrite off the ring, so that none is pending at Exit.
    RenderCommands::FinishRead(false);
    RenderCommands::Exit();
}

// A lock is a flag for each type, set by acquiring and cleared by releasing that type or all
// targets. Misuse is reported through assertions, which the recorder collects by their expression
// text.
TEST(RenderTargetManagerTest, LocksReportMisuseAndClearOnRelease)
{
    RenderTargetManager targets;
    targets.CreateRenderTarget(64, 64, FULLSCREEN_TARGET1, 1, RenderTargetType::NONE);
    targets.AcquireRenderTarget(FULLSCREEN_TARGET1);
    EXPECT_TRUE(targets.IsLocked(FULLSCREEN_TARGET1));
    {
        test::AssertRecorder recorder;
        // Three calls, each breaking one precondition: the type is already locked, its target was
        // never created, and the id lies outside the range.
        targets.AcquireRenderTarget(FULLSCREEN_TARGET1);
        targets.AcquireRenderTarget(FULLSCREEN_TARGET2);
        targets.ReleaseRenderTarget(MAX_TARGETS);
        EXPECT_TRUE(recorder.Saw("!mRenderLocks[id]"));
        EXPECT_TRUE(recorder.Saw("mRenderTargets[id].IsValid()"));
        EXPECT_TRUE(recorder.Saw("id >= 0 && id < RenderTargetType::MAX_TARGETS"));
    }
    targets.ReleaseRenderTarget(FULLSCREEN_TARGET1);
    EXPECT_FALSE(targets.IsLocked(FULLSCREEN_TARGET1));
    // Locks the target once more so that the release of all targets meets a held lock and has to
    // clear it.
    targets.AcquireRenderTarget(FULLSCREEN_TARGET1);
    targets.ReleaseRenderTargets();
    EXPECT_FALSE(targets.IsLocked(FULLSCREEN_TARGET1));
}
// With a loaded renderer every type's target is a GPU render target behind a handle named by its type.
class RenderTargetManagerGpuTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRenderer.Start()); }
    // The targets are GPU objects here, so both groups are released while the renderer is still
    // running; Stop comes last.
    void TearDown() override
    {
        mTargets.ReleaseRenderTargets();
        mTargets.ReleasePreprocessTargets();
        mRenderer.RunFrame();
        mRenderer.Stop();
    }

    test::HeadlessRenderer mRenderer;
    RenderTargetManager mTargets;
};

// Follows one target through creation, lookup by type and by handle, locking and release, and
// checks that its handle slot goes back to the pool.
TEST_F(RenderTargetManagerGpuTest, TargetsAreHandlesNamedByTheirTypeAndGoOnRelease)
{
    ASSERT_TRUE(mTargets.CreateRenderTarget(32, 16, BLOOM_TARGET1, 1, RenderTargetType::NONE));
    EXPECT_FALSE(mTargets.CreateRenderTarget(64, 64, BLOOM_TARGET1, 1, RenderTargetType::NONE));
    RenderTarget2D* target = mTargets.GetRenderTarget(BLOOM_TARGET1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->mWidth, 32u);
    EXPECT_EQ(target->GetRenderTargetType(), BLOOM_TARGET1);
    const TextureHandle handle = mTargets.GetHandle(target);
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(handle.GetTexture(), target);
    EXPECT_EQ(TextureHandleManager::Get(handle)->mName, HashGuid("BLOOM_TARGET1"));

    // Starts as null, so the comparison below shows that the call filled it in.
    RenderTarget2D* acquired = nullptr;
    mTargets.AcquireRenderTarget(acquired, BLOOM_TARGET1);
    EXPECT_EQ(acquired, target);
    EXPECT_TRUE(mTargets.IsLocked(BLOOM_TARGET1));

    // Comparing the pool's count before and after shows that exactly one handle was given back,
    // whatever else the renderer holds.
    const int32_t usedBefore = TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D);
    mTargets.ReleaseRenderTargets();
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D), usedBefore - 1);
    EXPECT_FALSE(mTargets.IsLocked(BLOOM_TARGET1));
    EXPECT_EQ(mTargets.GetRenderTarget(BLOOM_TARGET1), nullptr);
    test::AssertRecorder recorder;
    // This target carries a type whose slot is empty after the release. GetHandle therefore has no
    // entry to match it with, asserts and returns an invalid handle.
    RenderTarget2D stale;
    stale.mRenderTargetType = BLOOM_TARGET1;
    EXPECT_FALSE(mTargets.GetHandle(&stale).IsValid());
    EXPECT_TRUE(recorder.Saw("tex"));
}

// The partner is created first, as the lookup needs it. The multisampled target then holds a
// pointer to the partner's own GPU target, not a copy.
TEST_F(RenderTargetManagerGpuTest, AMultisampledTargetResolvesIntoItsPartner)
{
    mTargets.CreateRenderTarget(16, 16, RENDER_3D_MSAA, 1, RenderTargetType::NONE);
    mTargets.CreateRenderTarget(16, 16, RENDER_3D, 4, RENDER_3D_MSAA);
    ASSERT_NE(mTargets.GetRenderTarget(RENDER_3D), nullptr);
    EXPECT_TRUE(mTargets.GetRenderTarget(RENDER_3D)->mMultisampled);
    EXPECT_EQ(mTargets.GetRenderTarget(RENDER_3D)->mResolveTarget, mTargets.GetRenderTarget(RENDER_3D_MSAA));
}

// PREPROCESS is the exception to one target per type: each creation takes the next of 64 places,
// which are reached by index instead of by type.
TEST_F(RenderTargetManagerGpuTest, PreprocessTargetsStopAtSixtyFourAndHaveNoTypeHandle)
{
    for (uint32_t i = 0; i < RenderTargetManager::s_PreprocessTargetCount; ++i)
        ASSERT_TRUE(mTargets.CreateRenderTarget(4, 4, PREPROCESS, 1, RenderTargetType::NONE)) << i;
    EXPECT_TRUE(mTargets.GetPreprocessHandle(63).IsValid());
    // Counted with all 64 places filled. The refused creation must leave this number as it is, and
    // the final release must lower it by 64.
    const int32_t used = TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D);
    {
        test::AssertRecorder recorder;
        EXPECT_FALSE(mTargets.CreateRenderTarget(4, 4, PREPROCESS, 1, RenderTargetType::NONE));
        EXPECT_TRUE(recorder.Saw("Ran out of preprocess targets!"));
        EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D), used);
        // All preprocess targets share one type, so the type cannot tell which handle is meant.
        // GetHandle refuses even this live target, and GetPreprocessHandle is the way to reach it.
        auto* target = static_cast<RenderTarget2D*>(mTargets.GetPreprocessHandle(0).GetTexture());
        EXPECT_FALSE(mTargets.GetHandle(target).IsValid());
        EXPECT_TRUE(recorder.Saw("GetHandle() does not support preprocessed target type"));
        // The valid indices are 0 to 63, so 64 is the first one outside.
        EXPECT_FALSE(mTargets.GetPreprocessHandle(64).IsValid());
        EXPECT_TRUE(recorder.Saw("index >= 0 && index < s_PreprocessTargetCount"));
    }
    mTargets.ReleasePreprocessTargets();
    EXPECT_EQ(mTargets.GetPreprocessTargetCount(), 0u);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D), used - 64);
}
}  // namespace
}  // namespace vel
