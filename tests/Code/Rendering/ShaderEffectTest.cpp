// The shader effects, headless: all 56 load from the repository's shaders with their layouts,
// shared vertex buffers, resources, uniform buffers, root signatures and sets; the name lookups;
// the refusals (a name outside the effects, unsafe or missing files, a short read).
#include "Code/Rendering/ShaderEffect.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuResourceTypes.h"
#include "Platform/Gpu/GpuShader.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuPipeline.h"

#include "RendererReadBack.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{

// The enumerator's value is the array index, so callers must pass a real effect. The reference is
// to the live global record, and later changes to the effect show through it.
const ShaderEffect& Effect(ShaderEffectType type)
{
    return gShaderEffects[static_cast<size_t>(type)];
}

// Returns the first resource with this exact name, or null when the effect has none. The pointer
// leads into the effect's own list, so it must not be kept across a release of the effects.
const ShaderResourceElement* FindResource(const ShaderEffect& effect, const char* name)
{
    for (const ShaderResourceElement& element : effect.mResources)
    {
        if (element.mName.Equals(name))
            return &element;
    }
    return nullptr;
}

// Searches the variables of all the effect's resources, so the caller need not know which uniform
// block holds the name. The first match wins, and null means there is none.
const EffectVariable* FindVariable(const ShaderEffect& effect, const char* name)
{
    for (const ShaderResourceElement& element : effect.mResources)
    {
        for (const EffectVariable& variable : element.mVariables)
        {
            if (variable.mName.Equals(name))
                return &variable;
        }
    }
    return nullptr;
}

// The renderer is not started in a SetUp here, because the test has to open its log capture before
// the effects load.
class ShaderEffectTest : public testing::Test
{
protected:
    void TearDown() override { mRenderer.Stop(); }

    test::HeadlessRenderer mRenderer;
};

// Checks the complete load and then the memory bookkeeping: loading itself adds nothing to the
// count, and each Ensure call adds just the buffers that were still lacking.
TEST_F(ShaderEffectTest, AllEffectsLoadAtTheDefaultSizesWithBothLogLines)
{
    LogCapture log(kLogInfo);
    const uint64_t before = ForgeRenderer::GetUniformBufferMemoryUsed();
    // The last argument asks for the full buffer sizes that are checked below. A plain Start()
    // gets much smaller ones, as the 64 KB entry in the eleven-layout test shows.
    ASSERT_TRUE(mRenderer.Start(test::HeadlessRenderer::kWidth, test::HeadlessRenderer::kHeight, "offscreen", true));
    EXPECT_EQ(log.Count("Finished adding shader files"), 1u);
    EXPECT_EQ(log.Count("Finished adding shader resources"), 1u);
    EXPECT_EQ(log.Count("did not compile"), 0u);
    // The effect's type, its root signature index and its place in gShaders must all equal its
    // place in gShaderEffects, since other code uses one number to index all of these tables.
    for (uint32_t i = 0; i < kShaderEffectCount; ++i)
    {
        const ShaderEffect& effect = gShaderEffects[i];
        SCOPED_TRACE(ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(i)));
        ASSERT_NE(effect.mShader, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(effect.mEffectType), i);
        EXPECT_EQ(effect.mRootSignatureIndex, i);
        EXPECT_EQ(gShaders[i], effect.mShader);
        for (const ShaderResourceElement& element : effect.mResources)
            EXPECT_NE(element.mDescriptorLayoutIndex, kNoIndex) << element.mName.c_str();
    }
    // Three 2D layouts (world, screen, text) and the model set.
    ASSERT_EQ(g2DGeometrySets.size(), 3u);
    EXPECT_EQ(g2DGeometrySets[0].mSize, 16000000u);
    EXPECT_EQ(g2DGeometrySets[1].mSize, 8000000u);
    ASSERT_EQ(gModelGeometrySets.size(), 2u);  // Granny3D's and Shadow3D's vertex shaders
    EXPECT_EQ(gModelGeometrySets[0].mSize, 134217728u);
    // Geometry and uniform buffers wait for their first use: loading makes none.
    const auto loaded = ForgeRenderer::GetUniformBufferMemoryUsed();
    EXPECT_EQ(loaded, before);
    ASSERT_TRUE(Ensure2DGeometryBuffers(g2DGeometrySets[0], 2));
    // The first 2D set used in a frame slot pays for its own vertex buffer and for the slot's
    // index buffer: 16,000,000 + 33,554,432 = 49,554,432 bytes.
    EXPECT_EQ(ForgeRenderer::GetUniformBufferMemoryUsed(), loaded + 16000000u + 33554432u);
    ASSERT_TRUE(Ensure2DGeometryBuffers(g2DGeometrySets[1], 2));
    // The second set adds only its 8,000,000 vertex bytes, which makes 24,000,000 in all, because
    // slot 2 already has its index buffer.
    EXPECT_EQ(ForgeRenderer::GetUniformBufferMemoryUsed(), loaded + 24000000u + 33554432u) << "one index buffer a slot";
    // A new baseline, so that the model buffers are measured apart from the 2D ones.
    const auto drawn = ForgeRenderer::GetUniformBufferMemoryUsed();
    ASSERT_TRUE(EnsureModelGeometryBuffers(gModelGeometrySets[0]));
    // Models have an index buffer of their own, separate from the 2D ones, so the first model set
    // adds 134,217,728 + 33,554,432 = 167,772,160 bytes.
    EXPECT_EQ(ForgeRenderer::GetUniformBufferMemoryUsed(), drawn + 134217728u + 33554432u);
}

// Starts the renderer before each test, so the effects are loaded when the body begins. A failed
// start is a fatal failure in SetUp, and the body is then skipped.
class ShaderEffectLoadedTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRenderer.Start()); }
    void TearDown() override { mRenderer.Stop(); }

    test::HeadlessRenderer mRenderer;
};

