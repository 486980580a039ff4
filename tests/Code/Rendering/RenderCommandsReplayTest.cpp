// First pixels: frames recorded into the ring, replayed on the (test's) render thread through the
// draw manager's executors and the renderer's batches, and read back from the swap chain byte for
// byte against images the tests paint themselves.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace vel
{
namespace
{

// Tests record or execute draws against an offscreen renderer and compare the result with an
// expected image, or with the list of effects, commands or draws the frame produced. The base
// fixture goes through the ring: commands are added, ReplayFrame publishes and replays them, and
// ReadBack fetches the pixels. The fixtures derived from it add the depth pre-pass, the default
// targets, or batches closed directly through the draw manager's executors between a frame begin
// and a frame end. All of them share the process-wide renderer and ring state, so each SetUp
// starts it and each TearDown undoes it in reverse. Draws have an effect only inside a batch, and
// a clear waits for the next batch.
constexpr uint32_t kWidth = test::HeadlessRenderer::kWidth;
constexpr uint32_t kHeight = test::HeadlessRenderer::kHeight;
constexpr uint8_t kBlit2D = static_cast<uint8_t>(ShaderEffectType::Blit2D);
// The source rectangle of the tests' sprites. Their textures are of one colour, so the pixels do
// not depend on which part is sampled.
const Rectangle kWhole(0, 0, -1, -1);

struct Rgb
{
    uint8_t r, g, b;
};

// An RGBA image of the window's size, painted by the test.
struct Image
{
    // Starts as zeros, alpha included, while rendered pixels are expected with alpha 255. Each
    // test therefore fills the whole window with its background first.
    std::vector<uint8_t> mPixels = std::vector<uint8_t>(kWidth * kHeight * 4);

    // The rectangle must lie inside the image, as nothing is clipped here. Later fills cover
    // earlier ones, so the calls follow the order of the draws.
    void Fill(const Rectangle& rect, Rgb colour)
    {
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
            for (int32_t x = rect.x; x < rect.x + rect.width; ++x)
            {
                // Rows are kWidth pixels of four bytes without padding: the pixel at (8, 1) starts
                // at byte (kWidth + 8) * 4.
                uint8_t* pixel = &mPixels[(y * kWidth + x) * 4];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
                pixel[3] = 255;
            }
    }
};

// Where two images first differ, for the failure message; empty when they are equal.
std::string FirstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected)
{
    // Checked first, because the loop below indexes both images by the size of the first.
    if (actual.size() != expected.size())
        return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    for (size_t i = 0; i < actual.size(); i += 4)
    {
        if (memcmp(&actual[i], &expected[i], 4) == 0)
            continue;
        // Undoes the row layout: byte 4 * (kWidth + 3) belongs to pixel kWidth + 3, reported as
        // (3, 1).
        const size_t pixel = i / 4;
        auto rgba = [](const uint8_t* p) {
            return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
                   std::to_string(p[3]);
        };
        return "pixel (" + std::to_string(pixel % kWidth) + ", " + std::to_string(pixel / kWidth) + ") is " +
               rgba(&actual[i]) + ", expected " + rgba(&expected[i]);
    }
    return "";
}

// The ring's frames from recording to pixels. A test adds its commands, calls ReplayFrame and then
// ReadBack, and may repeat this for further frames since ReplayFrame frees the slot again.
class RenderCommandsReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mBlit = ConfigOptions::UseSwapchainBlit;
        // With the blit off, the swap chain target is drawn to directly and a frame with a batch
        // presents. The test of the blit turns it on again after this.
        ConfigOptions::UseSwapchainBlit = false;
        // The flag must have its value by now, so a derived fixture sets it in its constructor.
        ASSERT_TRUE(mRenderer.Start(kWidth, kHeight, "offscreen", mFullSizeEffectBuffers));
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
    }
    void TearDown() override
    {
        // The textures are removed while the renderer still runs.
        for (Texture2D* texture : mTextures)
            ForgeRenderer::RemoveTexture(texture, true);
        mRenderer.Stop();
        ConfigOptions::UseSwapchainBlit = mBlit;
    }

    // Makes a small texture of one opaque colour, so that a sprite of any size shows exactly that
    // colour. The fixture keeps it for TearDown, and tests need not remove it.
    Texture2D* Solid(Rgb colour)
    {
        constexpr uint32_t kSide = 4;
        auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kSide * kSide * 4));
        // The Color format holds blue, green, red, alpha in memory.
        for (uint32_t i = 0; i < kSide * kSide; ++i)
        {
            // The colour 10, 20, 200 is stored as 200, 20, 10, 255. The read-back image is in red,
            // green, blue order, so a mix-up here would show as swapped channels.
            pixels[i * 4] = colour.b;
            pixels[i * 4 + 1] = colour.g;
            pixels[i * 4 + 2] = colour.r;
            pixels[i * 4 + 3] = 255;
        }
        Texture2D* texture = ForgeRenderer::CreateTexture2D(kSide, kSide, SurfaceFormat::Color, pixels,
                                                            kSide * kSide * 4, "solid", 0, 1, true);
        mTextures.push_back(texture);
        return texture;
    }

    // The default target cleared to `clear`, then one opaque screen-quad batch.
    static void RecordClearAndBegin(Rgb clear)
    {
        // The target is set before the clear that is meant for it. The batch opened at the end is
        // left open, so the caller adds its draws and then AddEnd.
        RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        RenderCommands::AddClear(Color(clear.r, clear.g, clear.b, 255), true, false, false);
        RenderCommands::AddSetViewport(Rectangle(0, 0, kWidth, kHeight));
        RenderCommands::AddBegin(ForgeCommonBlendState::Opaque, ForgeCommonDepthState::None, 0, kBlit2D,
                                 RenderParams(), Matrix4::Identity());
    }

    // Publishes the recorded frame and replays it as the render thread does.
    static void ReplayFrame()
    {
        // The frame must be published before Finish can replay it, and FinishRead then gives the
        // slot back for the next recording.
        RenderCommands::FinishWrite();
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }

    static std::vector<uint8_t> ReadBack()
    {
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        // Image and FirstDifference both compute with the fixed window size, so another size would
        // make their pixel positions meaningless. These are expectations, not assertions, because
        // a fatal assertion cannot be used in a function that returns a value.
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        return pixels;
    }

    test::HeadlessRenderer mRenderer;
    std::vector<Texture2D*> mTextures;
    bool mBlit = false;
    // Passed to the renderer by SetUp; LargeBatchDrawingTest sets it.
    bool mFullSizeEffectBuffers = false;
};

