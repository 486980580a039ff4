// Values stored for the current effect's variables and where they land in their blocks, the
// per-batch queues with their reset, texture binding by name, and the batch-state setters with
// the camera matrices.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Span.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

// Searches the variables of the effect's resources in order, first match wins, and returns the
// live entry in gShaderEffects, so later stores show through the reference.
EffectVariable& VariableOf(ShaderEffectType type, const char* name)
{
    for (ShaderResourceElement& element : gShaderEffects[static_cast<size_t>(type)].mResources)
    {
        for (EffectVariable& variable : element.mVariables)
        {
            if (variable.mName.Equals(name))
                return variable;
        }
    }
    // gtest's ASSERT macros need a void function, so a miss is recorded as a non-fatal failure and
    // the caller gets an empty shared entry to go on with.
    static EffectVariable sNone;
    ADD_FAILURE() << name << " is not a variable of the effect";
    return sNone;
}

// The count is in floats and is not checked against the block, so callers keep it within mDataSize
// / 4.
std::vector<float> FloatsOf(const uint8_t* block, uint32_t count)
{
    const float* values = reinterpret_cast<const float*>(block);
    return std::vector<float>(values, values + count);
}

// Element [column][row] is first + column * 4 + row, so Numbered(100) holds 100 to 115, and
// starting values 16 apart give matrices with no value in common.
Matrix4 Numbered(float first)
{
    Matrix4 m;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
            m.mColumns[column][row] = first + static_cast<float>(column * 4 + row);
    }
    return m;
}

class ForgeRendererResourceDataTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRenderer.Start()); }
    void TearDown() override
    {
        // The batch state is a global that outlives the test, and tests leave such things as the
        // Max effect or a camera transform in it, which the next test must not inherit.
        gBatchState = BatchState();
        mRenderer.Stop();
    }

    // Stores go to the variables of the current effect, so this has to come before them and again
    // whenever a test changes effect.
    void Use(ShaderEffectType type) { ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(type)); }

    test::HeadlessRenderer mRenderer;
};