// Index to name and name to index must be inverses for all effects. An index past the end gives a
// placeholder text, while an unknown name asserts and gives Max.
TEST_F(ShaderEffectLoadedTest, EffectNamesMapBothWays)
{
    EXPECT_STREQ(ForgeRenderer::GetShaderEffectName(48), "ShaderEffectType::ZOnly");
    EXPECT_STREQ(ForgeRenderer::GetShaderEffectName(22), "ShaderEffectType::Granny3D");
    EXPECT_STREQ(ForgeRenderer::GetShaderEffectName(55), "ShaderEffectType::BloomTileFill");
    // The last effect has index 55, so 56 is the first value outside the table.
    EXPECT_STREQ(ForgeRenderer::GetShaderEffectName(56), "UNKNOWN_EFFECT");
    EXPECT_STREQ(ForgeRenderer::GetShaderEffectName(200), "UNKNOWN_EFFECT");
    EXPECT_EQ(ShaderEffectTypeFromName(HashGuid("Shadow3D")), ShaderEffectType::Shadow3D);
    EXPECT_EQ(ShaderEffectTypeFromName(HashGuid("RadialBlur")), ShaderEffectType::RadialBlur);
    for (uint32_t i = 0; i < kShaderEffectCount; ++i)
    {
        const std::string name = ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(i));
        // The printed name carries its enum prefix, while the lookup takes the bare name. In
        // "ShaderEffectType::ZOnly" the colons are found at 16, so the text from 18 on is "ZOnly".
        const std::string plain = name.substr(name.find("::") + 2);
        EXPECT_EQ(static_cast<uint32_t>(ShaderEffectTypeFromName(HashGuid::InternString(plain))), i) << plain;
    }
    // Opened after the loop, so it records only the report for the unknown name below.
    test::AssertRecorder asserts;
    EXPECT_EQ(ShaderEffectTypeFromName(HashGuid("Sepia")), ShaderEffectType::Max);
    EXPECT_TRUE(asserts.Saw("0"));
}

// The vertex layout is built from the inputs the shader declares, packed one after another without
// gaps. CPU code that writes vertices has to match these offsets and the stride.
TEST_F(ShaderEffectLoadedTest, LayoutsFollowTheReflectedInputs)
{
    const ShaderEffect& world = Effect(ShaderEffectType::Default);
    ASSERT_EQ(world.mVertexLayout.mAttribCount, 6u);
    // Each offset is the sum of the sizes before it: 16 bytes of position put the normal at 16,
    // its 12 bytes put the colour at 28, and its 4 bytes put the first texture coordinate at 32.
    // The last input starts at 64 and takes 12, which gives the stride of 76.
    const struct
    {
        uint32_t mSemantic;
        const char* mName;
        GpuVertexFormat mFormat;
        uint32_t mOffset;
    } expected[] = {
        {kSemanticPosition, "POSITION", GpuVertexFormat::R32G32B32A32_SFLOAT, 0},
        {kSemanticNormal, "NORMAL", GpuVertexFormat::R32G32B32_SFLOAT, 16},
        {kSemanticColor, "COLOR", GpuVertexFormat::R8G8B8A8_UNORM, 28},
        {kSemanticTexCoord0, "TEXCOORD", GpuVertexFormat::R32G32B32A32_SFLOAT, 32},
        {kSemanticTexCoord0 + 3, "TEXCOORD", GpuVertexFormat::R32G32B32A32_SFLOAT, 48},
        {kSemanticTexCoord0 + 5, "TEXCOORD", GpuVertexFormat::R32G32B32_SFLOAT, 64},
    };
    for (uint32_t i = 0; i < 6; ++i)
    {
        const GpuVertexAttrib& attrib = world.mVertexLayout.mAttribs[i];
        EXPECT_EQ(attrib.mSemantic, expected[i].mSemantic) << i;
        // The semantic name is read with its stored length. The digit of a texture coordinate is
        // not part of it: TEXCOORD3 is named "TEXCOORD", and the 3 is found in mSemantic.
        EXPECT_EQ(std::string(attrib.mSemanticName, attrib.mSemanticNameLength), expected[i].mName) << i;
        EXPECT_EQ(attrib.mFormat, expected[i].mFormat) << i;
        EXPECT_EQ(attrib.mOffset, expected[i].mOffset) << i;
        // Locations count up without gaps even where the texture coordinate numbers jump from 0 to
        // 3 and then 5.
        EXPECT_EQ(attrib.mLocation, i);
        EXPECT_EQ(attrib.mBinding, 0u);
    }
    EXPECT_EQ(world.mVertexStride, 76u);

    const ShaderEffect& model = Effect(ShaderEffectType::Granny3D);
    ASSERT_EQ(model.mVertexLayout.mAttribCount, 5u);
    EXPECT_EQ(model.mVertexLayout.mAttribs[0].mFormat, GpuVertexFormat::R32G32_UINT);
    for (uint32_t i = 1; i < 5; ++i)
        EXPECT_EQ(model.mVertexLayout.mAttribs[i].mFormat, GpuVertexFormat::R32_UINT) << i;
    // One input of two 32-bit integers and four of a single one: 8 + 4 * 4 = 24 bytes.
    EXPECT_EQ(model.mVertexStride, 24u);
    EXPECT_TRUE(model.mUsesModelGeometry);
    // Model effects cull back faces and allow multisampling, while the 2D effect draws both sides
    // of its quads and is cut by the scissor.
    EXPECT_EQ(model.mRasterizerState.mCullMode, GpuCullMode::Back);
    EXPECT_TRUE(model.mRasterizerState.mMultiSample);
    EXPECT_EQ(world.mRasterizerState.mCullMode, GpuCullMode::None);
    EXPECT_TRUE(world.mRasterizerState.mScissor);
}