TEST_F(RenderCommandsReplayTest, SpritesOfChangingTexturesLandOnTheClearedSwapChainAndPresent)
{
    const Rgb background{20, 40, 60};
    const Rgb red{255, 0, 0};
    const Rgb green{0, 255, 0};
    const Rgb blue{10, 20, 200};
    Texture2D* redTexture = Solid(red);
    Texture2D* greenTexture = Solid(green);
    Texture2D* blueTexture = Solid(blue);
    // The count is compared with its value before the frame, so the test does not depend on where
    // it starts.
    const uint64_t presents = ForgeRenderer::GetPresentCount();

    RecordClearAndBegin(background);
    // Textures A, A, B, C: three sub-batches, each drawn with its own texture.
    RenderCommands::AddDraw2D(redTexture, Rectangle(0, 0, 8, 8), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddDraw2D(redTexture, Rectangle(8, 8, 8, 8), Color(0xFFFFFFFFu), kWhole);
    // This call uses the overload with a float rectangle; whole numbers must land on the same
    // pixels as an integer rectangle.
    RenderCommands::AddDraw2D(greenTexture, RectangleF(20.0f, 4.0f, 10.0f, 6.0f), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddDraw2D(blueTexture, Rectangle(40, 30, 24, 18), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    ReplayFrame();

    // Three sub-batches still make one present for the frame.
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), presents + 1);
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
    expected.Fill(Rectangle(0, 0, 8, 8), red);
    expected.Fill(Rectangle(8, 8, 8, 8), red);
    expected.Fill(Rectangle(20, 4, 10, 6), green);
    expected.Fill(Rectangle(40, 30, 24, 18), blue);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

TEST_F(RenderCommandsReplayTest, ThroughTheBlitTargetTheSceneReachesTheSwapChainOnlyWithTheBlitBatch)
{
    // Set after SetUp has saved the option, so TearDown restores the earlier value.
    ConfigOptions::UseSwapchainBlit = true;
    const Rgb background{0, 0, 0};
    const Rgb yellow{250, 200, 0};
    Texture2D* yellowTexture = Solid(yellow);
    const uint64_t presents = ForgeRenderer::GetPresentCount();

    // The scene alone lands in the blit target: nothing presents.
    RecordClearAndBegin(background);
    RenderCommands::AddDraw2D(yellowTexture, Rectangle(16, 16, 16, 16), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    ReplayFrame();
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), presents);

    // The scene is recorded again in the same frame as the blit, so that one replay both fills the
    // blit target and copies it.
    RecordClearAndBegin(background);
    RenderCommands::AddDraw2D(yellowTexture, Rectangle(16, 16, 16, 16), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    // A null target leads to the swap chain here, while the scene's own target was redirected to
    // the blit target.
    DrawManager::SetRenderTarget(nullptr, nullptr, 0);
    DrawManager::SetViewport(Rectangle(0, 0, kWidth, kHeight));
    // This call opens and closes a batch of its own, so the scene's batch must have ended before
    // it.
    DrawManager::DrawFullscreenTexture(ForgeRenderer::GetBlitTarget(), kWidth, kHeight, kBlit2D);
    ReplayFrame();
    // One present over both frames: the first frame added none.
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), presents + 1);
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
    expected.Fill(Rectangle(16, 16, 16, 16), yellow);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

TEST_F(RenderCommandsReplayTest, AClearIsPerformedByTheNextBatchOnlyAndAFrameWithoutOneDoesNotPresent)
{
    const uint64_t presents = ForgeRenderer::GetPresentCount();
    RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
    // No batch follows in this frame, so the white clear is never drawn and nothing presents.
    RenderCommands::AddClear(Color(255, 255, 255, 255), true, false, false);
    ReplayFrame();
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), presents);

    // The clear of the first batch is consumed: a second batch keeps what the first drew.
    const Rgb magenta{200, 0, 200};
    const Rgb cyan{0, 200, 200};
    Texture2D* magentaTexture = Solid(magenta);
    Texture2D* cyanTexture = Solid(cyan);
    RecordClearAndBegin(Rgb{5, 5, 5});
    RenderCommands::AddDraw2D(magentaTexture, Rectangle(0, 0, 4, 4), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    // Opened without a new clear and in the same frame. Had the first clear stayed pending, it
    // would run again here and wipe the magenta square.
    RenderCommands::AddBegin(ForgeCommonBlendState::Opaque, ForgeCommonDepthState::None, 0, kBlit2D, RenderParams(),
                             Matrix4::Identity());
    RenderCommands::AddDraw2D(cyanTexture, Rectangle(60, 44, 4, 4), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    ReplayFrame();
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), presents + 1);
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), Rgb{5, 5, 5});
    expected.Fill(Rectangle(0, 0, 4, 4), magenta);
    expected.Fill(Rectangle(60, 44, 4, 4), cyan);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

