// The renderer's textures and render targets on a headless renderer: when GPU textures are made
// and freed, what they hold, the memory counters, the format tables and the refusals.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ShaderEffect.h"

#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFormat.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"

#include "RendererReadBack.h"

#include <cstring>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace vel
{
namespace
{
// Tagged pixel memory holding `bytes`, which the renderer takes over.
uint8_t* TaggedPixels(const std::vector<uint8_t>& bytes)
{
    // The copy is made for the renderer to free, so a caller's own vector stays valid and can be
    // compared with what is read back later. One buffer must not be handed to two textures.
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(bytes.size()));
    memcpy(pixels, bytes.data(), bytes.size());
    return pixels;
}

// Consecutive values make a shifted row or a swapped level show up in a comparison. The values are
// uint8_t and wrap after 255, so 3840 bytes are still a valid request, though the pattern then
// repeats every 256 bytes.
std::vector<uint8_t> CountingBytes(size_t count, uint8_t first = 1)
{
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The count comes from the renderer's memory statistics and includes textures the renderer made
// for itself, so tests compare it with an earlier reading and not with a fixed number.
uint32_t GpuTextureCount()
{
    return ForgeRenderer::GetRenderer()->GetMemoryStats().mTextureCount;
}

// Starts a fresh headless renderer for each test and notes what it already uses. Tests add their
// own amounts to these baselines.
class ForgeRendererTextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, while TearDown still runs and stops
        // the renderer.
        ASSERT_TRUE(mRenderer.Start());
        // The draw manager's two textures get theirs first.
        mRenderer.RunFrame();
        // Both baselines are read after the warm-up frame. Read earlier, they could miss what that
        // frame sets up, and the sums in the tests would be off.
        mTexturesAtStart = TextureHandleManager::GetUsedCount(TexturePool::Texture2D);
        mMemoryAtStart = ForgeRenderer::GetTextureMemoryUsed();
    }
    void TearDown() override { mRenderer.Stop(); }

    // One frame that draws into the swap chain, so the next one moves to the next slot.
    void RunPresentingFrame()
    {
        // A failed ASSERT leaves this helper and not the test that called it, which is why callers
        // check the frame index themselves afterwards.
        ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        test::HeadlessRenderer::ClearSwapChain(0.0f, 0.0f, 0.0f, 1.0f);
        ForgeRenderer::CmdRecord_EndFrame();
    }

    // Declared as a member so that it lives from SetUp to TearDown; every texture a test makes has
    // to be created while it is started.
    test::HeadlessRenderer mRenderer;
    int32_t mTexturesAtStart = 0;
    uint64_t mMemoryAtStart = 0;
};

// With the last argument false, creation records the request and returns a usable object at once.
// The GPU texture appears when the next frame begins.
TEST_F(ForgeRendererTextureTest, ADeferredTextureGetsItsGpuTextureAtTheNextFrameBegin)
{
    const std::vector<uint8_t> texels = CountingBytes(4 * 2 * 4);
    // 4 x 2 texels of 4 bytes make the 32 bytes passed as the size. The 0 is the CPU buffer
    // address, unused here because pixels are given, and the 1 is the number of mip levels.
    Texture2D* texture =
        ForgeRenderer::CreateTexture2D(4, 2, SurfaceFormat::Color, TaggedPixels(texels), 32, "Deferred", 0, 1, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mTextureType, ForgeTextureType::TEXTURE_2D);
    EXPECT_EQ(texture->mName, "Deferred");
    EXPECT_EQ(texture->mDepth, 1u);
    // Code that holds a deferred texture must allow for a null resource until a frame has begun.
    EXPECT_EQ(texture->GetTextureResource(), nullptr);
    mRenderer.RunFrame();
    ASSERT_NE(texture->GetTextureResource(), nullptr);
    test::RendererReadBack readBack;
    EXPECT_EQ(readBack.Read(texture), texels);
    ForgeRenderer::RemoveTexture(texture, false);
}

