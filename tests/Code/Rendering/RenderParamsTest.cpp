// Parameter blocks: the byte layout of every entry type, overflows that drop the entry whole, the
// colour split, and applying a block to the current effect of a headless renderer.
#include "Code/Rendering/RenderParams.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
// Entries are packed without padding, so a payload starts at an odd offset such as 5. Copying the
// bytes avoids reading a float through a misaligned pointer.
float FloatAt(const RenderParams& block, uint32_t offset)
{
    float value;
    memcpy(&value, block.mBuffer + offset, sizeof(value));
    return value;
}

// An entry is 1 type byte, a 4 byte name id and the payload, so a Float takes 5 + 4 = 9 bytes. A
// Float3 is widened to four floats and takes 21 like a Float4, and arrays put a count byte before
// their items: 5 + 1 + 3 * 4 = 18.
TEST(RenderParamsTest, EachEntryIsItsTypeNameAndPayloadPackedWithoutGaps)
{
    Texture2D texture;
    Texture3D table;
    RenderTarget2D target;
    struct Case
    {
        const char* mName;
        // The setters differ in what they take, so each case wraps one in a lambda that captures
        // nothing and receives all three resources. That lets them share one function pointer
        // type.
        bool (*mSet)(RenderParams&, Texture2D&, Texture3D&, RenderTarget2D&);
        RenderParamType mType;
        uint32_t mBytes;
    };
    const Case cases[] = {
        {"Float", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) { return p.SetFloat(HashGuid("v"), 1.0f); },
         RenderParamType::Float, 9},
        {"Float2", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) { return p.SetFloat2(HashGuid("v"), 1, 2); },
         RenderParamType::Float2, 13},
        {"Float3", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) {
             return p.SetFloat3(HashGuid("v"), Vector3(1, 2, 3)); },
         RenderParamType::Float3, 21},
        {"Float4", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) {
             return p.SetFloat4(HashGuid("v"), 1, 2, 3, 4); },
         RenderParamType::Float4, 21},
        {"Matrix", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) {
             return p.SetMatrix(HashGuid("v"), Matrix4::Identity()); },
         RenderParamType::Matrix, 69},
        {"Texture", [](RenderParams& p, Texture2D& t, Texture3D&, RenderTarget2D&) { return p.SetTexture(HashGuid("v"), &t); },
         RenderParamType::Texture, 13},
        {"Texture2", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D& r) {
             // A render target is stored under the same type as a plain texture.
             return p.SetTexture2(HashGuid("v"), &r); },
         RenderParamType::Texture, 13},
        {"Texture3D", [](RenderParams& p, Texture2D&, Texture3D& t, RenderTarget2D&) {
             return p.SetTexture3D(HashGuid("v"), &t); },
         RenderParamType::Texture3D, 13},
        {"FloatArray", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) {
             return p.SetFloatArray(HashGuid("v"), {1, 2, 3}); },
         RenderParamType::FloatArray, 18},
        {"Float2Array", [](RenderParams& p, Texture2D&, Texture3D&, RenderTarget2D&) {
             return p.SetFloat2Array(HashGuid("v"), {Vector2(1, 2), Vector2(3, 4)}); },
         RenderParamType::Float2Array, 22},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        RenderParams block;
        // A 9 byte entry goes first so that the one under test starts at offset 9. This shows that
        // setters append: the type byte is at 9 and the name id at 10 to 13.
        block.SetFloat(HashGuid("first"), 0.0f);
        ASSERT_TRUE(c.mSet(block, texture, table, target));
        EXPECT_EQ(block.mNumBytes, 9u + c.mBytes);
        EXPECT_EQ(block.mBuffer[9], static_cast<uint8_t>(c.mType));
        uint32_t id = 0;
        memcpy(&id, block.mBuffer + 10, sizeof(id));
        EXPECT_EQ(id, HashGuid("v").GetId());
    }

    RenderParams block;
    block.SetTexture2(HashGuid("target"), &target);
    ForgeTexture* stored = nullptr;
    // The payload is the address of the ForgeTexture part, 8 bytes after the 5 byte header. The
    // block holds no copy of the texture, so the texture has to live until the block is applied.
    memcpy(&stored, block.mBuffer + 5, sizeof(stored));
    EXPECT_EQ(stored, &target);
}

TEST(RenderParamsTest, AnEntryThatDoesNotFitIsReportedAndDroppedWhole)
{
    RenderParams block;
    // A block holds 256 bytes, and 28 * 9 = 252 leaves 4, too few for another entry.
    for (int i = 0; i < 28; ++i)
        ASSERT_TRUE(block.SetFloat(HashGuid("f"), 1.0f));
    EXPECT_EQ(block.mNumBytes, 252u);
    test::AssertRecorder asserts;
    EXPECT_FALSE(block.SetFloat(HashGuid("f"), 1.0f));
    EXPECT_TRUE(asserts.Saw("RenderParams overflow, need 9 bytes, only 4 remaining"));
    // The fill count is unchanged, so no half entry is left for Apply to trip over.
    EXPECT_EQ(block.mNumBytes, 252u);

    RenderParams arrays;
    // 62 floats need 6 + 62 * 4 = 254 bytes and fit; 63 need 258 and do not.
    EXPECT_TRUE(arrays.SetFloatArray(HashGuid("a"), std::vector<float>(62, 1.0f)));
    EXPECT_EQ(arrays.mNumBytes, 254u);
    RenderParams tooLong;
    EXPECT_FALSE(tooLong.SetFloatArray(HashGuid("a"), std::vector<float>(63, 1.0f)));
    EXPECT_EQ(tooLong.mNumBytes, 0u);
    asserts.Clear();
    // The count is stored in one byte, so 256 items are refused for their number. That limit is
    // checked before the size, which would not fit either, and so the message speaks of items and
    // not bytes.
    EXPECT_FALSE(tooLong.SetFloat2Array(HashGuid("a"), std::vector<Vector2>(256)));
    EXPECT_TRUE(asserts.Saw("RenderParams overflow, trying to store 256 items can't store more than 255 items"));
    EXPECT_EQ(tooLong.mNumBytes, 0u);
}