// The marked section of a frame: a blended batch of three opaque sprites, whose depth the pre-pass
// lays down with the depth-only effect before the walk draws them.
class RenderCommandsZPassTest : public RenderCommandsReplayTest
{
protected:
    // The base comes first, so the renderer and ring are ready. Both pre-pass settings are static
    // and are saved for TearDown.
    void SetUp() override
    {
        RenderCommandsReplayTest::SetUp();
        mCullRadius = RenderMesh::sZPassCullRadius;
        mDoZPass = RenderCommands::sDoZPass;
        // All three sprites must reach the pre-pass, as the order test counts their quads in the
        // vertex buffer.
        RenderMesh::sZPassCullRadius = 0.0f;
    }
    void TearDown() override
    {
        RenderMesh::sZPassCullRadius = mCullRadius;
        RenderCommands::sDoZPass = mDoZPass;
        // Released before the base fixture removes the texture it refers to.
        TextureHandleManager::ReleaseHandle(mHandle);
        RenderCommandsReplayTest::TearDown();
    }

    // The effects of the frame's batches, in the order they were closed.
    std::vector<uint8_t> ReplayMarkedFrame(uint8_t blendState)
    {
        // Made on the first call and kept, since a test may replay several frames.
        if (!mHandle.IsValid())
            mHandle = TextureHandleManager::CreateHandle(Solid(Rgb{1, 2, 3}), HashGuid("zpassSprite"));
        RenderCommands::AddMarkZPass(true);
        RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        RenderCommands::AddClear(Color(0, 0, 0, 255), true, false, false);
        RenderCommands::AddSetViewport(Rectangle(0, 0, kWidth, kHeight));
        RenderCommands::AddBegin(blendState, ForgeCommonDepthState::DepthRead, 0,
                                 static_cast<uint8_t>(ShaderEffectType::Default), RenderParams(), Matrix4::Identity());
        for (uint32_t i = 1; i <= 3; ++i)
        {
            Drawable* drawable = RenderCommands::GetDrawable(i);
            *drawable = Drawable();
            drawable->mTexture = mHandle;
            drawable->mDepth = 1.0f;
            // The sprites stand at x 10, 20 and 30, so each quad can be recognised in the vertex
            // buffer by its x.
            drawable->mPosition = Vector4{10.0f * i, 10.0f, 0.0f, 0.0f};
            RenderCommands::AddDraw(i);
        }
        // Three drawables and the unused index 0.
        RenderCommands::SetDrawableCount(4);
        RenderCommands::AddEnd();
        RenderCommands::AddMarkZPass(false);
        ReplayFrame();
        // Returned by value, so a later frame that fills the lists again does not change an
        // earlier result.
        return gShaderDumpLists[gShaderDumpSlot];
    }

    TextureHandle mHandle;
    float mCullRadius = 0.0f;
    bool mDoZPass = true;
};

constexpr uint8_t kZOnly = static_cast<uint8_t>(ShaderEffectType::ZOnly);
constexpr uint8_t kDefault = static_cast<uint8_t>(ShaderEffectType::Default);

TEST_F(RenderCommandsZPassTest, BlendedBatchesOfMarkedSectionsAreDrawnForDepthFirst)
{
    // Two entries for one recorded batch: first the depth-only pass, then the ordinary draw.
    EXPECT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::AlphaBlend), (std::vector<uint8_t>{kZOnly, kDefault}));
    EXPECT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::Additive), (std::vector<uint8_t>{kDefault}))
        << "an additive batch has no opaque parts";
    // With the pre-pass off, the alpha-blended batch that gave two entries above gives one.
    RenderCommands::sDoZPass = false;
    EXPECT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::AlphaBlend), (std::vector<uint8_t>{kDefault}));
}