// Runs the same check over plain, block-compressed, mipmapped and 3D textures, comparing every
// level with the bytes that went in.
TEST_F(ForgeRendererTextureTest, TexturesReadBackExactlyWhetherMadeAtOnceOrDeferred)
{
    struct Case
    {
        const char* mName;
        SurfaceFormat mFormat;
        int32_t mWidth;
        int32_t mHeight;
        int32_t mDepth;  // 0: a 2D texture
        // Bytes of each mip level, largest level first, as they lie one after another in the pixel
        // data. The number of entries is the level count passed on.
        std::vector<uint32_t> mLevelBytes;
        // Also the expected answer to whether the GPU texture exists straight after creation. It
        // has to be false for a 3D texture, since CreateTexture3D takes no such argument and
        // defers.
        bool mImmediate;
    };
    // The sizes follow from the format's block. BC1 at 8 x 8 is 2 x 2 blocks of 8 bytes, 32, and
    // its 4 x 4 level is one block, 8. BC7 at 4 x 8 is two blocks of 16 bytes. The 3D table is 2 x
    // 2 x 3 texels of 4 bytes, 48.
    const Case cases[] = {
        {"colour mip chain, at once", SurfaceFormat::Color, 4, 4, 0, {64, 16, 4}, true},
        {"colour mip chain, deferred", SurfaceFormat::Color, 4, 4, 0, {64, 16, 4}, false},
        {"BC1 two levels", SurfaceFormat::Bc1, 8, 8, 0, {32, 8}, true},
        {"BC7", SurfaceFormat::Bc7, 4, 8, 0, {32}, false},
        {"RGBA", SurfaceFormat::Rgba8, 3, 2, 0, {24}, true},
        {"one channel, odd size", SurfaceFormat::R8Plane, 3, 5, 0, {15}, true},
        {"two channels", SurfaceFormat::Rg8, 2, 1, 0, {4}, false},
        {"3D table", SurfaceFormat::Color, 2, 2, 3, {48}, false},
    };
    test::RendererReadBack readBack;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const uint32_t size = std::accumulate(c.mLevelBytes.begin(), c.mLevelBytes.end(), 0u);
        // The largest case has 84 bytes, 7 to 90, with no value repeated, so reading the wrong
        // level or offset cannot match by chance.
        const std::vector<uint8_t> texels = CountingBytes(size, 7);
        ForgeTexture* texture = nullptr;
        if (c.mDepth == 0)
            texture = ForgeRenderer::CreateTexture2D(c.mWidth, c.mHeight, c.mFormat, TaggedPixels(texels), size,
                                                     c.mName, 0, static_cast<uint32_t>(c.mLevelBytes.size()),
                                                     c.mImmediate);
        else
            texture = ForgeRenderer::CreateTexture3D(c.mWidth, c.mHeight, c.mDepth, c.mFormat, TaggedPixels(texels),
                                                     size, c.mName);
        ASSERT_NE(texture, nullptr);
        // One comparison serves both kinds: the resource must be there for an immediate texture
        // and must still be null for a deferred one.
        EXPECT_EQ(texture->GetTextureResource() != nullptr, c.mImmediate);
        // Needed for the deferred cases, whose texture does not exist until a frame begins; the
        // immediate ones must come through the frame unchanged.
        mRenderer.RunFrame();
        // Start of the current level within the pixel data. For the colour mip chain it runs 0,
        // 64, 80.
        uint32_t offset = 0;
        for (size_t level = 0; level < c.mLevelBytes.size(); ++level)
        {
            const auto first = texels.begin() + offset;
            EXPECT_EQ(readBack.Read(texture, static_cast<uint32_t>(level)),
                      std::vector<uint8_t>(first, first + c.mLevelBytes[level]))
                << "level " << level;
            offset += c.mLevelBytes[level];
        }
        ForgeRenderer::RemoveTexture(texture, true);
    }
}