TEST_F(ForgeRendererResourceDataTest, PerEffectValuesLandInTheirBlocksAsLaidOut)
{
    Use(ShaderEffectType::GaussianBlurWithBloomExtract);
    const float weights[] = {1.0f, 2.0f, 3.0f};
    // Array elements start 16 bytes apart, as in a constant buffer: three floats take 3 * 16 = 48
    // bytes, each followed by three zeros.
    ForgeRenderer::CmdRecord_SetResourceDataFloatArray(HashGuid("SampleWeights"), weights, 3);
    const EffectVariable& sampleWeights = VariableOf(ShaderEffectType::GaussianBlurWithBloomExtract, "SampleWeights");
    ASSERT_EQ(sampleWeights.mDataSize, 48u);
    EXPECT_EQ(FloatsOf(sampleWeights.mData, 12),
              (std::vector<float>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

    const Vector2 offsets[] = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    // A pair fills half of its 16 bytes, so the second one starts at float 4.
    ForgeRenderer::CmdRecord_SetResourceDataFloat2Array(HashGuid("SampleOffsets"), Span<const Vector2>(offsets, 2));
    const EffectVariable& sampleOffsets = VariableOf(ShaderEffectType::GaussianBlurWithBloomExtract, "SampleOffsets");
    EXPECT_EQ(FloatsOf(sampleOffsets.mData, 8), (std::vector<float>{1, 2, 0, 0, 3, 4, 0, 0}));

    ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("BloomThreshold"), 0.25f);
    // A plain float store has a single block, which the second call overwrites; nothing is queued
    // in mBatchData.
    ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("BloomThreshold"), 0.5f);
    const EffectVariable& threshold = VariableOf(ShaderEffectType::GaussianBlurWithBloomExtract, "BloomThreshold");
    EXPECT_EQ(threshold.mDataSize, 4u);
    EXPECT_EQ(FloatsOf(threshold.mData, 1), std::vector<float>{0.5f});
    EXPECT_TRUE(threshold.mBatchData.empty());

    Use(ShaderEffectType::EditorOutline);
    ForgeRenderer::CmdRecord_SetResourceDataFloat4(HashGuid("u_OutlineColor"), 1.0f, 0.5f, 0.25f, 1.0f);
    ForgeRenderer::CmdRecord_SetResourceDataFloat2(HashGuid("u_StepSize"), 0.125f, 0.0625f);
    EXPECT_EQ(FloatsOf(VariableOf(ShaderEffectType::EditorOutline, "u_OutlineColor").mData, 4),
              (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(FloatsOf(VariableOf(ShaderEffectType::EditorOutline, "u_StepSize").mData, 2),
              (std::vector<float>{0.125f, 0.0625f}));
}

TEST_F(ForgeRendererResourceDataTest, ValuesLongerThanTheFirstBlockAreCutAndUnknownNamesReported)
{
    Use(ShaderEffectType::GaussianBlur);
    const float two[] = {1.0f, 2.0f};
    // Two elements fix the block at 2 * 16 = 32 bytes. The recorder is created after this store,
    // so its count covers just the ones that follow.
    ForgeRenderer::CmdRecord_SetResourceDataFloatArray(HashGuid("SampleWeights"), two, 2);
    test::AssertRecorder asserts;
    const float four[] = {5.0f, 6.0f, 7.0f, 8.0f};
    // Four elements would need 64 bytes: 5 and 6 fit, 7 and 8 are dropped, and the cut raises one
    // assertion.
    ForgeRenderer::CmdRecord_SetResourceDataFloatArray(HashGuid("SampleWeights"), four, 4);
    const EffectVariable& weights = VariableOf(ShaderEffectType::GaussianBlur, "SampleWeights");
    EXPECT_EQ(weights.mDataSize, 32u) << "the first store fixed the block";
    EXPECT_EQ(FloatsOf(weights.mData, 8), (std::vector<float>{5, 0, 0, 0, 6, 0, 0, 0}));
    EXPECT_EQ(asserts.Count(), 1u);

    LogCapture log(kLogError);
    ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("Sepia"), 1.0f);
    ForgeRenderer::CmdRecord_SetResourceDataFloat4(HashGuid("Sepia"), 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(log.Count("Sepia not added"), 1u) << "only the single float logs it";
    // The miss is asserted as well as logged, with the variable's name in the text.
    EXPECT_TRUE(asserts.Saw("Sepia not added"));

    // A per-batch store keeps the block size the per-effect one fixed.
    asserts.Clear();
    Use(ShaderEffectType::GaussianBlurWithBloomExtract);
    // This store makes the block 4 bytes, so the 16 bytes of the next call are cut to their first
    // float, 1.0.
    ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("BloomThreshold"), 0.5f);
    ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(HashGuid("BloomThreshold"), 1.0f, 2.0f, 3.0f, 4.0f);
    const EffectVariable& threshold = VariableOf(ShaderEffectType::GaussianBlurWithBloomExtract, "BloomThreshold");
    EXPECT_EQ(threshold.mDataSize, 4u);
    EXPECT_EQ(FloatsOf(threshold.mBatchData[0], 1), std::vector<float>{1.0f});
    EXPECT_EQ(asserts.Count(), 1u) << "the longer value is cut";

    // Without a current effect nothing is touched.
    asserts.Clear();
    // Written straight into the batch state because SetShaderEffect raises an assertion of its own
    // for Max, which would add to the two counted below.
    gBatchState.mEffect = ShaderEffectType::Max;
    ForgeRenderer::CmdRecord_SetResourceDataFloatArray(HashGuid("SampleWeights"), two, 2);
    // The 5 is left from the cut store above; a write would have put 1 here.
    EXPECT_EQ(FloatsOf(weights.mData, 1), std::vector<float>{5});
    EXPECT_EQ(ForgeRenderer::SetResourceTexture(HashGuid("Texture"), "", nullptr), nullptr);
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(ForgeRendererResourceDataTest, PerBatchValuesQueueUntilResetAndNeverPassTheirBlocks)
{
    Use(ShaderEffectType::Granny3D);
    // The plain matrix store queues as well: it takes batch block 0 and leaves mData null, so the
    // per-batch store after it lands in block 1.
    ForgeRenderer::CmdRecord_SetResourceDataMatrix(HashGuid("ObjToWorld"), Numbered(0.0f));
    ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(HashGuid("ObjToWorld"), Numbered(100.0f));
    EffectVariable& world = VariableOf(ShaderEffectType::Granny3D, "ObjToWorld");
    // Two stores have been made, yet the full number of blocks is there, so the queue does not
    // grow store by store. A block is 16 floats, or 64 bytes.
    ASSERT_EQ(world.mBatchData.size(), kBatchDataBlocks);
    EXPECT_EQ(world.mDataSize, 64u);
    EXPECT_EQ(world.mBatchDataWrite, 2u);
    EXPECT_EQ(world.mData, nullptr);
    EXPECT_EQ(FloatsOf(world.mBatchData[0], 16)[5], 5.0f) << "column by column";
    EXPECT_EQ(FloatsOf(world.mBatchData[1], 16)[0], 100.0f);

    // The write position belongs to the variable, so this lands in block 0 although ObjToWorld has
    // already used two.
    ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(HashGuid("ObjColor"), 1.0f, 0.5f, 0.25f, 0.125f);
    EXPECT_EQ(FloatsOf(VariableOf(ShaderEffectType::Granny3D, "ObjColor").mBatchData[0], 4),
              (std::vector<float>{1.0f, 0.5f, 0.25f, 0.125f}));

    // 91 bone matrices are cut to 90.
    std::vector<Matrix4> bones(91);
    // Matrix i starts at i * 16, so float n of the flattened palette has the value n.
    for (size_t i = 0; i < bones.size(); ++i)
        bones[i] = Numbered(static_cast<float>(i) * 16.0f);
    test::AssertRecorder asserts;
    ForgeRenderer::CmdRecord_SetResourceDataMatrixArrayPerBatch(HashGuid("BoneMatrices"),
                                                                Span<const Matrix4>(bones.data(), bones.size()));
    EXPECT_EQ(asserts.Count(), 1u);
    const EffectVariable& palette = VariableOf(ShaderEffectType::Granny3D, "BoneMatrices");
    // 90 * 64 bytes, or 90 * 16 = 1440 floats; float 89 * 16 = 1424 opens the last matrix kept.
    EXPECT_EQ(palette.mDataSize, 5760u);
    EXPECT_EQ(FloatsOf(palette.mBatchData[0], 1440)[89 * 16], 89.0f * 16.0f);

    // The 800th store fills the last block and says so; the 801st is refused.
    asserts.Clear();
    // Blocks 0 and 1 are taken, so i is both the block's index and its first value, up to 799 in
    // the last one.
    for (uint32_t i = 2; i < kBatchDataBlocks; ++i)
        ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(HashGuid("ObjToWorld"), Numbered(static_cast<float>(i)));
    EXPECT_EQ(world.mBatchDataWrite, kBatchDataBlocks);
    EXPECT_EQ(asserts.Count(), 1u);
    // The condition fails once the write position has reached 800, after the last block was
    // filled, so this assertion warns of a full queue and loses no data.
    EXPECT_TRUE(asserts.Saw("variable.mBatchDataWrite < 100 * 8"));
    // Nothing is written and the position stays, so the last block still starts with 799 and not
    // -1.
    ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(HashGuid("ObjToWorld"), Numbered(-1.0f));
    EXPECT_EQ(world.mBatchDataWrite, kBatchDataBlocks);
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(FloatsOf(world.mBatchData[kBatchDataBlocks - 1], 1)[0], 799.0f);

    // The reset acts on the named effect, whichever is current.
    Use(ShaderEffectType::Default);
    // Set by hand, as nothing in this test draws from the queue, so that the reset has a read
    // position to clear.
    world.mBatchDataRead = 3;
    ForgeRenderer::ResetResourceData(HashGuid("Granny3D"), HashGuid("ObjToWorld"));
    EXPECT_EQ(world.mBatchDataWrite, 0u);
    EXPECT_EQ(world.mBatchDataRead, 0u);
    Use(ShaderEffectType::Granny3D);
    // Writing starts again at block 0, over the matrix left there from before the reset.
    ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(HashGuid("ObjToWorld"), Numbered(7.0f));
    EXPECT_EQ(FloatsOf(world.mBatchData[0], 1)[0], 7.0f);
    EXPECT_EQ(world.mBatchDataWrite, 1u);
}

TEST_F(ForgeRendererResourceDataTest, TexturesBindToTheFirstResourceThatStartsWithTheName)
{
    Use(ShaderEffectType::YUVA);
    ForgeTexture* texture = reinterpret_cast<ForgeTexture*>(gShaderEffects);  // never read
    // The name passed ends in Sampler, yet it selects Texture3, and not Texture, which is also a
    // prefix of it.
    const ShaderResourceElement* plane = ForgeRenderer::SetResourceTexture(HashGuid("Texture3Sampler"), "", texture);
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->mName.Equals("Texture3"));
    EXPECT_EQ(plane->mTexture, texture);
    // The return value is the resource and not the texture, so it is non-null even when null is
    // bound.
    const ShaderResourceElement* first = ForgeRenderer::SetResourceTexture(HashGuid("Texture"), "", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->mName.Equals("Texture")) << "the first in reflection order";

    test::AssertRecorder asserts;
    EXPECT_EQ(ForgeRenderer::SetResourceTexture(HashGuid("ShadowMap"), "", texture), nullptr);
    EXPECT_TRUE(asserts.Saw("Unable to find texture resource named: ShadowMap"));
    // Neither the bind to Texture nor the failed lookup touched this resource.
    EXPECT_EQ(plane->mTexture, texture);
}

TEST_F(ForgeRendererResourceDataTest, BatchSettersAndTheCameraMatrices)
{
    // ZPassState writes depth and no colour; None, set next, is the reverse.
    ForgeRenderer::SetDepthState(ForgeCommonDepthState::ZPassState);
    EXPECT_FALSE(gBatchState.mWritesColor);
    EXPECT_TRUE(gBatchState.mWritesDepth);
    ForgeRenderer::SetDepthState(ForgeCommonDepthState::None);
    EXPECT_TRUE(gBatchState.mWritesColor);
    EXPECT_FALSE(gBatchState.mWritesDepth);
    {
        test::AssertRecorder asserts;
        // Max raises an assertion but is stored all the same, as the getter shows.
        ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(ShaderEffectType::Max));
        EXPECT_TRUE(asserts.Saw("shaderEffectEnum != (uint32_t)ShaderEffectType::Max"));
        EXPECT_EQ(ForgeRenderer::GetShaderEffect(), static_cast<uint8_t>(ShaderEffectType::Max));
    }

    // Clears need a colour target; the depth and second targets follow their own flags.
    RenderTarget2D color;
    RenderTarget2D depth;
    RenderTarget2D second;
    // With a depth target but no colour target, the request to clear depth is dropped and the load
    // action stays at load.
    ForgeRenderer::SetRenderTargets(nullptr, nullptr, &depth);
    ForgeRenderer::SetClearActions(1, 1, true, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 7.9f);
    EXPECT_EQ(depth.mPendingDepthLoadAction, RenderTarget2D::kLoadActionLoad);
    ForgeRenderer::SetRenderTargets(&color, &second, &depth);
    // After the three flags come four colour components, depth and stencil. Stencil is passed as a
    // float, and 7.9 is cut to 7.
    ForgeRenderer::SetClearActions(1, 1, true, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 7.9f);
    EXPECT_EQ(color.mPendingColorLoadAction, RenderTarget2D::kLoadActionClear);
    EXPECT_EQ(color.mClearColor[2], 0.3f);
    EXPECT_EQ(depth.mPendingDepthLoadAction, RenderTarget2D::kLoadActionClear);
    EXPECT_EQ(depth.mClearDepth, 0.5f);
    EXPECT_EQ(depth.mClearStencil, 7u);
    EXPECT_EQ(second.mPendingSecondLoadAction, RenderTarget2D::kLoadActionClear);
    // The three targets go back to load. A depth flag of 2 does not clear, so being non-zero is
    // not enough.
    ForgeRenderer::SetClearActions(0, 2, false, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(color.mPendingColorLoadAction, RenderTarget2D::kLoadActionLoad);
    EXPECT_EQ(depth.mPendingDepthLoadAction, RenderTarget2D::kLoadActionLoad);
    EXPECT_EQ(second.mPendingSecondLoadAction, RenderTarget2D::kLoadActionLoad);
    // The targets are locals of this test, and TearDown resets the batch state only after they are
    // gone.
    gBatchState.mColorTarget = gBatchState.mSecondColorTarget = gBatchState.mDepthTarget = nullptr;

    // The isometric projection of the origin lands at the centre, at depth 0.5; a point 100 to the
    // right lands 2 * 100 / width to the right in clip space.
    const Matrix4 projection = ForgeRenderer::GetIsometricViewProjection(Vector2(0.0f, 0.0f), 1.0f, Vector2(1920, 1080));
    EXPECT_FLOAT_EQ(projection.mColumns[3][0], 0.0f);
    EXPECT_FLOAT_EQ(projection.mColumns[3][2], 0.5f);
    EXPECT_FLOAT_EQ(projection.mColumns[0][0], 2.0f / 1920.0f);
    // The angle is minus a third of pi, with cosine 0.5, so the scale is about -1 / 1080; the
    // minus sign makes a growing y go down in clip space.
    EXPECT_FLOAT_EQ(projection.mColumns[1][1], -2.0f / 1080.0f * std::cos(-1.0471976f));
    const Matrix4 moved = ForgeRenderer::GetIsometricViewProjection(Vector2(100.0f, 50.0f), 2.0f, Vector2(1920, 1080));
    // Zoom 2 doubles the scale to 4 / 1920, so a camera at x = 100 shifts the scene by about
    // -0.208.
    EXPECT_FLOAT_EQ(moved.mColumns[3][0], -100.0f * 4.0f / 1920.0f);
    // 4 / 1080 * 0.5 * 100 is about 0.185, the same as 50 * 4 / 1080, so the tilt cancels out for
    // the camera's own y of 50.
    EXPECT_FLOAT_EQ(moved.mColumns[3][1], -2.0f * 2.0f / 1080.0f * std::cos(-1.0471976f) * -100.0f);

    ForgeRenderer::SetViewport(0, 0, 1920, 1080);
    // The z of 9 leaves no trace in the result, which equals the matrix built from x, y and zoom
    // alone.
    ForgeRenderer::SetCameraPosition(100.0f, 50.0f, 9.0f);
    ForgeRenderer::SetCameraZoom(2.0f);
    ForgeRenderer::UpdateCameraMatrices();
    EXPECT_EQ(gBatchState.mViewToClip, moved);
    // Screen space ignores the camera: it is centred on half the viewport at zoom 1, which sends x
    // = 0 to -1 and x = 1920 to 1.
    EXPECT_EQ(gBatchState.mScreenToClip,
              ForgeRenderer::GetIsometricViewProjection(Vector2(960.0f, 540.0f), 1.0f, Vector2(1920, 1080)));
    ForgeRenderer::SetTransform(Matrix4::Scale(2.0f, 4.0f, 1.0f));
    // The matrices are recomputed by this call, so it is made again after the transform changes
    // and before they are read.
    ForgeRenderer::UpdateCameraMatrices();
    // The shift is 1 - 1 / 2 in x and 1 / 4 - 1 in y, which holds the clip corner (-1, 1) in place
    // under the scale: 2 * (-1 + 0.5) = -1 and 4 * (1 - 0.75) = 1.
    const Matrix4 shift = Matrix4::Translation(0.5f, -0.75f, 0.0f);
    // The rightmost factor acts first, so a point is projected, then shifted, then scaled; scaling
    // before the shift would move the corner.
    EXPECT_EQ(gBatchState.mScreenToClip,
              Matrix4::Scale(2.0f, 4.0f, 1.0f) *
                  (shift * ForgeRenderer::GetIsometricViewProjection(Vector2(960.0f, 540.0f), 1.0f, Vector2(1920, 1080))));
}

}  // namespace
}  // namespace vel