TEST_F(RenderCommandsZPassTest, ThePrePassLaysDownEachRunOfDrawsBackToFront)
{
    RenderCommands::sDoZPass = true;
    // This frame is also the one whose vertices are read below, so no other frame may be replayed
    // in between.
    ASSERT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::AlphaBlend), (std::vector<uint8_t>{kZOnly, kDefault}));
    // Both effects share one vertex buffer per frame slot: the pre-pass's quads come first, then the
    // walk's. The frame's slot is the one holding them.
    const ShaderEffect& effect = gShaderEffects[kZOnly];
    // The quad numbers below hold only while both effects write into the same buffer.
    ASSERT_EQ(effect.mVertexBufferIndex, gShaderEffects[kDefault].mVertexBufferIndex);
    const GeometryBufferSet& set = g2DGeometrySets[effect.mVertexBufferIndex];
    const uint32_t stride = effect.mVertexStride;
    // A quad has four vertices and x is the first float of a vertex, so quad 3 starts at byte 12 *
    // stride. Copying the bytes avoids reading a float through a pointer of another type.
    auto quadX = [stride](const uint8_t* vertices, uint32_t quad) {
        float x = 0.0f;
        memcpy(&x, vertices + quad * 4 * stride, sizeof(x));
        return x;
    };
    const uint8_t* vertices = nullptr;
    // A buffer without a mapping, or whose first x is still zero, is passed over. The frame's
    // first quad is expected at a nonzero x.
    for (GpuBuffer* buffer : set.mBuffers)
    {
        const auto* mapped = buffer ? static_cast<const uint8_t*>(buffer->mCpuMappedAddress) : nullptr;
        if (mapped && quadX(mapped, 0) != 0.0f)
            vertices = mapped;
    }
    ASSERT_NE(vertices, nullptr);
    // Quads 0 to 2 come from the pre-pass and quads 3 to 5 from the walk, three sprites each.
    const float depthOrder[3] = {quadX(vertices, 0), quadX(vertices, 1), quadX(vertices, 2)};
    const float drawOrder[3] = {quadX(vertices, 3), quadX(vertices, 4), quadX(vertices, 5)};
    // The walk keeps the recorded order. Strictly rising values also make sure that the reversal
    // checked next is not met by three equal numbers.
    EXPECT_LT(drawOrder[0], drawOrder[1]);
    EXPECT_LT(drawOrder[1], drawOrder[2]);
    // Exact comparison works because both passes draw the same sprites: sprites 1, 2, 3 of the
    // walk appear as 3, 2, 1 in the pre-pass.
    EXPECT_EQ(depthOrder[0], drawOrder[2]);
    EXPECT_EQ(depthOrder[1], drawOrder[1]);
    EXPECT_EQ(depthOrder[2], drawOrder[0]);
}

TEST_F(RenderCommandsZPassTest, AClearThePrePassPerformedIsSkippedByTheWalk)
{
    RenderCommands::sDoZPass = true;
    const Rgb background{30, 60, 90};
    const Rgb magenta{200, 0, 200};
    const Rgb cyan{0, 200, 200};
    Texture2D* magentaTexture = Solid(magenta);
    Texture2D* cyanTexture = Solid(cyan);
    // This batch lies outside the marked section, so the pre-pass leaves it to the walk, which
    // clears to the background and draws magenta.
    RecordClearAndBegin(background);
    RenderCommands::AddDraw2D(magentaTexture, Rectangle(0, 0, 8, 8), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    RenderCommands::AddMarkZPass(true);
    RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
    // The pre-pass performs this white clear before the walk begins. The walk's own first clear
    // then covers the white, so none of it is left in the image.
    RenderCommands::AddClear(Color(255, 255, 255, 255), true, false, false);
    // The batch has to be alpha blended: the pre-pass takes such batches, and without it this
    // clear would be left to the walk.
    RenderCommands::AddBegin(ForgeCommonBlendState::AlphaBlend, ForgeCommonDepthState::None, 0, kBlit2D,
                             RenderParams(), Matrix4::Identity());
    RenderCommands::AddDraw2D(cyanTexture, Rectangle(20, 20, 8, 8), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    RenderCommands::AddMarkZPass(false);
    ReplayFrame();

    // Run again in the walk, the marked clear would wipe the sprite drawn before it.
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
    expected.Fill(Rectangle(0, 0, 8, 8), magenta);
    expected.Fill(Rectangle(20, 20, 8, 8), cyan);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

TEST_F(RenderCommandsReplayTest, AFullScreenTextureIsOneBatchInTheRingAndForTheRecorder)
{
    const Rgb teal{0, 128, 128};
    Texture2D* texture = Solid(teal);
    std::vector<DrawRequest::Kind> requests;
    DrawManager::SetRenderTarget(nullptr, nullptr, 0);
    // The recorder is set after SetRenderTarget, so that call is absent from the requests while
    // its command is in the ring: three requests, but four commands.
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request.mKind); };
    DrawManager::DrawFullscreenTexture(texture, kWidth, kHeight, kBlit2D);
    // Reset at once, because the recorder refers to a local vector and must not outlive it.
    DrawManager::sRecorder = nullptr;
    EXPECT_FALSE(DrawManager::IsInBegin());
    EXPECT_EQ(requests, (std::vector<DrawRequest::Kind>{DrawRequest::Kind::Begin, DrawRequest::Kind::FullscreenTexture,
                                                        DrawRequest::Kind::End}));

    RenderCommands::FinishWrite();
    // The order list is read between publishing and replaying, which is why this test does not use
    // ReplayFrame.
    std::vector<RenderCommandKind> kinds;
    for (uint32_t i = 0; i < RenderCommands::GetReadOrderCount(); ++i)
        kinds.push_back(GetOrderKind(RenderCommands::GetReadOrder(i)));
    EXPECT_EQ(kinds, (std::vector<RenderCommandKind>{RenderCommandKind::SetRenderTarget, RenderCommandKind::Begin,
                                                     RenderCommandKind::Draw2D, RenderCommandKind::End}));
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), teal);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