// Effects share a vertex buffer set when they use the same vertex file or when their layout keys
// agree. The second half checks that the buffers of a set are made for each frame slot on demand.
TEST_F(ShaderEffectLoadedTest, VertexBuffersAreSharedByFileThenByInputSizes)
{
    EXPECT_EQ(ComputeLayoutKey({8, 8, 4}), ComputeLayoutKey({8, 8, 4}));
    // The order of the sizes counts, because each goes to its own byte: {12, 8, 4} gives 0x04080C
    // and {8, 12, 4} gives 0x040C08.
    EXPECT_NE(ComputeLayoutKey({12, 8, 4}), ComputeLayoutKey({8, 12, 4}));
    // The key has three byte lanes, and the fourth input returns to the first lane: 16 + 16 = 32
    // there, with 4 and 8 in the other two.
    EXPECT_EQ(ComputeLayoutKey({16, 4, 8, 16}), 32u | (4u << 8) | (8u << 16));
    // The first lane gets 200 + 100 = 300, which is kept modulo 256 as 44 and does not carry into
    // the next lane.
    EXPECT_EQ(ComputeLayoutKey({200, 0, 0, 100}), 44u) << "bytes wrap around";

    const uint32_t screen = Effect(ShaderEffectType::Blit2D).mVertexBufferIndex;
    EXPECT_EQ(Effect(ShaderEffectType::Shroud).mVertexBufferIndex, screen);
    EXPECT_EQ(Effect(ShaderEffectType::ShadowCast3D).mVertexBufferIndex, screen) << "another file, the same sizes";
    EXPECT_NE(Effect(ShaderEffectType::Default).mVertexBufferIndex, screen);
    // The set bears the name of a single vertex file, although effects built from another file use
    // it too.
    EXPECT_EQ(g2DGeometrySets[screen].mName, "Sprite.vert");
    EXPECT_EQ(Effect(ShaderEffectType::Thumbnail3D).mVertexBufferIndex, Effect(ShaderEffectType::Granny3D).mVertexBufferIndex);
    // Both are model effects, but their vertex inputs differ, so each has its own entry in
    // gModelGeometrySets. These indices belong to that list and not to the 2D one.
    EXPECT_NE(Effect(ShaderEffectType::Shadow3D).mVertexBufferIndex, Effect(ShaderEffectType::Granny3D).mVertexBufferIndex);
    EXPECT_EQ(gModelIndexBuffer, nullptr) << "model buffers come with the first model upload";
    EXPECT_EQ(gModelGeometrySets[0].mBuffers[0], nullptr);
    for (GpuBuffer* buffer : g2DIndexBuffers)
        EXPECT_EQ(buffer, nullptr) << "2D buffers come with the first batch of their frame slot";
    // Asks for frame slot 1 only. Slot 0 must stay empty, both for the vertex buffer and for the
    // index buffer.
    ASSERT_TRUE(Ensure2DGeometryBuffers(g2DGeometrySets[screen], 1));
    EXPECT_NE(g2DGeometrySets[screen].mBuffers[1], nullptr);
    EXPECT_NE(g2DIndexBuffers[1], nullptr);
    EXPECT_EQ(g2DGeometrySets[screen].mBuffers[0], nullptr) << "each slot's buffers wait for their own batch";
    EXPECT_EQ(g2DIndexBuffers[0], nullptr);
    // Model geometry takes no frame slot: one buffer serves all frames, and the index buffer is
    // shared between the model sets.
    ASSERT_TRUE(EnsureModelGeometryBuffers(gModelGeometrySets[0]));
    EXPECT_NE(gModelIndexBuffer, nullptr);
    EXPECT_NE(gModelGeometrySets[0].mBuffers[0], nullptr);
    EXPECT_EQ(gModelGeometrySets[0].mBuffers[1], nullptr) << "a model set has one buffer";
    EXPECT_EQ(gModelGeometrySets[1].mBuffers[0], nullptr) << "the other set waits for its own upload";
}

// Uses Granny3D to check what reflection records for a uniform block, for a variable inside it and
// for a texture, and how many descriptor sets follow from their update frequencies.
TEST_F(ShaderEffectLoadedTest, ResourcesCarryTheirFrequencyVariablesUniformCopiesAndSets)
{
    const ShaderEffect& model = Effect(ShaderEffectType::Granny3D);
    const ShaderResourceElement* batch = FindResource(model, "ModelBatch");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->mSet, kGpuUpdateFrequencyPerBatch);
    EXPECT_EQ(batch->mDescriptorType, static_cast<uint32_t>(kGpuDescriptorUniformBuffer));
    // The block holds 64 bytes followed by 90 bone matrices of 64 bytes each: 64 + 5,760 = 5,824.
    EXPECT_EQ(batch->mBufferSize, 64 + 90 * 64);
    ASSERT_EQ(batch->mUniformCopies.size(), 363u);
    for (const UniformBufferCopy& copy : batch->mUniformCopies)
    {
        for (GpuBuffer* buffer : copy.mBuffers)
            ASSERT_EQ(buffer, nullptr) << "made on first use";
    }
    const EffectVariable* bones = FindVariable(model, "BoneMatrices");
    ASSERT_NE(bones, nullptr);
    // The bones start right behind the first 64 bytes and run to the end of the block. A wrong
    // offset here would put every bone in the wrong place.
    EXPECT_EQ(bones->mOffset, 64u);
    EXPECT_EQ(bones->mSize, 90u * 64u);
    // No value has been set for the variable yet: its data pointer is null, and its size holds the
    // kNoIndex marker instead of 0.
    EXPECT_EQ(bones->mData, nullptr);
    EXPECT_EQ(bones->mDataSize, kNoIndex);

    const ShaderResourceElement* view = FindResource(model, "ModelView");
    ASSERT_NE(view, nullptr);
    // The view changes less often than the batch data, so it sits in the per-effect set and can
    // stay bound while batches change.
    EXPECT_EQ(view->mSet, kGpuUpdateFrequencyPerEffect);
    const ShaderResourceElement* texture = FindResource(model, "Texture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mSet, kGpuUpdateFrequencyPerBatch);
    EXPECT_EQ(texture->mDescriptorType, static_cast<uint32_t>(kGpuDescriptorTexture));
    EXPECT_EQ(texture->mUniformCopies.size(), 363u) << "every resource is sized to the copies";
    EXPECT_EQ(texture->mUniformCopies[0].mBuffers[0], nullptr) << "only uniform buffers get buffers";

    const GpuDescriptorSet* perEffect = pDescriptorSetsPerEffect[static_cast<size_t>(ShaderEffectType::Granny3D)];
    const GpuDescriptorSet* perBatch = pDescriptorSetsPerBatch[static_cast<size_t>(ShaderEffectType::Granny3D)];
    ASSERT_NE(perEffect, nullptr);
    ASSERT_NE(perBatch, nullptr);
    // The sets of all three frame slots lie in one array, 100 to a slot, so slot 2 begins at 200.
    // The per-batch array is laid out the same way with 800 to a slot.
    EXPECT_EQ(perEffect->mMaxSets, 100u * 3u);
    EXPECT_EQ(perBatch->mMaxSets, 800u * 3u);
    EXPECT_EQ(model.mPerEffectSetsPerFrame, 100u);
    EXPECT_EQ(model.mPerBatchSetsPerFrame, 800u);

    // Shadow3D reads no per-effect resource: it has no per-effect set.
    EXPECT_EQ(pDescriptorSetsPerEffect[static_cast<size_t>(ShaderEffectType::Shadow3D)], nullptr);
    EXPECT_NE(pDescriptorSetsPerBatch[static_cast<size_t>(ShaderEffectType::Shadow3D)], nullptr);
}