// The counters follow the calls and not the GPU's own timing: they move on create and remove with
// no frame in between.
TEST_F(ForgeRendererTextureTest, CountersFollowCreatesAndRemoves)
{
    // Only the shader effects' buffers count there; textures and targets never do.
    const uint64_t buffers = ForgeRenderer::GetUniformBufferMemoryUsed();
    Texture2D* deferred = ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::Color, TaggedPixels(CountingBytes(64)),
                                                         64, "A", 0, 1, false);
    Texture2D* immediate = ForgeRenderer::CreateTexture2D(2, 2, SurfaceFormat::R8, TaggedPixels(CountingBytes(4)), 4,
                                                          "B", 0, 1, true);
    // 4 x 4 x 4 bytes for A and 2 x 2 x 1 for B give 68. A counts already, although its GPU
    // texture has not been made.
    EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), mMemoryAtStart + 68);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), mTexturesAtStart + 2);
    ForgeRenderer::RemoveTexture(deferred, false);
    // A's 64 bytes leave with the call, which leaves B's 4.
    EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), mMemoryAtStart + 4);
    ForgeRenderer::RemoveTexture(immediate, true);
    EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), mMemoryAtStart);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), mTexturesAtStart);

    // The renderer has targets of its own, so the cases are measured from this reading.
    const uint64_t targets = ForgeRenderer::GetRenderTargetMemoryUsed();
    struct Case
    {
        RenderTargetType mType;
        int32_t mWidth;
        int32_t mHeight;
        uint64_t mBytes;
    };
    // Width times height times bytes per pixel: 1920 x 1080 x 4 is 8294400 and 16 x 16 x 4 is
    // 1024. SHADOW_3D takes 8 bytes per pixel, so 4 x 4 gives 128.
    const Case cases[] = {
        {RenderTargetType::BLOOM_TARGET1, 1920, 1080, 8294400},
        {RenderTargetType::HALFSCREEN_DEPTH, 16, 16, 1024},
        {RenderTargetType::SHADOW_3D, 4, 4, 128},
    };
    for (const Case& c : cases)
    {
        RenderTarget2D* target = ForgeRenderer::CreateRenderTarget(c.mWidth, c.mHeight, c.mType, 1, nullptr);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(ForgeRenderer::GetRenderTargetMemoryUsed(), targets + c.mBytes)
            << ForgeRenderer::GetRenderTargetTypeName(c.mType);
        ForgeRenderer::RemoveRenderTarget(target);
        EXPECT_EQ(ForgeRenderer::GetRenderTargetMemoryUsed(), targets);
    }
    EXPECT_EQ(ForgeRenderer::GetUniformBufferMemoryUsed(), buffers);
}

// An effect keeps a plain pointer to its texture, and frames already recorded may still use it.
// The swap to the blank texture therefore waits until the slot that was current at the removal
// comes round again.
TEST_F(ForgeRendererTextureTest, ATextureReleasedWhileBoundToAnEffectIsReplacedByTheBlankOneAtItsSlotsNextFrameBegin)
{
    // The presenting frame leaves the renderer at slot 0, so the removal below is filed under that
    // slot and the following frames take slots 1, 2 and 0.
    RunPresentingFrame();
    ASSERT_EQ(ForgeRenderer::GetFrameIndex(), 0u);
    Texture2D* texture = ForgeRenderer::CreateTexture2D(2, 2, SurfaceFormat::Color, TaggedPixels(CountingBytes(16)),
                                                        16, "Shadow", 0, 1, true);
    // SetResourceTexture is not told which effect to use, so the effect has to be set before it.
    ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(ShaderEffectType::LightAndShadow));
    ShaderResourceElement* element = ForgeRenderer::SetResourceTexture(HashGuid("ShadowMap"), "Shadow", texture);
    // The batch state is global, so it is put back to its defaults before the frames below and for
    // the tests that run later.
    gBatchState = BatchState();
    ASSERT_NE(element, nullptr);
    ForgeRenderer::RemoveTexture(texture, false);
    // The frames of the other two slots must leave the binding alone; replacing it there would be
    // too early.
    for (uint32_t slot : {1u, 2u})
    {
        ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        ASSERT_EQ(ForgeRenderer::GetFrameIndex(), slot);
        test::HeadlessRenderer::ClearSwapChain(0.0f, 0.0f, 0.0f, 1.0f);
        ForgeRenderer::CmdRecord_EndFrame();
        EXPECT_EQ(element->mTexture, texture) << "slot " << slot;
    }
    // This frame begins on slot 0 again, which is when the release filed there is carried out.
    mRenderer.RunFrame();
    EXPECT_EQ(element->mTexture, ForgeRenderer::BLANK_TEXTURE_PTR);
}