// The depth copy into the half-screen targets, which needs all three of the default targets.
class RenderCommandsDepthCopyTest : public RenderCommandsReplayTest
{
protected:
    void TearDown() override
    {
        // The targets are taken out of use before they are removed, so the ring keeps no pointer
        // to a removed one.
        RenderCommands::SetDefaultTargets(nullptr, nullptr, nullptr);
        for (RenderTarget2D* target : {mColor, mDepthSource, mDepthTarget})
            ForgeRenderer::RemoveRenderTarget(target);
        RenderCommandsReplayTest::TearDown();
    }

    RenderTarget2D* mColor = nullptr;
    RenderTarget2D* mDepthSource = nullptr;
    RenderTarget2D* mDepthTarget = nullptr;
};

TEST_F(RenderCommandsDepthCopyTest, RunsOnlyWithAllThreeDefaultTargets)
{
    // The colour and depth destinations have half the window's size on each side, while the depth
    // source has the full size.
    mColor = ForgeRenderer::CreateRenderTarget(kWidth / 2, kHeight / 2, RenderTargetType::HALFSCREEN_2, 1, nullptr);
    mDepthSource = ForgeRenderer::CreateRenderTarget(kWidth, kHeight, RenderTargetType::FULLSCREEN_DEPTH, 1, nullptr);
    mDepthTarget = ForgeRenderer::CreateRenderTarget(kWidth / 2, kHeight / 2, RenderTargetType::HALFSCREEN_DEPTH, 1,
                                                     nullptr);
    // Without this check a failed creation would turn the first case into one of those where no
    // copy is expected.
    ASSERT_TRUE(mColor && mDepthSource && mDepthTarget);
    struct Case
    {
        RenderTarget2D* mColor;
        RenderTarget2D* mDepthSource;
        RenderTarget2D* mDepthTarget;
        bool mCopies;
    };
    // After the complete set, each case leaves out one target, so each is shown to be needed by
    // itself.
    const Case cases[] = {
        {mColor, mDepthSource, mDepthTarget, true},
        {nullptr, mDepthSource, mDepthTarget, false},
        {mColor, nullptr, mDepthTarget, false},
        {mColor, mDepthSource, nullptr, false},
    };
    constexpr uint8_t kBlit2DDepth = static_cast<uint8_t>(ShaderEffectType::Blit2DDepth);
    for (const Case& c : cases)
    {
        RenderCommands::SetDefaultTargets(c.mColor, c.mDepthSource, c.mDepthTarget);
        // Nothing is recorded, so the copy is the only work that can add an effect to the list.
        ReplayFrame();
        EXPECT_EQ(gShaderDumpLists[gShaderDumpSlot], c.mCopies ? std::vector<uint8_t>{kBlit2DDepth}
                                                               : std::vector<uint8_t>{})
            << "colour " << c.mColor << ", depth source " << c.mDepthSource << ", depth target " << c.mDepthTarget;
    }
}

// Batches built by the test's own meshes and closed through the executors, inside one frame of the
// (test's) render thread.
class BatchDrawingTest : public RenderCommandsReplayTest
{
protected:
    // The meshes go first, as their vertices lie in the arenas that are rewound next.
    void TearDown() override
    {
        mMeshes.clear();
        RenderMesh::ResetArenaCounters(false);
        RenderCommandsReplayTest::TearDown();
    }

