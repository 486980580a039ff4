// First pixels: frames recorded into the ring, replayed on the (test's) render thread through the
// draw manager's executors and the renderer's batches, and read back from the swap chain byte for
// byte against images the tests paint themselves.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Os/Memory.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr uint32_t kWidth = test::HeadlessRenderer::kWidth;
constexpr uint32_t kHeight = test::HeadlessRenderer::kHeight;
constexpr uint8_t kBlit2D = static_cast<uint8_t>(ShaderEffectType::Blit2D);
const Rectangle kWhole(0, 0, -1, -1);

struct Rgb
{
    uint8_t r, g, b;
};

// An RGBA image of the window's size, painted by the test.
struct Image
{
    std::vector<uint8_t> mPixels = std::vector<uint8_t>(kWidth * kHeight * 4);

    void Fill(const Rectangle& rect, Rgb colour)
    {
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
            for (int32_t x = rect.x; x < rect.x + rect.width; ++x)
            {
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
    if (actual.size() != expected.size())
        return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
    for (size_t i = 0; i < actual.size(); i += 4)
    {
        if (memcmp(&actual[i], &expected[i], 4) == 0)
            continue;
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

class RenderCommandsReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mBlit = ConfigOptions::UseSwapchainBlit;
        ConfigOptions::UseSwapchainBlit = false;
        ASSERT_TRUE(mRenderer.Start());
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
    }
    void TearDown() override
    {
        for (Texture2D* texture : mTextures)
            ForgeRenderer::RemoveTexture(texture, true);
        mRenderer.Stop();
        ConfigOptions::UseSwapchainBlit = mBlit;
    }

    Texture2D* Solid(Rgb colour)
    {
        constexpr uint32_t kSide = 4;
        auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kSide * kSide * 4));
        // The Color format holds blue, green, red, alpha in memory.
        for (uint32_t i = 0; i < kSide * kSide; ++i)
        {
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
        RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        RenderCommands::AddClear(Color(clear.r, clear.g, clear.b, 255), true, false, false);
        RenderCommands::AddSetViewport(Rectangle(0, 0, kWidth, kHeight));
        RenderCommands::AddBegin(ForgeCommonBlendState::Opaque, ForgeCommonDepthState::None, 0, kBlit2D,
                                 RenderParams(), Matrix4::Identity());
    }

    // Publishes the recorded frame and replays it as the render thread does.
    static void ReplayFrame()
    {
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
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        return pixels;
    }

    test::HeadlessRenderer mRenderer;
    std::vector<Texture2D*> mTextures;
    bool mBlit = false;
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
    const uint64_t presents = ForgeRenderer::GetPresentCount();

    RecordClearAndBegin(background);
    // Textures A, A, B, C: three sub-batches, each drawn with its own texture.
    RenderCommands::AddDraw2D(redTexture, Rectangle(0, 0, 8, 8), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddDraw2D(redTexture, Rectangle(8, 8, 8, 8), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddDraw2D(greenTexture, RectangleF(20.0f, 4.0f, 10.0f, 6.0f), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddDraw2D(blueTexture, Rectangle(40, 30, 24, 18), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    ReplayFrame();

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

    RecordClearAndBegin(background);
    RenderCommands::AddDraw2D(yellowTexture, Rectangle(16, 16, 16, 16), Color(0xFFFFFFFFu), kWhole);
    RenderCommands::AddEnd();
    DrawManager::SetRenderTarget(nullptr, nullptr, 0);
    DrawManager::SetViewport(Rectangle(0, 0, kWidth, kHeight));
    DrawManager::DrawFullscreenTexture(ForgeRenderer::GetBlitTarget(), kWidth, kHeight, kBlit2D);
    ReplayFrame();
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
    void SetUp() override
    {
        RenderCommandsReplayTest::SetUp();
        mCullRadius = RenderMesh::sZPassCullRadius;
        mDoZPass = RenderCommands::sDoZPass;
        RenderMesh::sZPassCullRadius = 0.0f;
    }
    void TearDown() override
    {
        RenderMesh::sZPassCullRadius = mCullRadius;
        RenderCommands::sDoZPass = mDoZPass;
        TextureHandleManager::ReleaseHandle(mHandle);
        RenderCommandsReplayTest::TearDown();
    }

    // The effects of the frame's batches, in the order they were closed.
    std::vector<uint8_t> ReplayMarkedFrame(uint8_t blendState)
    {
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
            drawable->mPosition = Vector4{10.0f * i, 10.0f, 0.0f, 0.0f};
            RenderCommands::AddDraw(i);
        }
        RenderCommands::SetDrawableCount(4);
        RenderCommands::AddEnd();
        RenderCommands::AddMarkZPass(false);
        ReplayFrame();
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
    EXPECT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::AlphaBlend), (std::vector<uint8_t>{kZOnly, kDefault}));
    EXPECT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::Additive), (std::vector<uint8_t>{kDefault}))
        << "an additive batch has no opaque parts";
    RenderCommands::sDoZPass = false;
    EXPECT_EQ(ReplayMarkedFrame(ForgeCommonBlendState::AlphaBlend), (std::vector<uint8_t>{kDefault}));
}

}  // namespace
}  // namespace vel