// A uniform buffer is addressed by its resource, a copy index and a frame slot. The first request
// makes it and adds to the memory count; later ones return the same buffer.
TEST_F(ShaderEffectLoadedTest, AUniformBufferIsMadeOnceAtItsFirstUse)
{
    ShaderEffect& model = gShaderEffects[static_cast<size_t>(ShaderEffectType::Granny3D)];
    // FindResource hands out const pointers, but the record itself lies in the mutable
    // gShaderEffects, so casting the const away is allowed.
    auto& batch = const_cast<ShaderResourceElement&>(*FindResource(model, "ModelBatch"));
    auto& texture = const_cast<ShaderResourceElement&>(*FindResource(model, "Texture"));
    const uint64_t before = ForgeRenderer::GetUniformBufferMemoryUsed();
    // Copy 5 in frame slot 1. Both numbers differ from zero and from each other, so a mix-up of
    // the two indices would show in the next checks.
    GpuBuffer* made = EnsureUniformBuffer(batch, 5, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(batch.mUniformCopies[5].mBuffers[1], made);
    EXPECT_EQ(batch.mUniformCopies[5].mBuffers[0], nullptr) << "each frame slot's buffer waits for its own use";
    EXPECT_EQ(ForgeRenderer::GetUniformBufferMemoryUsed(), before + 64 + 90 * 64);
    EXPECT_EQ(EnsureUniformBuffer(batch, 5, 1), made) << "made once";
    EXPECT_EQ(ForgeRenderer::GetUniformBufferMemoryUsed(), before + 64 + 90 * 64);
    // The copies run from 0 to 362 and the frame slots from 0 to 2, so 363 and 3 are the first
    // values outside. Both requests give null.
    EXPECT_EQ(EnsureUniformBuffer(batch, 363, 1), nullptr) << "past the copies";
    EXPECT_EQ(EnsureUniformBuffer(batch, 5, 3), nullptr) << "past the frame slots";
    EXPECT_EQ(EnsureUniformBuffer(texture, 0, 0), nullptr) << "only uniform blocks get buffers";
}

// GetBatchPipeline keeps a cache for each effect, indexed by blend and depth state. The log lines
// are counted because they show when a pipeline was really created and when one came from the
// cache.
TEST_F(ShaderEffectLoadedTest, EachPipelineIsMadeOnceAtFirstUseWithItsTimingLine)
{
    LogCapture log(kLogInfo);
    const uint8_t granny = static_cast<uint8_t>(ShaderEffectType::Granny3D);
    // The last two arguments tell whether a depth target is bound and whether that target is
    // multisampled. They choose the cache entry together with the two states.
    GpuPipeline* pipeline = ForgeRenderer::GetBatchPipeline(granny, ForgeCommonBlendState::Opaque,
                                                            ForgeCommonDepthState::DepthReadWrite, true, false);
    ASSERT_NE(pipeline, nullptr);
    // The line prints the states as numbers: 5 is Opaque and 2 is DepthReadWrite.
    EXPECT_EQ(log.Count("Creating pipeline for effect: ShaderEffectType::Granny3D blend state 5 depthState 2"), 1u);
    EXPECT_EQ(log.Count("Pipeline created for effect ShaderEffectType::Granny3D in "), 1u);
    const ShaderEffect& model = Effect(ShaderEffectType::Granny3D);
    const PipelineCacheEntry& msaa = model.mMsaaPipelines[ForgeCommonBlendState::Opaque][ForgeCommonDepthState::DepthReadWrite];
    ASSERT_NE(msaa.mPipeline, nullptr) << "Granny3D also gets its 4-sample pipeline";
    EXPECT_EQ(msaa.mPipeline->mSampleCount, 4u);
    EXPECT_EQ(msaa.mBlendState, ForgeCommonBlendState::Opaque);
    EXPECT_EQ(pipeline->mDepthStencilFormat, GpuImageFormat::D32_SFLOAT);

    EXPECT_EQ(ForgeRenderer::GetBatchPipeline(granny, ForgeCommonBlendState::Opaque, ForgeCommonDepthState::DepthReadWrite,
                                              true, false),
              pipeline);
    // The 4-sample pipeline was made along with the single-sample one by the first call, so asking
    // for it now only looks it up.
    EXPECT_EQ(ForgeRenderer::GetBatchPipeline(granny, ForgeCommonBlendState::Opaque, ForgeCommonDepthState::DepthReadWrite,
                                              true, true),
              msaa.mPipeline);
    EXPECT_EQ(log.Count("Pipeline created for effect"), 1u) << "a second batch creates none";

    // Without a depth target every depth state takes None's entry; with one, None takes DepthRead's.
    const uint8_t blit = static_cast<uint8_t>(ShaderEffectType::Blit2D);
    // A multisampled pipeline is requested on purpose: Blit2D has none, so the single-sample one
    // must come back.
    GpuPipeline* noDepth = ForgeRenderer::GetBatchPipeline(blit, ForgeCommonBlendState::AlphaBlend,
                                                           ForgeCommonDepthState::DepthReadWrite, false, true);
    ASSERT_NE(noDepth, nullptr);
    EXPECT_EQ(noDepth->mDepthStencilFormat, GpuImageFormat::Undefined);
    EXPECT_EQ(noDepth->mSampleCount, 1u) << "only the model effects have 4-sample pipelines";
    // DepthReadWrite was asked for, but the pipeline is stored under None, so all depth states
    // share this one entry while no depth target is bound.
    EXPECT_EQ(Effect(ShaderEffectType::Blit2D).mPipelines[ForgeCommonBlendState::AlphaBlend][ForgeCommonDepthState::None].mPipeline,
              noDepth);
    // The opposite case: with a depth target bound, None is stored under DepthRead. The pipeline
    // needs a depth format that matches the target, and DepthRead supplies one without writing
    // depth.
    GpuPipeline* read = ForgeRenderer::GetBatchPipeline(blit, ForgeCommonBlendState::AlphaBlend, ForgeCommonDepthState::None,
                                                        true, false);
    EXPECT_EQ(Effect(ShaderEffectType::Blit2D).mPipelines[ForgeCommonBlendState::AlphaBlend][ForgeCommonDepthState::DepthRead].mPipeline,
              read);
    EXPECT_EQ(read->mDepthStencilFormat, GpuImageFormat::D32_SFLOAT);
    EXPECT_EQ(read->mColorFormat, GpuImageFormat::B8G8R8A8_UNORM);
    // One line for the entry without depth and one for the entry with it. The multisampled request
    // added no third.
    EXPECT_EQ(log.Count("Pipeline created for effect ShaderEffectType::Blit2D in "), 2u);

    GpuPipeline* shadow = ForgeRenderer::GetBatchPipeline(static_cast<uint8_t>(ShaderEffectType::Shadow3D),
                                                          ForgeCommonBlendState::Opaque, ForgeCommonDepthState::None,
                                                          false, false);
    ASSERT_NE(shadow, nullptr);
    // The shadow effect draws into a 16-bit float target and not into the swap chain's format, and
    // its pipeline has to match that.
    EXPECT_EQ(shadow->mColorFormat, GpuImageFormat::R16G16B16A16_SFLOAT);
}

// A quad drawn through the Blit2D effect as the renderer made it: its pipeline, its per-effect
// uniform buffer ("u_projScaleShift" placing pixels) and set, its per-batch texture and its shared
// vertex and index buffers.
TEST_F(ShaderEffectLoadedTest, AQuadDrawnThroughAnEffectLandsWhereItsUniformsPlaceIt)
{
    mRenderer.RunFrame();
    constexpr uint32_t kSize = 4;
    // Texels of the Color format are blue, green, red, alpha, as the target's pixels are.
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(16));
    // All four texels get the same colour, so the result does not depend on how the texture is
    // filtered or which texel is hit.
    for (uint32_t i = 0; i < 16; i += 4)
    {
        pixels[i] = 200;
        pixels[i + 1] = 100;
        pixels[i + 2] = 40;
        pixels[i + 3] = 255;
    }
    // 2 x 2 texels of 4 bytes each make the 16 bytes passed as the size.
    Texture2D* texture = ForgeRenderer::CreateTexture2D(2, 2, SurfaceFormat::Color, pixels, 16, "Quad", 0, 1, true);
    RenderTarget2D* target = ForgeRenderer::CreateRenderTarget(kSize, kSize, RenderTargetType::FULLSCREEN_TARGET1, 1, nullptr);
    ASSERT_TRUE(texture && target);

    const uint8_t blit = static_cast<uint8_t>(ShaderEffectType::Blit2D);
    ShaderEffect& effect = gShaderEffects[blit];
    ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
    // Read after the frame has begun. The index picks this frame's uniform buffer, descriptor sets
    // and geometry buffers, and all of them must come from the same slot.
    const uint32_t frame = ForgeRenderer::GetFrameIndex();
    GpuPipeline* pipeline = ForgeRenderer::GetBatchPipeline(blit, ForgeCommonBlendState::Opaque,
                                                            ForgeCommonDepthState::None, false, false);
    ASSERT_NE(pipeline, nullptr);

    // The screen half of u_projScaleShift for a 4 x 4 viewport: scale (2/4, -2/4), shift (-2, -2).
    const ShaderResourceElement* view = FindResource(effect, "ViewUniforms");
    const ShaderResourceElement* textureSlot = FindResource(effect, "Texture");
    ASSERT_TRUE(view && textureSlot);
    // The buffer does not exist until it is asked for, so this call has to come before the write
    // to its mapped memory and before the descriptor update.
    GpuBuffer* uniforms = EnsureUniformBuffer(const_cast<ShaderResourceElement&>(*view), 0, frame);
    ASSERT_NE(uniforms, nullptr);
    // The second four values apply here, as (position + shift) * scale. For x, pixel 0 gives -1, 2
    // gives 0 and 4 gives 1; for y the negative scale turns 0 into 1 and 4 into -1, so pixel rows
    // count downwards.
    const float projScaleShift[8] = {0.5f, -0.5f, 0.0f, 0.0f, 0.5f, -0.5f, -2.0f, -2.0f};
    memcpy(uniforms->mCpuMappedAddress, projScaleShift, sizeof(projScaleShift));
    GpuDescriptorSet* perEffect = pDescriptorSetsPerEffect[blit];
    GpuDescriptorSet* perBatch = pDescriptorSetsPerBatch[blit];
    // Each frame slot owns a range of sets, and this is the first one in it: with 100 and 800 to a
    // frame, slot 1 starts at 100 here and at 800 in the per-batch array.
    const uint32_t effectSlot = frame * effect.mPerEffectSetsPerFrame;
    const uint32_t batchSlot = frame * effect.mPerBatchSetsPerFrame;
    GpuDescriptorData effectData;
    // Descriptors are addressed by their index in the layout, which was recorded on the resource
    // when the effect was loaded.
    effectData.mIndex = view->mDescriptorLayoutIndex;
    effectData.ppBuffers = &uniforms;
    updateDescriptorSet(ForgeRenderer::GetRenderer(), effectSlot, perEffect, 1, &effectData);
    GpuDescriptorData batchData;
    batchData.mIndex = textureSlot->mDescriptorLayoutIndex;
    batchData.ppTextures = &texture->pTexture;
    updateDescriptorSet(ForgeRenderer::GetRenderer(), batchSlot, perBatch, 1, &batchData);

    // The left half of the target, in pixels: POSITION (x, y, 0, 1), COLOR, TEXCOORD1.
    ASSERT_EQ(effect.mVertexStride, 28u);
    struct Vertex
    {
        float mPosition[4];
        uint8_t mColor[4];
        float mUv[2];
    };
    static_assert(sizeof(Vertex) == 28);
    // The corners span x from 0 to 2 and y from 0 to 4. The colour's green of 128 is there to show
    // that vertex colour and texel are multiplied: 100 * 128 / 255 is about 50.
    const Vertex quad[4] = {{{0, 0, 0, 1}, {255, 128, 255, 255}, {0, 0}},
                            {{2, 0, 0, 1}, {255, 128, 255, 255}, {1, 0}},
                            {{0, 4, 0, 1}, {255, 128, 255, 255}, {0, 1}},
                            {{2, 4, 0, 1}, {255, 128, 255, 255}, {1, 1}}};
    // Makes this slot's vertex and index buffers if they are still lacking. The pointers read
    // below would be null without it.
    ASSERT_TRUE(Ensure2DGeometryBuffers(g2DGeometrySets[effect.mVertexBufferIndex], frame));
    GpuBuffer* vertices = g2DGeometrySets[effect.mVertexBufferIndex].mBuffers[frame];
    GpuBuffer* indices = g2DIndexBuffers[frame];
    memcpy(vertices->mCpuMappedAddress, quad, sizeof(quad));
    // Two triangles that share the edge from corner 1 to corner 2 and run in the same direction.
    const uint16_t order[6] = {0, 1, 2, 1, 3, 2};
    memcpy(indices->mCpuMappedAddress, order, sizeof(order));

    GpuCmd* cmd = GetFrameCmd();
    GpuRenderTarget* colorTarget = target->GetRenderTarget();
    GpuLoadActionsDesc load;
    // Clears to the default value, so the half that the quad leaves uncovered has known contents
    // for the comparison.
    load.mLoadActionsColor[0] = GpuLoadAction::Clear;
    load.mClearColorValues[0] = GpuClearValue();
    // No depth target is bound, which agrees with the pipeline requested without one above.
    cmdBindRenderTargets(cmd, 1, &colorTarget, nullptr, &load);
    cmdSetViewport(cmd, 0.0f, 0.0f, kSize, kSize, 0.0f, 1.0f);
    cmdSetScissor(cmd, 0, 0, kSize, kSize);
    cmdBindPipeline(cmd, pipeline);
    cmdBindDescriptorSet(cmd, effectSlot, perEffect);
    cmdBindDescriptorSet(cmd, batchSlot, perBatch);
    const uint32_t stride = effect.mVertexStride;
    const uint64_t offset = 0;
    cmdBindVertexBuffer(cmd, 1, &vertices, &stride, &offset);
    cmdBindIndexBuffer(cmd, indices, GpuIndexType::Uint16, 0);
    cmdDrawIndexed(cmd, 6, 0, 0);
    // Unbinds the target once the draw is recorded, before the frame ends.
    cmdBindRenderTargets(cmd, 0, nullptr, nullptr, nullptr);
    ForgeRenderer::CmdRecord_EndFrame();

    // Made after the frame has ended, since it reads through a queue and command buffer of its own
    // and can only see work that was already submitted.
    test::RendererReadBack readBack;
    const std::vector<uint8_t> image = readBack.Read(target);
    // 4 x 4 pixels of 4 bytes give 64. An empty result means the read failed, and the loop must
    // not run on it.
    ASSERT_EQ(image.size(), kSize * kSize * 4u);
    for (uint32_t y = 0; y < kSize; ++y)
    {
        for (uint32_t x = 0; x < kSize; ++x)
        {
            // The texel times the vertex colour (green halved) on the left, cleared on the right.
            const uint8_t* pixel = image.data() + (y * kSize + x) * 4;
            // Pixel centres lie at halves: 0.5 and 1.5 fall inside the quad's edge at 2, and 2.5
            // is outside. The tolerance of 1 allows for rounding in the 8-bit colours.
            const bool inside = x < 2;
            EXPECT_NEAR(pixel[0], inside ? 200 : 0, 1) << x << ", " << y;
            EXPECT_NEAR(pixel[1], inside ? 50 : 0, 1) << x << ", " << y;
            EXPECT_NEAR(pixel[2], inside ? 40 : 0, 1) << x << ", " << y;
            EXPECT_NEAR(pixel[3], inside ? 255 : 0, 1) << x << ", " << y;
        }
    }
    // The test made both objects itself, so it removes them here while the renderer is still
    // running; TearDown stops it afterwards.
    ForgeRenderer::RemoveRenderTarget(target);
    ForgeRenderer::RemoveTexture(texture, true);
}