    // The frame begins with the swap chain bound and cleared to `clear` by its first batch.
    static bool BeginFrame(Rgb clear)
    {
        // A test that gets true must close the frame with CmdRecord_EndFrame; on false nothing was
        // recorded.
        if (!ForgeRenderer::CmdRecord_BeginFrame())
            return false;
        // The executors are called directly, so these commands skip the ring and take effect in
        // call order.
        DrawManager::ExecuteSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        DrawManager::ExecuteClear(true, false, Color(clear.r, clear.g, clear.b, 255), 1.0f, 0.0f, false);
        return true;
    }

    // An opaque batch of screen quads whose pixels are scaled by `scale`.
    static void BeginQuads(float scale = 1.0f, uint8_t effect = kBlit2D)
    {
        // The matrix scales positions as well as sizes: at scale 2 a quad of side 2 at x 2 covers
        // x 4 to 7.
        DrawManager::ExecuteBegin(ForgeCommonBlendState::Opaque, ForgeCommonDepthState::None, 0, effect,
                                  RenderParams(), Matrix4::Scale(scale, scale, 1.0f));
    }

    // A screen quad of `texture` over `destination`; a null texture gives a mesh without one.
    RenderMesh* Quad(Texture2D* texture, const Rectangle& destination)
    {
        // A deque does not move its elements when it grows at the end, so pointers returned
        // earlier, which an open batch may still hold, stay valid.
        RenderMesh& mesh = mMeshes.emplace_back();
        // The build needs a texture for its coordinates even when the mesh is to have none, so the
        // white one serves for that.
        ForgeTexture* uvSource = texture ? texture : const_cast<ForgeTexture*>(DrawManager::GetWhiteTexture());
        RenderMesh::BuildScreenQuad(mesh, uvSource, destination, kWhole, Color(0xFFFFFFFFu), Vector4());
        // Set after the build, so that a mesh asked for without a texture does not keep the white
        // one.
        mesh.mTexture = texture;
        return &mesh;
    }

    std::deque<RenderMesh> mMeshes;
};

TEST_F(BatchDrawingTest, AMeshWithoutTextureTakesItsSubBatchsTextureAndNoTexturedMeshAnother)
{
    const Rgb background{10, 10, 10};
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    Texture2D* a = Solid(red);
    Texture2D* b = Solid(blue);
    const Rectangle places[3] = {Rectangle(0, 0, 8, 8), Rectangle(16, 0, 8, 8), Rectangle(32, 0, 8, 8)};
    struct Case
    {
        Texture2D* mTextures[3];
        Rgb mColours[3];
    };
    // A mesh without texture joins the sub-batch that is open. At the front it takes the texture
    // of the next mesh, a; in the middle that of the one before, a; at the end b. The textured
    // meshes keep their own in all three cases.
    const Case cases[] = {
        {{nullptr, a, b}, {red, red, blue}},
        {{a, nullptr, b}, {red, red, blue}},
        {{a, b, nullptr}, {red, blue, blue}},
    };
    for (size_t n = 0; n < std::size(cases); ++n)
    {
        const Case& c = cases[n];
        // Each case has a frame of its own with its own clear, so no pixels carry over from the
        // case before.
        ASSERT_TRUE(BeginFrame(background));
        BeginQuads();
        for (int i = 0; i < 3; ++i)
            DrawManager::DrawCurrentMesh(Quad(c.mTextures[i], places[i]));
        DrawManager::ExecuteEnd();
        ForgeRenderer::CmdRecord_EndFrame();
        Image expected;
        expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
        for (int i = 0; i < 3; ++i)
            expected.Fill(places[i], c.mColours[i]);
        EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "") << "case " << n;
    }
}