// Removal splits in two: the pooled object is given back at once, while the GPU texture lives on
// until its slot begins another frame, because earlier frames may still read it.
TEST_F(ForgeRendererTextureTest, ARemovedGpuTextureGoesWhenItsSlotNextBeginsAFrame)
{
    RunPresentingFrame();
    ASSERT_EQ(ForgeRenderer::GetFrameIndex(), 0u);
    Texture2D* texture = ForgeRenderer::CreateTexture2D(2, 2, SurfaceFormat::Color, TaggedPixels(CountingBytes(16)),
                                                        16, "Released", 0, 1, true);
    // Read after the creation, so it includes the texture about to be removed. The expected end
    // value is therefore one less.
    const uint32_t live = GpuTextureCount();
    ForgeRenderer::RemoveTexture(texture, false);
    EXPECT_EQ(texture->mPoolIndex, -1) << "the object is back in its pool at once";
    // The object has already let go of its GPU texture, yet the live count in the loop shows that
    // texture still exists.
    EXPECT_EQ(texture->GetTextureResource(), nullptr);
    for (uint32_t slot : {1u, 2u})
    {
        ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        EXPECT_EQ(ForgeRenderer::GetFrameIndex(), slot);
        EXPECT_EQ(GpuTextureCount(), live) << "slot " << slot << " holds none of it";
        test::HeadlessRenderer::ClearSwapChain(0.0f, 0.0f, 0.0f, 1.0f);
        ForgeRenderer::CmdRecord_EndFrame();
    }
    mRenderer.RunFrame();
    EXPECT_EQ(ForgeRenderer::GetFrameIndex(), 0u);
    // The wait is a full round of slots: removed in 0, kept through 1 and 2, freed when 0 begins
    // again.
    EXPECT_EQ(GpuTextureCount(), live - 1);

    // A second removal finds the object out of its pool and does nothing.
    ForgeRenderer::RemoveTexture(texture, false);
    // Had the second removal been counted, the pool would stand one below its baseline and the
    // unsigned memory counter would no longer match its own.
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), mTexturesAtStart);
    EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), mMemoryAtStart);
}

// The removal comes before any frame has begun, so the request is still waiting and there is no
// GPU texture to release.
TEST_F(ForgeRendererTextureTest, RemovingATextureWhoseCreationIsPendingCancelsIt)
{
    // Read before the creation, unlike in the previous test, because here the number must never
    // have gone up.
    const uint32_t live = GpuTextureCount();
    Texture2D* texture = ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::Color, TaggedPixels(CountingBytes(64)),
                                                        64, "Cancelled", 0, 1, false);
    ForgeRenderer::RemoveTexture(texture, false);
    // Nothing is made and no empty release entry is reported; the pixels were freed with the record.
    test::AssertRecorder asserts;
    mRenderer.RunFrame();
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_EQ(GpuTextureCount(), live);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), mTexturesAtStart);
}

// One bad request must not stop the requests queued behind it or the frame that handles them.
TEST_F(ForgeRendererTextureTest, APendingTextureThatCannotBeMadeIsDroppedAndTheFrameGoesOn)
{
    test::AssertRecorder asserts;
    // Format code 1 lies within the valid range but has no GPU format, so creation returns an
    // object and the failure comes later, when the GPU texture is to be made.
    Texture2D* unmapped = ForgeRenderer::CreateTexture2D(4, 4, static_cast<SurfaceFormat>(1),
                                                         TaggedPixels(CountingBytes(64)), 64, "Unmapped", 0, 1, false);
    EXPECT_TRUE(asserts.Saw("0"));
    ASSERT_NE(unmapped, nullptr);
    // Queued after the bad one on purpose: it gets a GPU texture only if the loop goes on past the
    // failure.
    Texture2D* good = ForgeRenderer::CreateTexture2D(1, 1, SurfaceFormat::Color, TaggedPixels(CountingBytes(4)), 4,
                                                     "Good", 0, 1, false);
    // Starts after both creations, so the message it finds must come from the frame.
    LogCapture errors(kLogError);
    ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
    test::HeadlessRenderer::ClearSwapChain(1.0f, 0.0f, 0.0f, 1.0f);
    ForgeRenderer::CmdRecord_EndFrame();
    EXPECT_TRUE(errors.Contains("Texture Unmapped could not be created on the GPU"));
    EXPECT_EQ(unmapped->GetTextureResource(), nullptr);
    EXPECT_NE(good->GetTextureResource(), nullptr) << "the texture after it was made";
    // The warm-up frame in SetUp presented nothing, so a count of 1 is this frame.
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 1u) << "the frame went on";
    // The object without a GPU texture still holds its place in the pool and has to be removed
    // like any other.
    ForgeRenderer::RemoveTexture(unmapped, false);
    ForgeRenderer::RemoveTexture(good, false);
}