// Samples entries of the global blend and depth tables. Pipelines are chosen by index into these,
// so a moved or altered entry would change how effects draw.
TEST_F(ShaderEffectLoadedTest, TheStatesAreTheRenderersFixedTables)
{
    const GpuBlendStateDesc& alpha = gAllBlendStates[ForgeCommonBlendState::AlphaBlend];
    // The colour attachments are blended independently: the first mixes with what is there, while
    // the second has a destination factor of zero and drops its old contents.
    EXPECT_TRUE(alpha.mIndependentBlend);
    EXPECT_EQ(alpha.mDstFactors[0], GpuBlendConstant::OneMinusSrcAlpha);
    EXPECT_EQ(alpha.mDstFactors[1], GpuBlendConstant::Zero);
    const GpuBlendStateDesc& reverse = gAllBlendStates[ForgeCommonBlendState::ReverseSubtract];
    EXPECT_EQ(reverse.mBlendModes[0], GpuBlendMode::ReverseSubtract);
    EXPECT_EQ(reverse.mSrcFactors[0], GpuBlendConstant::OneMinusDstColor);
    EXPECT_FALSE(gAllBlendStates[ForgeCommonBlendState::Screen].mIndependentBlend);
    EXPECT_EQ(gAllBlendStates[ForgeCommonBlendState::Screen].mDstAlphaFactors[0], GpuBlendConstant::OneMinusSrcAlpha);
    // A state that uses no depth yields no depth format. This is why None cannot serve a batch
    // that has a depth target bound.
    EXPECT_EQ(depthStencilFormatFor(gAllDepthStates[ForgeCommonDepthState::None]), GpuImageFormat::Undefined);
    EXPECT_EQ(depthStencilFormatFor(gAllDepthStates[ForgeCommonDepthState::DepthRead]), GpuImageFormat::D32_SFLOAT);
    // Both states need a depth format, but only ZPassState changes the depth buffer; DepthRead
    // leaves it as it was.
    EXPECT_TRUE(gAllDepthStates[ForgeCommonDepthState::ZPassState].mDepthWrite);
    EXPECT_FALSE(gAllDepthStates[ForgeCommonDepthState::DepthRead].mDepthWrite);
}