TEST_F(BatchDrawingTest, UsedUpUniformCopiesSkipTheBatchAndLeaveTheEarlierCopiesAlone)
{
    // The number comes from the effect's constants. Five batches exceed it by one, and the places
    // and expectations below are laid out for exactly that.
    const uint32_t copies = GetShaderEffectConstants(ShaderEffectType::Blit2D).mUniformCopies;
    ASSERT_EQ(copies, 4u) << "the places below fit four copies and one batch more";
    const Rgb background{0, 0, 0};
    const Rgb green{0, 220, 0};
    Texture2D* texture = Solid(green);
    // Each scale gives the effect's block another value, so every batch needs a copy of its own.
    const float scales[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    // Scaled, the quads start at x 0, 4, 12, 20 and 30 with sides 2, 4, 6, 8 and 10, so none
    // overlaps another. A batch drawn with the wrong copy of the block would show at the wrong
    // place.
    const Rectangle places[] = {Rectangle(0, 0, 2, 2), Rectangle(2, 0, 2, 2), Rectangle(4, 0, 2, 2),
                                Rectangle(5, 0, 2, 2), Rectangle(6, 0, 2, 2)};
    test::AssertRecorder recorder;
    ASSERT_TRUE(BeginFrame(background));
    for (int i = 0; i < 5; ++i)
    {
        BeginQuads(scales[i]);
        DrawManager::DrawCurrentMesh(Quad(texture, places[i]));
        DrawManager::ExecuteEnd();
    }
    ForgeRenderer::CmdRecord_EndFrame();
    EXPECT_TRUE(recorder.Saw("Ran out of Uniform Buffers for Resource"));
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
    // The fifth batch found no copy left, so its place from x 30 on stays background. The first
    // four must still be drawn with their own scales.
    for (int i = 0; i < 4; ++i)
    {
        const int32_t scale = static_cast<int32_t>(scales[i]);
        // For the fourth quad this gives x 5 * 4 = 20 and a side of 8.
        expected.Fill(Rectangle(places[i].x * scale, 0, 2 * scale, 2 * scale), green);
    }
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

// A model part of `vertexCount` vertices at the origin, placed in the static buffers of the model
// effect with indices 0, 1, 2, ...; false when refused.
bool PlaceModelPart(GrannyMeshData& part, uint32_t vertexCount, int32_t indexCount)
{
    // The values are all zero because the test looks at where a part is placed, not at its shape.
    // Each list still needs one entry for each vertex.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        for (std::vector<uint32_t>& list : part.mPositions)
            list.push_back(0);
        for (uint32_t k = 0; k < 4; ++k)
        {
            part.mBoneIndices[k].push_back(0);
            part.mBoneWeights[k].push_back(0);
        }
        part.mNormals.push_back(0);
        part.mTexCoords[0].push_back(0);
        part.mTexCoords[1].push_back(0);
    }
    part.mIndexCount = indexCount;
    // Filled in by PrepareVertexData with the packed vertices of the part.
    uint8_t* vertices = nullptr;
    ForgeRenderer::PrepareVertexData(ModelVertexSource{&part, vertexCount, static_cast<uint32_t>(indexCount)}, vertices,
                                     ShaderEffectType::Granny3D);
    auto* indices = static_cast<uint16_t*>(VEL_ALLOC(sizeof(uint16_t) * indexCount));
    // The indices start over when there are more of them than vertices: 4 vertices and 6 indices
    // give 0, 1, 2, 3, 0, 1. The vertex count must not be zero.
    for (int32_t i = 0; i < indexCount; ++i)
        indices[i] = static_cast<uint16_t>(i % vertexCount);
    // The place in the static buffers is kept in the part's mFirstVertex and mFirstIndex, from
    // which the test later forms the expected draws.
    return ForgeRenderer::RequestBufferUpdate(vertices, vertexCount, indices, static_cast<uint32_t>(indexCount),
                                              ShaderEffectType::Granny3D, part.mFirstVertex, part.mFirstIndex);
}

TEST_F(BatchDrawingTest, AModelEffectDrawsEveryMeshFromItsOwnPlaceInTheStaticBuffers)
{
    GrannyMeshData parts[3];
    // The parts differ in both counts, so a draw that used another part's range would be noticed.
    ASSERT_TRUE(PlaceModelPart(parts[0], 3, 3));
    ASSERT_TRUE(PlaceModelPart(parts[1], 4, 6));
    ASSERT_TRUE(PlaceModelPart(parts[2], 5, 9));
    // The placements land at the frame begin; the batch draws parts 2, 0 and 2 again.
    ASSERT_TRUE(BeginFrame(Rgb{0, 0, 0}));
    BeginQuads(1.0f, static_cast<uint8_t>(ShaderEffectType::Granny3D));
    // Resource data is set after the batch has begun and before ExecuteEnd draws it.
    ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("ObjDepth"), 0.0f);
    // The pass that draws models gives the batch its view-to-clip matrix.
    ForgeRenderer::CmdRecord_SetResourceDataMatrix(HashGuid("ViewToClipCenter"), Matrix4::Identity());
    // Neither the order of placement nor free of repeats, and part 1 is left out. Offsets that
    // simply ran on from draw to draw would not match.
    const int order[] = {2, 0, 2};
    // The batch is given pointers to these, so they must live until ExecuteEnd.
    RenderMesh meshes[3];
    for (int i = 0; i < 3; ++i)
    {
        meshes[i].mModelSource = &parts[order[i]];
        meshes[i].mVertexCount = static_cast<uint32_t>(parts[order[i]].mPositions[0].size());
        meshes[i].mIndexCount = static_cast<uint32_t>(parts[order[i]].mIndexCount);
        ForgeRenderer::AddToBatch(&meshes[i], false);
    }
    // Only commands recorded from here on are examined, which leaves out those of the frame's
    // beginning.
    const size_t recorded = GetFrameCmd()->mCommands.size();
    test::AssertRecorder recorder;
    LogCapture log;
    DrawManager::ExecuteEnd();
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> draws;
    const std::vector<GpuRecordedCommand>& commands = GetFrameCmd()->mCommands;
    // Binding and other commands lie between the draws, so the draws are picked out by type and
    // their order is kept.
    for (size_t i = recorded; i < commands.size(); ++i)
        if (const auto* draw = std::get_if<GpuRecordedDraw>(&commands[i]))
            draws.emplace_back(draw->mIndexCount, draw->mFirstIndex, draw->mFirstVertex);
    ForgeRenderer::CmdRecord_EndFrame();

    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_FALSE(log.Contains("updateDescriptorSet")) << "every uniform block of the effect is bound";
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> expected;
    // One draw for each mesh is expected, so the repeated part must appear twice.
    for (int part : order)
        expected.emplace_back(parts[part].mIndexCount, parts[part].mFirstIndex, parts[part].mFirstVertex);
    EXPECT_EQ(draws, expected);
}