TEST_F(ForgeRendererTextureTest, RefusedTexturesFreeTheirPixels)
{
    test::AssertRecorder asserts;
    // 30 is not a multiple of 4, and BC1 stores blocks of 4 x 4 texels, so the size is refused
    // with a null result.
    EXPECT_EQ(ForgeRenderer::CreateTexture2D(30, 32, SurfaceFormat::Bc1, TaggedPixels(CountingBytes(240)), 240, "Odd",
                                             0, 1, false),
              nullptr);
    EXPECT_TRUE(asserts.Saw("Compressed textures must be a multiple of 4. Odd w: 30 h: 32"));
    EXPECT_EQ(ForgeRenderer::CreateTexture2D(0, 4, SurfaceFormat::Color, TaggedPixels(CountingBytes(4)), 4, "Empty", 0,
                                             1, false),
              nullptr);
    EXPECT_TRUE(asserts.Saw("width > 0"));
    // The multiple-of-4 rule applies to block-compressed formats. At 4 bytes a texel the same size
    // is 3840 bytes and is accepted.
    Texture2D* colour = ForgeRenderer::CreateTexture2D(30, 32, SurfaceFormat::Color,
                                                       TaggedPixels(CountingBytes(30 * 32 * 4)), 30 * 32 * 4, "Odd",
                                                       0, 1, false);
    EXPECT_NE(colour, nullptr) << "the same size in format Color";
    ForgeRenderer::RemoveTexture(colour, false);

    // While unloaded nothing is made, and the pixels handed over are freed all the same.
    ForgeRenderer::Unload(false);
    // Asks for an immediate texture, so the null result cannot be mistaken for a deferred one
    // still waiting.
    EXPECT_EQ(ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::Color, TaggedPixels(CountingBytes(64)), 64,
                                             "Unloaded", 0, 1, true),
              nullptr);
    EXPECT_EQ(ForgeRenderer::CreateTexture3D(2, 2, 2, SurfaceFormat::Color, TaggedPixels(CountingBytes(32)), 32,
                                             "Unloaded"),
              nullptr);
    EXPECT_EQ(ForgeRenderer::CreateRenderTarget(4, 4, RenderTargetType::BLIT, 1, nullptr), nullptr);
}

// The copy must stop at the end of the data passed in, report the shortfall and still return a
// texture.
TEST_F(ForgeRendererTextureTest, PixelDataShorterThanTheTextureIsCopiedAsFarAsItGoes)
{
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    // The texture needs 4 x 4 x 4, 64 bytes. 40 bytes cover two rows of 16 and half of the third.
    const std::vector<uint8_t> texels = CountingBytes(40);
    // Made at once so that the copy, and with it the report, happens inside this call.
    Texture2D* texture =
        ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::Color, TaggedPixels(texels), 40, "Short", 0, 1, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(errors.Contains("Source texture offset beyond passed data size: Short"));
    EXPECT_TRUE(asserts.Saw("Source texture offset beyond passed data size: Short"));
    test::RendererReadBack readBack;
    std::vector<uint8_t> read = readBack.Read(texture);
    ASSERT_EQ(read.size(), 64u);
    // The first 40 bytes are compared. The other 24 had no source, so the test expects nothing of
    // them.
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 40), texels);
    ForgeRenderer::RemoveTexture(texture, true);
}

// RemoveTexture tells the kinds apart by type. Render targets and movies have their own release
// calls, and passing them here must leave them untouched.
TEST_F(ForgeRendererTextureTest, OnlyTwoAndThreeDimensionalTexturesAreRemovedAsTextures)
{
    RenderTarget2D* target = ForgeRenderer::CreateRenderTarget(8, 8, RenderTargetType::PREPROCESS, 1, nullptr);
    MovieTexture* movie = TextureHandleManager::AllocateMovieTexture();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(movie, nullptr);
    test::AssertRecorder asserts;
    ForgeRenderer::RemoveTexture(target, false);
    ForgeRenderer::RemoveTexture(movie, false);
    ForgeTexture bare;
    // An index of -1 means out of the pool, and a removal would then do nothing. Any other value
    // lets the call get as far as the type check.
    bare.mPoolIndex = 0;
    ForgeRenderer::RemoveTexture(&bare, false);
    EXPECT_TRUE(asserts.Saw("improper render target removal"));
    EXPECT_TRUE(asserts.Saw("improper movie removal"));
    EXPECT_TRUE(asserts.Saw("unknown texture type removed"));
    EXPECT_NE(target->GetTextureResource(), nullptr) << "nothing was taken from the target";
    EXPECT_NE(target->mPoolIndex, -1);
    EXPECT_NE(movie->mPoolIndex, -1);
    // The refused objects are still in use, so they are given back through the calls meant for
    // them.
    ForgeRenderer::RemoveRenderTarget(target);
    TextureHandleManager::FreeMovieTexture(movie);
}