// Three refusals: a name that is no effect, an effect that already has its shader, and a null
// name. None may disturb the record that was loaded first.
TEST_F(ShaderEffectLoadedTest, ANameOutsideTheEffectsOrAnEffectAddedTwiceTouchesNoRecord)
{
    test::AssertRecorder asserts;
    LogCapture log(kLogError);
    const GpuShader* before = Effect(ShaderEffectType::Default).mShader;
    ForgeRenderer::AddShader("Sepia", "World.vert", "Default.frag", "main");
    // Name and files are all valid here. The call fails only because Default was loaded at
    // start-up.
    ForgeRenderer::AddShader("Default", "World.vert", "Default.frag", "main");
    EXPECT_EQ(log.Count("Adding shader failed:Sepia "), 1u);
    EXPECT_EQ(log.Count("Adding shader failed:Default "), 1u);
    // Comparing the pointer shows that the loaded shader was neither replaced nor cleared by the
    // second attempt.
    EXPECT_EQ(Effect(ShaderEffectType::Default).mShader, before);
    ForgeRenderer::AddShader(nullptr, "World.vert", "Default.frag", "main");
    EXPECT_TRUE(asserts.Saw("shader"));
}

// The shader folder swapped for a temporary one, for the refusals.
class ShaderFileTest : public ShaderEffectLoadedTest
{
protected:
    // The base class must start first, since it loads the effects from the real shader folder.
    // Only then is the folder exchanged for the temporary one, with the old path kept for
    // TearDown.
    void SetUp() override
    {
        ShaderEffectLoadedTest::SetUp();
        mFolder = FileSystem::GetResourceDirectory(kResourceShaderBinaries);
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, mDir.Path() + "/");
        mDir.Write("Plain.vert", "#version 450\nlayout(location = 0) in vec4 POSITION;\nvoid main() { gl_Position = POSITION; }\n");
        mDir.Write("Plain.frag", "#version 450\nlayout(location = 0) out vec4 outColor;\nvoid main() { outColor = vec4(1.0); }\n");
    }
    // Puts the real folder back before the renderer stops. The setting is global, and later tests
    // load their shaders from it.
    void TearDown() override
    {
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, mFolder);
        ShaderEffectLoadedTest::TearDown();
    }

    // The result starts as null, so a refused compile returns null. A shader that does compile
    // belongs to the caller, who must remove it.
    GpuShader* Compile(const char* vertex, const char* fragment)
    {
        GpuShader* shader = nullptr;
        compileShaderBinaries(vertex, fragment, "main", &shader);
        return shader;
    }

    test::TempDir mDir;
    std::string mFolder;
};