// Batches large enough to reach the staging's and the 16-bit indices' limits, on the effects'
// full-size geometry buffers.
class LargeBatchDrawingTest : public BatchDrawingTest
{
protected:
    // Set in the constructor because the base SetUp already passes the flag to the renderer.
    LargeBatchDrawingTest() { mFullSizeEffectBuffers = true; }
};

TEST_F(LargeBatchDrawingTest, ASubBatchEndsBeforeItsVerticesPassWhatItsIndicesReach)
{
    const Rgb background{0, 0, 0};
    const Rgb orange{250, 120, 0};
    Texture2D* texture = Solid(orange);
    // The same mesh can be queued many times, so 16,384 quads need just one build.
    RenderMesh* first = Quad(texture, Rectangle(0, 0, 8, 8));
    RenderMesh* last = Quad(texture, Rectangle(40, 30, 8, 8));
    ASSERT_TRUE(BeginFrame(background));
    BeginQuads();
    // 65,536 vertices of one texture fill the reach of 16-bit indices; the last quad's pass it.
    for (uint32_t i = 0; i < 65536 / 4; ++i)
        ForgeRenderer::AddToBatch(first, false);
    // The first 16,384 quads use vertices 0 to 65,535. This one would start at 65,536, which a
    // 16-bit index cannot hold, so it must open a new sub-batch.
    ForgeRenderer::AddToBatch(last, false);
    DrawManager::ExecuteEnd();
    ForgeRenderer::CmdRecord_EndFrame();
    Image expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
    // With wrapped indices the last quad would be drawn from the first one's vertices, and its
    // place at (40, 30) would stay black.
    expected.Fill(Rectangle(0, 0, 8, 8), orange);
    expected.Fill(Rectangle(40, 30, 8, 8), orange);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

TEST_F(LargeBatchDrawingTest, AFullStagingDrawsWhatFitsAndTheFrameGoesOn)
{
    const Rgb background{40, 40, 40};
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    Texture2D* a = Solid(red);
    Texture2D* b = Solid(blue);
    const ShaderEffect& effect = gShaderEffects[kBlit2D];
    ASSERT_GT(effect.mVertexStride, 0u);
    const uint64_t frameBytes = g2DGeometrySets[effect.mVertexBufferIndex].mSize;
    // The staging must be the larger of the two, so that the batch meets both limits: the
    // staging's while it is filled and the frame buffer's while it is drawn.
    ASSERT_LT(frameBytes, gVertexUploadBufSize) << "the staging outgrows the frame's buffer of screen quads";
    // The staging holds `fit` quads and the batch has one more. The frame's buffer takes the first
    // sub-batches of them: those are drawn, the later ones and the one past the staging are not.
    const uint32_t fit = (gVertexUploadBufSize - 1) / (4 * effect.mVertexStride);
    RenderMesh* staged = Quad(a, Rectangle(0, 0, 8, 8));
    // It has its own texture and place, so it would show as a blue square at x 16 if it were drawn
    // after all.
    RenderMesh* dropped = Quad(b, Rectangle(16, 0, 8, 8));
    RenderMesh* after = Quad(b, Rectangle(32, 0, 8, 8));
    test::AssertRecorder recorder;
    ASSERT_TRUE(BeginFrame(background));
    BeginQuads();
    for (uint32_t i = 0; i < fit; ++i)
        ForgeRenderer::AddToBatch(staged, false);
    ForgeRenderer::AddToBatch(dropped, false);
    DrawManager::ExecuteEnd();
    // A second batch in the same frame shows that the overflow ended with the first one and left
    // room for more.
    BeginQuads();
    DrawManager::DrawCurrentMesh(after);
    DrawManager::ExecuteEnd();
    ForgeRenderer::CmdRecord_EndFrame();

    // Two reports are expected, one for the staging that ran out and one for the frame's buffer
    // that could not take all of its sub-batches.
    EXPECT_TRUE(recorder.Saw("gVertexUploadBuffer temp memory ran out for effect ShaderEffectType::Blit2D!"));
    EXPECT_TRUE(recorder.Saw("bytes available"));
    Image expected;
    // The area at x 16 is left as background, since the quad past the staging is dropped.
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background);
    expected.Fill(Rectangle(0, 0, 8, 8), red);
    expected.Fill(Rectangle(32, 0, 8, 8), blue);
    EXPECT_EQ(FirstDifference(ReadBack(), expected.mPixels), "");
}

}  // namespace
}  // namespace vel