// Targets do not wait for a frame: the GPU side is checked straight after creation, along with the
// format, clear value and sample count derived from the type.
TEST_F(ForgeRendererTextureTest, RenderTargetsAreMadeAtOnceAndNamedAfterTheirType)
{
    RenderTarget2D* depth = ForgeRenderer::CreateRenderTarget(8, 4, RenderTargetType::FULLSCREEN_DEPTH, 1, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->mName, "FULLSCREEN_DEPTH");
    EXPECT_EQ(depth->GetRenderTargetType(), RenderTargetType::FULLSCREEN_DEPTH);
    ASSERT_NE(depth->GetRenderTarget(), nullptr);
    // The object has two views of one GPU texture, as a target and as a resource, and they must
    // agree.
    EXPECT_EQ(depth->GetTextureResource(), depth->GetRenderTarget()->mTexture);
    EXPECT_EQ(depth->GetRenderTarget()->mFormat, GpuImageFormat::D32_SFLOAT);
    EXPECT_EQ(depth->GetRenderTarget()->mClearValue.mDepth, 1.0f);
    EXPECT_FALSE(depth->mMultisampled);

    // Created before the multisampled target, which stores a pointer to it and must be given it at
    // creation.
    RenderTarget2D* resolve = ForgeRenderer::CreateRenderTarget(8, 4, RenderTargetType::RENDER_3D, 1, nullptr);
    RenderTarget2D* msaa = ForgeRenderer::CreateRenderTarget(8, 4, RenderTargetType::RENDER_3D_MSAA, 4, resolve);
    ASSERT_NE(msaa, nullptr);
    EXPECT_TRUE(msaa->mMultisampled);
    EXPECT_EQ(msaa->mResolveTarget, resolve);
    EXPECT_EQ(msaa->GetRenderTarget()->mSampleCount, 4u);
    EXPECT_EQ(msaa->GetRenderTarget()->mClearValue.mColor[3], 1.0f);
    {
        // Each recorder has a block of its own, so an assertion from one case cannot satisfy the
        // check of the other.
        test::AssertRecorder asserts;
        RenderTarget2D* alone = ForgeRenderer::CreateRenderTarget(8, 4, RenderTargetType::RENDER_3D_MSAA_2, 4, nullptr);
        EXPECT_TRUE(asserts.Saw("resolveTarget"));
        ForgeRenderer::RemoveRenderTarget(alone);
    }
    {
        test::AssertRecorder asserts;
        // MAX_TARGETS is the bound and not a type, so it is refused with null.
        EXPECT_EQ(ForgeRenderer::CreateRenderTarget(8, 4, RenderTargetType::MAX_TARGETS, 1, nullptr), nullptr);
        EXPECT_TRUE(asserts.Saw("renderTargetType < RenderTargetType::MAX_TARGETS"));
    }
    // Taken after the target without a resolve target was removed, so the difference comes from
    // the three below.
    const int32_t targets = TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D);
    for (RenderTarget2D* target : {depth, msaa, resolve})
        ForgeRenderer::RemoveRenderTarget(target);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D), targets - 3);
}

TEST_F(ForgeRendererTextureTest, TheSwapChainTargetIsNotRemoved)
{
    // A target bound to the swap chain's first image, as Load binds one.
    RenderTarget2D* swapChain = TextureHandleManager::AllocateRenderTarget2D();
    RenderTarget2D* blit = ForgeRenderer::GetBlitTarget();
    // Borrows the blit target's GPU objects under the SWAPCHAIN type, which is what the removal is
    // to be refused for.
    swapChain->Bind(blit->GetRenderTarget(), blit->GetTextureResource(), RenderTargetType::SWAPCHAIN);
    test::AssertRecorder asserts;
    ForgeRenderer::RemoveRenderTarget(swapChain);
    EXPECT_TRUE(asserts.Saw("rt->GetRenderTargetType() != RenderTargetType::SWAPCHAIN"));
    EXPECT_NE(blit->GetRenderTarget(), nullptr);
    // The blit target still owns these objects. Both pointers are cleared before the pool entry is
    // given back, so that no release goes through the borrowed ones.
    swapChain->mRenderTarget = nullptr;
    swapChain->pTexture = nullptr;
    TextureHandleManager::FreeRenderTarget2D(swapChain);
}