TEST(RenderParamsTest, AColourIsSplitFromItsTopByteDown)
{
    RenderParams block;
    // A colour has no entry type of its own and is stored as a Float4. The bytes 80, FF, 40 and 00
    // are divided by 255 and written in that order, from offset 5 in steps of 4.
    block.SetColor(HashGuid("c"), 0x80FF4000u);
    EXPECT_EQ(block.mBuffer[0], static_cast<uint8_t>(RenderParamType::Float4));
    EXPECT_FLOAT_EQ(FloatAt(block, 5), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(FloatAt(block, 9), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(block, 13), 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(FloatAt(block, 17), 0.0f);
}

// Returns the first variable with that name among all resources of the effect, or null. The
// pointer leads into the global effect table, so it shows what Apply has written there.
EffectVariable* ParamVariable(ShaderEffectType type, const char* name)
{
    for (ShaderResourceElement& element : gShaderEffects[static_cast<size_t>(type)].mResources)
    {
        for (EffectVariable& variable : element.mVariables)
        {
            if (variable.mName.Equals(name))
                return &variable;
        }
    }
    return nullptr;
}

// The variable must not be null and must hold at least count floats, as neither is checked here.
std::vector<float> ParamFloats(const EffectVariable* variable, uint32_t count)
{
    std::vector<float> values(count);
    memcpy(values.data(), variable->mData, count * sizeof(float));
    return values;
}

class RenderParamsApplyTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRenderer.Start()); }
    void TearDown() override
    {
        // The batch state is global, so it goes back to its defaults here and nothing set by one
        // test reaches the next.
        gBatchState = BatchState();
        mRenderer.Stop();
    }

    test::HeadlessRenderer mRenderer;
};

TEST_F(RenderParamsApplyTest, EntriesApplyInOrderToTheCurrentEffect)
{
    constexpr ShaderEffectType kEffect = ShaderEffectType::GaussianBlurWithBloomExtract;
    // Apply looks names up in the current effect, so the effect has to be chosen before the block
    // is applied.
    ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(kEffect));
    RenderParams block;
    block.SetFloat(HashGuid("BloomThreshold"), 0.25f);
    block.SetFloatArray(HashGuid("SampleWeights"), {1.0f, 2.0f, 3.0f});
    block.SetFloat2Array(HashGuid("SampleOffsets"), {Vector2(0.5f, 0.25f), Vector2(-0.5f, -0.25f)});
    // Setting a name twice appends a second entry and leaves the first in place. The result
    // depends on Apply walking the block from front to back.
    block.SetFloat(HashGuid("BloomThreshold"), 0.75f);
    RenderParams::Apply(block);

    const EffectVariable* threshold = ParamVariable(kEffect, "BloomThreshold");
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(ParamFloats(threshold, 1), std::vector<float>{0.75f}) << "the later value wins";
    // Each array element starts a new group of four floats in the effect's data, so three packed
    // weights end up at 0, 4 and 8 with zeros between. The two-float offsets below are spread by
    // the same step.
    EXPECT_EQ(ParamFloats(ParamVariable(kEffect, "SampleWeights"), 9),
              (std::vector<float>{1, 0, 0, 0, 2, 0, 0, 0, 3}));
    EXPECT_EQ(ParamFloats(ParamVariable(kEffect, "SampleOffsets"), 6),
              (std::vector<float>{0.5f, 0.25f, 0, 0, -0.5f, -0.25f}));
}

TEST_F(RenderParamsApplyTest, AnUnknownEntryTypeEndsTheWalk)
{
    constexpr ShaderEffectType kEffect = ShaderEffectType::GaussianBlurWithBloomExtract;
    ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(kEffect));
    RenderParams block;
    block.SetFloat(HashGuid("BloomThreshold"), 0.5f);
    // Writes a header by hand with a type that no entry uses, and counts its 5 bytes so that the
    // next SetFloat lands behind it.
    block.mBuffer[block.mNumBytes] = 9;
    block.mNumBytes += 5;
    block.SetFloat(HashGuid("BloomThreshold"), 0.125f);
    test::AssertRecorder asserts;
    RenderParams::Apply(block);
    EXPECT_TRUE(asserts.Saw("Unhandled RenderParamType 9"));
    // The length of an entry follows from its type, so the walk cannot step over an unknown one.
    // What came before it stays applied, and the 0.125 behind it is not reached.
    EXPECT_EQ(ParamFloats(ParamVariable(kEffect, "BloomThreshold"), 1), std::vector<float>{0.5f});
}
}  // namespace
}  // namespace vel