// Goes through the reasons for which a file pair is refused before or while it is read. Each must
// give a null shader together with its own report.
TEST_F(ShaderFileTest, UnsafeMissingAndShortFilesGiveNoShader)
{
    // Shows first that the pair compiles as written, so the null results below come from the
    // changed file names or contents.
    GpuShader* plain = Compile("Plain.vert", "Plain.frag");
    ASSERT_NE(plain, nullptr);
    removeShader(ForgeRenderer::GetRenderer(), plain);

    test::AssertRecorder asserts;
    LogCapture log(kLogError);
    // A parent folder, a subfolder, an absolute path and a backslash path. Each is refused for its
    // form and logs one line, hence the count of 4.
    for (const char* name : {"../Plain.vert", "sub/Plain.vert", "/etc/passwd", "..\\Plain.vert"})
        EXPECT_EQ(Compile(name, "Plain.frag"), nullptr) << name;
    EXPECT_EQ(log.Count("must be plain names"), 4u);
    // A name of 200 plain characters has no separator in it, so this covers length alone.
    const std::string longName(200, 'a');
    EXPECT_EQ(Compile(longName.c_str(), "Plain.frag"), nullptr);

    EXPECT_EQ(Compile("Missing.vert", "Plain.frag"), nullptr);
    EXPECT_TRUE(asserts.Saw("szVert"));
    EXPECT_EQ(log.Count("Please check integrity of assets. Shader file read error: Missing.vert and Plain.frag"), 1u);

    // The file layer reads from behind a byte-order mark, so such a file reads short.
    mDir.Write("Marked.frag", "\xEF\xBB\xBF#version 450\nlayout(location = 0) out vec4 outColor;\nvoid main() { outColor = vec4(1.0); }\n");
    // The mark takes three bytes at the front of the file. The text behind it is shorter than the
    // file by that much, and the loader treats the difference as a failed read.
    EXPECT_EQ(Compile("Plain.vert", "Marked.frag"), nullptr);
    EXPECT_EQ(log.Count("Marked.frag gave"), 1u);
}