// A plane created with no pixels and a buffer address reads its texels from that address when the
// movie is updated, and the movie then presents itself as the current plane.
TEST_F(ForgeRendererTextureTest, AMoviePlaneUploadsFromItsCpuBufferAndIsMirrored)
{
    // The planes keep the address and not a copy, so this vector must outlive the update. 4 x 4
    // texels of one byte need its 16 bytes, valued 100 to 115.
    std::vector<uint8_t> frame = CountingBytes(16, 100);
    auto address = reinterpret_cast<uint64_t>(frame.data());
    Texture2D* plane0 = ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::R8Plane, nullptr, 16, "Intro", address, 1,
                                                       true);
    Texture2D* plane1 = ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::R8Plane, nullptr, 16, "Intro", address, 1,
                                                       true);
    ASSERT_NE(plane1, nullptr);
    EXPECT_TRUE(plane1->mHasCpuBuffer);
    MovieTexture* movie = TextureHandleManager::AllocateMovieTexture();
    movie->mTexture0 = plane0;
    movie->mTexture1 = plane1;
    // The argument picks the plane: 1 makes mTexture1 current. Its resource, address, size and
    // name then appear on the movie.
    movie->UpdateFromBuffer(1);
    EXPECT_EQ(movie->mCurrent, plane1);
    EXPECT_EQ(movie->GetTextureResource(), plane1->GetTextureResource());
    EXPECT_EQ(movie->mCpuBuffer, address);
    EXPECT_TRUE(movie->mHasCpuBuffer);
    EXPECT_EQ(movie->mSize, 16u);
    EXPECT_EQ(movie->mName, "Intro");
    test::RendererReadBack readBack;
    EXPECT_EQ(readBack.Read(plane1), frame);

    // The resource belongs to plane1, which is removed separately below, so the movie drops its
    // pointer before it goes back to the pool.
    movie->pTexture = nullptr;
    TextureHandleManager::FreeMovieTexture(movie);
    ForgeRenderer::RemoveTexture(plane0, false);
    ForgeRenderer::RemoveTexture(plane1, false);
}

// Uses no fixture, as the format lookups work without a started renderer.
TEST(ForgeRendererFormatTest, SurfaceFormatsMapThroughOneTable)
{
    struct Case
    {
        int32_t mCode;
        GpuImageFormat mFormat;
        // Side of a block in texels: 1 for plain formats, 4 for block-compressed ones. mBytes is
        // the size of one such block, so an 8 x 8 texture in code 4 takes 2 x 2 x 8, 32 bytes.
        uint32_t mBlock;
        uint32_t mBytes;
    };
    // Raw codes are used so that a renumbered enum is noticed. Several codes share a GPU format:
    // 12 and 26 are both one channel, 27 and 30 both two, so the mapping cannot be reversed.
    const Case cases[] = {
        {0, GpuImageFormat::B8G8R8A8_UNORM, 1, 4}, {4, GpuImageFormat::BC1_RGBA_UNORM, 4, 8},
        {5, GpuImageFormat::BC2_UNORM, 4, 16},     {6, GpuImageFormat::BC3_UNORM, 4, 16},
        {12, GpuImageFormat::R8_UNORM, 1, 1},      {14, GpuImageFormat::R8G8B8A8_UNORM, 1, 4},
        {26, GpuImageFormat::R8_UNORM, 1, 1},      {27, GpuImageFormat::R8G8_UNORM, 1, 2},
        {28, GpuImageFormat::BC7_UNORM, 4, 16},    {30, GpuImageFormat::R8G8_UNORM, 1, 2},
    };
    for (const Case& c : cases)
    {
        const auto format = static_cast<SurfaceFormat>(c.mCode);
        EXPECT_EQ(ForgeRenderer::SurfaceFormatToImageFormat(format), c.mFormat) << c.mCode;
        SurfaceFormatBlock block;
        ASSERT_TRUE(GetSurfaceFormatBlock(format, block)) << c.mCode;
        EXPECT_EQ(block.mSize, c.mBlock) << c.mCode;
        EXPECT_EQ(block.mBytes, c.mBytes) << c.mCode;
    }
    test::AssertRecorder asserts;
    // Code 1 is within the range but has no entry, which gives Undefined and a single assertion.
    EXPECT_EQ(ForgeRenderer::SurfaceFormatToImageFormat(static_cast<SurfaceFormat>(1)), GpuImageFormat::Undefined);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "0");
    EXPECT_EQ(ForgeRenderer::SurfaceFormatToImageFormat(SurfaceFormat::UndefinedFormat), GpuImageFormat::Undefined);
    // Emptied so that the range assertion looked for next must come from code 33.
    asserts.Clear();
    EXPECT_EQ(ForgeRenderer::SurfaceFormatToImageFormat(static_cast<SurfaceFormat>(33)), GpuImageFormat::Undefined);
    EXPECT_TRUE(asserts.Saw("surfaceFormat >= SurfaceFormat::Color && surfaceFormat <= SurfaceFormat::UndefinedFormat"));
    SurfaceFormatBlock block;
    // The block lookup reports a code it cannot serve through its return value, both below the
    // range and for UndefinedFormat.
    EXPECT_FALSE(GetSurfaceFormatBlock(static_cast<SurfaceFormat>(-1), block));
    EXPECT_FALSE(GetSurfaceFormatBlock(SurfaceFormat::UndefinedFormat, block));
}

