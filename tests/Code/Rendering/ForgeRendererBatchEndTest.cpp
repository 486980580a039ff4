// Closing a batch without GPU work: the early exits of End, the batch append, the Cantor pairing of
// descriptor keys and the screen-space uniform.
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Checks how batches open, grow and close by setting the global batch state directly and calling
// the renderer's static functions, with no device started. The fixture copies that state before a
// test and puts it back afterwards, while the last 2D effect simply returns to Default.
class ForgeRendererBatchEndTest : public testing::Test
{
protected:
    void SetUp() override { mSaved = gBatchState; }
    void TearDown() override
    {
        gBatchState = mSaved;
        gLast2DEffect = static_cast<uint8_t>(ShaderEffectType::Default);
    }

    BatchState mSaved;
};

TEST_F(ForgeRendererBatchEndTest, EndWithoutAnOpenBatchReportsAndChangesNothing)
{
    // Max stands for no open batch: End reports the mismatch and returns before it reaches the
    // scissor flag.
    gBatchState.mEffect = ShaderEffectType::Max;
    gBatchState.mScissorEnabled = true;
    test::AssertRecorder recorder;
    ForgeRenderer::CmdRecord_End();
    EXPECT_TRUE(recorder.Saw("Mismatched begin and end calls."));
    EXPECT_TRUE(gBatchState.mScissorEnabled);
}

TEST_F(ForgeRendererBatchEndTest, EndWithoutMeshesOrWithoutTargetOnlyEmptiesTheBatch)
{
    RenderMesh mesh;
    gBatchState.mEffect = ShaderEffectType::Blit2D;
    gBatchState.mScissorEnabled = true;
    gBatchState.mBatchKind = 1;
    // One recorder spans both halves, so the zero count at the end covers both calls of End.
    test::AssertRecorder recorder;
    ForgeRenderer::CmdRecord_End();
    EXPECT_FALSE(gBatchState.mScissorEnabled);
    EXPECT_EQ(gBatchState.mBatchKind, 0);

    // Meshes without a colour target are dropped silently; the scissor stays as it was.
    gBatchState.mScissorEnabled = true;
    gBatchState.mColorTarget = nullptr;
    ForgeRenderer::AddToBatch(&mesh, false);
    ForgeRenderer::CmdRecord_End();
    EXPECT_EQ(gBatchState.mMeshCount, 0u);
    EXPECT_TRUE(gBatchState.mScissorEnabled);
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_EQ(gBatchState.mEffect, ShaderEffectType::Blit2D) << "the batch's state carries on";
}

TEST_F(ForgeRendererBatchEndTest, AppendingGrowsTheMeshListAndAKindChangeSwitchesToTheLast2DEffect)
{
    RenderMesh mesh;
    gBatchState.mEffect = ShaderEffectType::Blit2D;
    gBatchState.mColorTarget = nullptr;
    // Two slots for five meshes force the list to grow. The count says how many slots are in use,
    // so the vector itself may be larger.
    gBatchState.mMeshes.assign(2, nullptr);
    for (int i = 0; i < 5; ++i)
        ForgeRenderer::AddToBatch(&mesh, false);
    EXPECT_EQ(gBatchState.mMeshCount, 5u);
    EXPECT_GE(gBatchState.mMeshes.size(), 5u);

    // The five meshes waiting are of kind 0, so one of kind 1 closes their batch first. With no
    // colour target they are dropped, and the count restarts at 1.
    gLast2DEffect = static_cast<uint8_t>(ShaderEffectType::DistanceFieldText);
    ForgeRenderer::AddToBatch(&mesh, true);
    EXPECT_EQ(gBatchState.mEffect, ShaderEffectType::DistanceFieldText);
    EXPECT_EQ(gBatchState.mBatchKind, 1);
    EXPECT_EQ(gBatchState.mMeshCount, 1u) << "the batch of the other kind was closed first";
}

TEST_F(ForgeRendererBatchEndTest, BlendStateTenKeepsTheCurrentBlendState)
{
    ForgeRenderer::SetBlendState(ForgeCommonBlendState::Additive);
    ForgeRenderer::SetBlendState(kCurrentBlendState);
    EXPECT_EQ(ForgeRenderer::GetBlendState(), ForgeCommonBlendState::Additive);
}

TEST(ForgeRendererBatchKeysTest, CantorPairingWrapsIn64Bits)
{
    EXPECT_EQ(cantorPair(0, 0), 0u);
    EXPECT_EQ(cantorPair(1, 0), 1u);
    EXPECT_EQ(cantorPair(0, 1), 2u);
    // The sum is 7, so the key is 4 + 28 = 32.
    EXPECT_EQ(cantorPair(3, 4), 4u + 7u * 8u / 2u);
    const uint64_t big = 0xFFFFFFFFFFFFFFF0ull;
    const uint64_t sum = big + 5u;  // wraps
    // The sum ends in hex digit 5 and is odd, so sum + 1 is the factor halved. Halving the even
    // factor before multiplying keeps the division exact although the product wraps.
    EXPECT_EQ(cantorPair(big, 5), 5u + (sum % 2 == 0 ? (sum / 2) * (sum + 1) : sum * ((sum + 1) / 2)));
}

TEST_F(ForgeRendererBatchEndTest, ProjScaleShiftOfAnIdentityTransformAtFullHd)
{
    gBatchState.mViewport = BatchRect{0, 0, 1920, 1080};
    gBatchState.mTransform = Matrix4::Identity();
    gBatchState.mZoom = 1.0f;
    gBatchState.mCameraPosition = Vector2(0.0f, 0.0f);
    float values[8];
    fillProjScaleShift(values);
    // Both halves share the scale 2 / size, with y negated. The first has a zero shift, the second
    // half the viewport: 1920 / 2 = 960 and 1080 / 2 = 540.
    const float expected[8] = {2.0f / 1920, -2.0f / 1080, -0.0f, -0.0f, 2.0f / 1920, -2.0f / 1080, -960.0f, -540.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
}

}  // namespace
}  // namespace vel