// Fills the table of 2D vertex layouts to its limit and one beyond, then adds an effect whose file
// is missing. Finishing the load must skip both failures and still complete the other effects.
TEST_F(ShaderFileTest, AnEleventh2DLayoutIsRefusedAndAnEffectWithoutShaderIsLeftOut)
{
    // Empties the effect records and geometry sets. Without this the names below would be refused
    // as added twice, and the table would not start empty.
    ReleaseShaderEffects();
    // Eleven vertex shaders whose input sizes all differ: one to eleven float inputs.
    const char* kNames[] = {"AddColor", "AlphaMask", "Blit2D", "Blit2DInv", "BloomExtract", "ColorBurn2D",
                            "DarkerColor2D", "DebugZ", "Default", "NonPremul", "Shroud"};
    // Shader i declares i + 1 float inputs. Their sizes add up in the three lanes of the layout
    // key, so all keys differ: four inputs give 8, 4, 4 and eleven give 16, 16, 12.
    for (uint32_t i = 0; i < 11; ++i)
    {
        std::string source = "#version 450\n";
        std::string sum = "0.0";
        for (uint32_t j = 0; j <= i; ++j)
        {
            // Texture coordinates 0 to 9 name the first ten inputs. The eleventh, at j = 10, is
            // called NORMAL so that no name occurs twice.
            const std::string name = "TEXCOORD" + std::to_string(j % 10);
            source += "layout(location = " + std::to_string(j) + ") in float " + (j < 10 ? name : "NORMAL") + ";\n";
            // Each input is added to the position, so the shader really uses all of them.
            sum += " + " + (j < 10 ? name : std::string("NORMAL"));
        }
        source += "void main() { gl_Position = vec4(" + sum + "); }\n";
        mDir.Write(std::string("V") + std::to_string(i) + ".vert", source);
    }
    test::AssertRecorder asserts;
    LogCapture log(kLogError);
    for (uint32_t i = 0; i < 11; ++i)
        ForgeRenderer::AddShader(kNames[i], ("V" + std::to_string(i) + ".vert").c_str(), "Plain.frag", "main");
    // Ten layouts fill the table, one for each configured size. The eleventh was refused and must
    // not have made it grow.
    EXPECT_EQ(g2DGeometrySets.size(), kGeometrySetSizeCount);
    EXPECT_EQ(g2DGeometrySets[8].mSize, 64u * 1024u) << "the headless renderer shrinks the table";
    EXPECT_EQ(log.Count("No room for another 2D vertex layout (V10.vert)"), 1u);
    // Shroud is the eleventh name, the one paired with V10.vert, so its record stays without a
    // shader.
    EXPECT_EQ(Effect(ShaderEffectType::Shroud).mShader, nullptr);
    // The name is a real effect this time, and only the file is missing. Two lines are logged, one
    // for the compile and one for the failed adding.
    ForgeRenderer::AddShader("ZOnly", "Missing.vert", "Plain.frag", "main");
    EXPECT_EQ(log.Count("Shader Missing.vert and Plain.frag did not compile"), 1u);
    EXPECT_EQ(log.Count("Adding shader failed:ZOnly "), 1u);
    // Builds the resources, root signatures and descriptor sets for the effects that were added.
    // It has to cope with records that have no shader.
    ForgeRenderer::FinishAddingShaders();

    const size_t zOnly = static_cast<size_t>(ShaderEffectType::ZOnly);
    EXPECT_EQ(gRootSignatures[zOnly], nullptr);
    EXPECT_EQ(pDescriptorSetsPerEffect[zOnly], nullptr);
    EXPECT_EQ(pDescriptorSetsPerBatch[zOnly], nullptr);
    EXPECT_TRUE(Effect(ShaderEffectType::ZOnly).mResources.empty());
    // An effect without a shader gets no pipeline. The caller receives null, while Default, which
    // was loaded in the same round, still gets one.
    EXPECT_EQ(ForgeRenderer::GetBatchPipeline(static_cast<uint8_t>(zOnly), 1, 1, false, false), nullptr);
    EXPECT_NE(gRootSignatures[static_cast<size_t>(ShaderEffectType::Default)], nullptr);
    EXPECT_NE(ForgeRenderer::GetBatchPipeline(static_cast<uint8_t>(ShaderEffectType::Default), 1, 1, false, false), nullptr);

    // Values for an effect without a shader touch nothing.
    const size_t reports = asserts.Count();
    ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(zOnly));
    ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("Multiplier"), 1.0f);
    // The batch state is global and still points at ZOnly, so it is reset for the tests that
    // follow.
    gBatchState = BatchState();
    // The two calls together add exactly one report, and the check below shows that no resource
    // was made for the effect on the way.
    EXPECT_EQ(asserts.Count(), reports + 1);
    EXPECT_TRUE(Effect(ShaderEffectType::ZOnly).mResources.empty());
}

}  // namespace
}  // namespace vel