TEST(ForgeRendererFormatTest, RenderTargetTypesHaveNamesFormatsAndSizes)
{
    EXPECT_STREQ(ForgeRenderer::GetRenderTargetTypeName(RenderTargetType::SWAPCHAIN), "SWAPCHAIN");
    EXPECT_STREQ(ForgeRenderer::GetRenderTargetTypeName(RenderTargetType::ASSET_SWATCH_DEPTH), "ASSET_SWATCH_DEPTH");
    // The bound has no name of its own and gets a fallback string, so the result can still be
    // printed.
    EXPECT_STREQ(ForgeRenderer::GetRenderTargetTypeName(RenderTargetType::MAX_TARGETS), "INVALID_TARGET_NAME");
    EXPECT_EQ(ForgeRenderer::GetRenderTargetFormat(RenderTargetType::BLIT), GpuImageFormat::B8G8R8A8_UNORM);
    EXPECT_EQ(ForgeRenderer::GetRenderTargetFormat(RenderTargetType::SHADOW_3D_MSAA),
              GpuImageFormat::R16G16B16A16_SFLOAT);
    EXPECT_EQ(ForgeRenderer::GetRenderTargetFormat(RenderTargetType::FULLSCREEN_DEPTH_5), GpuImageFormat::D32_SFLOAT);
    EXPECT_EQ(ForgeRenderer::GetRenderTargetFlags(RenderTargetType::BLIT), 1u);
    // Channel bits times channels over 8: one of 16 bits is 2 bytes, and four of 32 bits are 16.
    EXPECT_EQ(ForgeRenderer::GetFormatByteSize(GpuImageFormat::R16_UNORM), 2u);
    EXPECT_EQ(ForgeRenderer::GetFormatByteSize(GpuImageFormat::R32G32B32A32_SFLOAT), 16u);

    test::AssertRecorder asserts;
    // These two types have no format of their own here: each call asserts and falls back to
    // R8G8B8A8_UNORM, which makes the two assertions counted below.
    for (RenderTargetType type : {RenderTargetType::SWAPCHAIN, RenderTargetType::RENDER_3D_UNRESOLVED})
        EXPECT_EQ(ForgeRenderer::GetRenderTargetFormat(type), GpuImageFormat::R8G8B8A8_UNORM);
    EXPECT_EQ(asserts.Count(), 2u);
    // BC1 packs 16 texels into 8 bytes, so it has no whole number of bytes per pixel. The answer
    // is 0 with an assertion, and a size computed from it would be 0 as well.
    EXPECT_EQ(ForgeRenderer::GetFormatByteSize(GpuImageFormat::BC1_RGBA_UNORM), 0u);
    EXPECT_TRUE(asserts.Saw("Missing size for Render Target Format"));
}

}  // namespace
}  // namespace vel
