// The bloom's settings records, its eased transitions on the world's clock and its blur samples.
#include "Code/Rendering/BloomComponent.h"

#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "SceneScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

BloomData MakeBloomRecord(const char* name, float threshold, float blur, float intensity)
{
    BloomData data;
    data.mName = HashGuid(name);
    data.BloomThreshold = threshold;
    data.BlurAmount = blur;
    data.BloomIntensity = intensity;
    data.BaseIntensity = 1.0f;
    data.BloomSaturation = 1.0f;
    data.BaseSaturation = 1.0f;
    return data;
}

class BloomComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mDrawBloom = ConfigOptions::DrawBloom;
        ConfigOptions::DrawBloom = true;
        GameDataManager::sBloomData = {MakeBloomRecord("Off", 1.0f, 0.0f, 0.0f), MakeBloomRecord("Glow", 0.5f, 2.0f, 1.0f),
                                       MakeBloomRecord("Haze", 0.1f, 4.0f, 3.0f)};
        mWorld = std::make_unique<World>();
        mBloom.Init();
    }

    void TearDown() override
    {
        mWorld.reset();
        GameDataManager::sBloomData.clear();
        ConfigOptions::DrawBloom = mDrawBloom;
    }

    void At(float seconds)
    {
        mWorld->mWorldTime = seconds;
        mBloom.Update(0.0f);
    }

    bool mDrawBloom = true;
    std::unique_ptr<World> mWorld;
    BloomComponent mBloom{nullptr};
};

TEST_F(BloomComponentTest, AMissingNameIsLoggedAndGivesTheNeutralRecord)
{
    LogCapture errors(kLogError);
    const BloomSettings missing = BloomSettings::Get("Nowhere");
    EXPECT_TRUE(errors.Contains("Bloomsetting Nowhere does not exist"));
    EXPECT_EQ(missing.mIsDefault, 1);
    EXPECT_TRUE(missing.IsNeutral());
    const BloomSettings glow = BloomSettings::Get("Glow");
    EXPECT_EQ(glow.mIsDefault, 0);
    EXPECT_EQ(glow.mName, HashGuid("Glow"));
    EXPECT_EQ(glow.mBlurAmount, 2.0f);
}

TEST_F(BloomComponentTest, NeutralValuesAndTheOptionOffLeaveTheBloomInactive)
{
    EXPECT_FALSE(mBloom.IsActive());
    mBloom.SetSettings(BloomSettings::Get("Glow"));
    EXPECT_TRUE(mBloom.IsActive());
    ConfigOptions::DrawBloom = false;
    EXPECT_FALSE(mBloom.IsActive());
    ConfigOptions::DrawBloom = true;
    mBloom.Reset();
    EXPECT_EQ(mBloom.GetCurrentValues().mName, HashGuid("Off"));
    EXPECT_EQ(mBloom.GetTargetSettings().mName, HashGuid("Off"));
}

TEST_F(BloomComponentTest, ATwoSecondTransitionFollowsTheSmoothCurve)
{
    At(10.0f);
    mBloom.StartTransition(BloomSettings::Get("Glow"), 2.0f, true);
    EXPECT_EQ(mBloom.GetTargetSettings().mName, HashGuid("Glow"));
    At(10.5f);
    EXPECT_FLOAT_EQ(mBloom.GetCurrentValues().mBloomIntensity, 0.15625f);
    EXPECT_FLOAT_EQ(mBloom.GetCurrentValues().mBlurAmount, 2.0f * 0.15625f);
    At(11.0f);
    EXPECT_FLOAT_EQ(mBloom.GetCurrentValues().mBloomIntensity, 0.5f);
    At(12.0f);
    EXPECT_EQ(mBloom.GetCurrentValues().mName, HashGuid("Glow"));
    EXPECT_EQ(mBloom.GetCurrentValues().mIsDefault, 0);
    EXPECT_FLOAT_EQ(mBloom.GetCurrentValues().mBloomIntensity, 1.0f);
    // Finished: the target is the current record again.
    At(13.0f);
    EXPECT_EQ(mBloom.GetTargetSettings().mName, HashGuid("Glow"));
}

TEST_F(BloomComponentTest, ASecondTransitionStartsFromTheValuesReached)
{
    At(0.0f);
    mBloom.StartTransition(BloomSettings::Get("Glow"), 2.0f, true);
    At(1.0f);
    mBloom.StartTransition(BloomSettings::Get("Haze"), 2.0f, true);
    At(2.0f);
    EXPECT_FLOAT_EQ(mBloom.GetCurrentValues().mBloomIntensity, 0.5f + (3.0f - 0.5f) * 0.5f);
}

TEST_F(BloomComponentTest, ADurationOfZeroAppliesAtOnceAndARunningTransitionStillEndsAtItsTarget)
{
    At(0.0f);
    mBloom.StartTransition(BloomSettings::Get("Glow"), 2.0f, true);
    mBloom.StartTransition(BloomSettings::Get("Haze"), 0.0f, true);
    EXPECT_EQ(mBloom.GetCurrentValues().mName, HashGuid("Haze"));
    At(3.0f);
    EXPECT_EQ(mBloom.GetCurrentValues().mName, HashGuid("Glow"));
    // A negative duration could never run out.
    mBloom.StartTransition(BloomSettings::Get("Haze"), -1.0f, true);
    EXPECT_EQ(mBloom.GetCurrentValues().mName, HashGuid("Haze"));
}

TEST_F(BloomComponentTest, TransitionsWaitWhileTheOptionIsOff)
{
    At(0.0f);
    mBloom.StartTransition(BloomSettings::Get("Glow"), 2.0f, true);
    ConfigOptions::DrawBloom = false;
    At(1.0f);
    EXPECT_EQ(mBloom.GetCurrentValues().mBloomIntensity, 0.0f);
    ConfigOptions::DrawBloom = true;
    At(5.0f);
    EXPECT_EQ(mBloom.GetCurrentValues().mName, HashGuid("Glow"));
}

TEST_F(BloomComponentTest, SamplesAreNormalisedGaussianTapsBetweenTexelCentres)
{
    BloomSettings settings = BloomSettings::Get("Glow");
    settings.mBlurAmount = 1.0f;
    mBloom.SetSettings(settings);
    std::vector<float> weights;
    std::vector<Vector2> offsets;
    mBloom.ComputeSamples(0.25f, 0.0f, weights, offsets);
    ASSERT_EQ(weights.size(), BloomComponent::kSampleCount);
    ASSERT_EQ(offsets.size(), BloomComponent::kSampleCount);
    EXPECT_NEAR(weights[6] / weights[7], std::exp(-0.5f), 1e-6f);
    EXPECT_EQ(weights[6], weights[8]);
    float total = 0.0f;
    for (float weight : weights)
        total += weight;
    EXPECT_NEAR(total, 1.0f, 1e-6f);
    EXPECT_EQ(offsets[7], Vector2(0.0f, 0.0f));
    EXPECT_EQ(offsets[6], Vector2(0.25f * 1.5f, 0.0f));
    EXPECT_EQ(offsets[8], Vector2(-0.25f * 1.5f, 0.0f));
    EXPECT_EQ(offsets[0], Vector2(0.25f * 13.5f, 0.0f));
}

TEST_F(BloomComponentTest, ABlurAmountOfZeroOrLessKeepsOnlyTheCentreTap)
{
    for (const float amount : {0.0f, -2.0f})
    {
        BloomSettings settings = BloomSettings::Get("Glow");
        settings.mBlurAmount = amount;
        mBloom.SetSettings(settings);
        std::vector<float> weights;
        std::vector<Vector2> offsets;
        mBloom.ComputeSamples(0.0f, 0.5f, weights, offsets);
        for (uint32_t i = 0; i < BloomComponent::kSampleCount; ++i)
            EXPECT_EQ(weights[i], i == 7 ? 1.0f : 0.0f) << amount << " " << i;
    }
}

// The tiles' four grids and the fill blocks of a frame fit the frame's Draw2D commands with a
// quarter left for the rest, up to the full-HD picture; a larger one that would not fit blurs whole.
TEST(BloomTileGridTest, TheFourGridsOfAPictureDrawnInTilesFitTheFramesDraw2DCommands)
{
    const uint32_t draw2D = RenderCommandCapacities().mCommands[static_cast<size_t>(RenderCommandKind::Draw2D)];
    EXPECT_LE(BloomComponent::kMaxTileCommands, draw2D - draw2D / 4);
    EXPECT_EQ(BloomComponent::GetTileCommandCount(1280, 720), 4u * 40 * 23 + 20 * 12);
    EXPECT_TRUE(BloomComponent::FitsTileGrid(1280, 720));
    EXPECT_TRUE(BloomComponent::FitsTileGrid(1920, 1080));
    EXPECT_EQ(BloomComponent::GetTileCount(1920) * BloomComponent::GetTileCount(1080), 2040u);
    EXPECT_FALSE(BloomComponent::FitsTileGrid(3840, 2160));
    EXPECT_FALSE(BloomComponent::FitsTileGrid(BloomComponent::kTileSize * 256, 64));
}

class BloomScreenTest : public test::SceneScreenFixture
{
protected:
    // The square's picture through the bloom of `settings` onto the swap chain; the brightness
    // (red) of the pixel three texels left of the square and of one inside it.
    std::pair<int, int> BloomedSquare(const BloomSettings& settings)
    {
        RenderTarget2D* picture = RecordSquarePicture();
        BloomComponent bloom(&mTargets);
        bloom.Init();
        bloom.SetSettings(settings);
        bloom.Draw(picture, nullptr, Rectangle(0, 0, kSceneWidth, kSceneHeight));
        const std::vector<uint8_t> pixels = ReplayAndReadBack();
        EXPECT_FALSE(mTargets.IsLocked(RenderTargetType::BLOOM_TARGET1));
        return {PixelAt(pixels, 57, 32)[0], PixelAt(pixels, 63, 31)[0]};
    }
};

TEST_F(BloomScreenTest, TheBloomBrightensTheDarkAroundABrightSquare)
{
    BloomSettings settings;
    settings.mBloomThreshold = 0.1f;
    settings.mBlurAmount = 2.0f;
    settings.mBloomIntensity = 1.0f;
    const auto [outside, inside] = BloomedSquare(settings);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(inside, 255);
}

// The bloom drawn in tiles beside the same bloom of whole-screen blurs, frame after frame. The
// first blur's target starts white, as another effect may leave it: the tiles never clear it, and
// the second blur reads it around the tiles.
class BloomTilesScreenTest : public BloomScreenTest
{
protected:
    void SetUp() override
    {
        BloomScreenTest::SetUp();
        mTiles = ConfigOptions::DrawBloomTiles;
    }

    void TearDown() override
    {
        ConfigOptions::DrawBloomTiles = mTiles;
        BloomScreenTest::TearDown();
    }

    // The post effects' targets, the mask and the tiles at width x height, the picture's size and
    // the full viewport's.
    void UsePictureSize(int32_t width, int32_t height)
    {
        mWidth = width;
        mHeight = height;
        mTargets.ReleaseRenderTargets();
        for (RenderTargetType type : {RenderTargetType::FULLSCREEN_TARGET1, RenderTargetType::BLOOM_TARGET1,
                                      RenderTargetType::BLOOM_TARGET2})
            mTargets.CreateRenderTarget(width, height, type, 1, RenderTargetType::NONE);
        mTargets.CreateRenderTarget(BloomComponent::GetMaskSize(width), BloomComponent::GetMaskSize(height),
                                    RenderTargetType::BLOOM_MASK, 1, RenderTargetType::NONE);
        mTargets.CreateRenderTarget(BloomComponent::GetTileCount(width), BloomComponent::GetTileCount(height),
                                    RenderTargetType::BLOOM_TILES, 1, RenderTargetType::NONE);
        Resolution::sFullViewport = Rectangle(0, 0, width, height);
        Resolution::sViewport = Resolution::sFullViewport;
    }

    // The swap chain after the bloom of a black picture with a white square at `square`.
    std::vector<uint8_t> Bloomed(bool tiles, const RectangleF& square)
    {
        ConfigOptions::DrawBloomTiles = tiles;
        DrawManager::SetRenderTarget(mTargets.GetRenderTarget(RenderTargetType::BLOOM_TARGET1), nullptr, nullptr);
        DrawManager::Clear(Color(0xFFFFFFFFu), true, false, false);
        RenderTarget2D* picture = mTargets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET1);
        DrawManager::SetRenderTarget(picture, nullptr, nullptr);
        DrawManager::Clear(Color(0xFF000000u), true, false, false);
        BeginPlainBatch();
        DrawManager::DrawRectangle(square, Color(0xFFFFFFFFu));
        DrawManager::End();
        BloomComponent bloom(&mTargets);
        bloom.Init();
        BloomSettings settings;
        settings.mBloomThreshold = 0.5f;
        settings.mBlurAmount = 3.0f;
        settings.mBloomIntensity = 1.0f;
        bloom.SetSettings(settings);
        bloom.Draw(picture, nullptr, Rectangle(0, 0, mWidth, mHeight));
        return ReplayAndReadBack();
    }

    // The largest channel difference of the two pictures over the picture's area.
    int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const
    {
        int largest = 0;
        for (int32_t y = 0; y < mHeight; ++y)
        {
            for (int32_t x = 0; x < mWidth; ++x)
            {
                for (int channel = 0; channel < 3; ++channel)
                    largest = std::max(largest, std::abs(PixelAt(a, x, y)[channel] - PixelAt(b, x, y)[channel]));
            }
        }
        return largest;
    }

    int32_t mWidth = kSceneWidth;
    int32_t mHeight = kSceneHeight;
    bool mTiles = true;
};

// The square lies in the 8-pixel band above the lower row of tiles, so those tiles are blurred from
// top to bottom while the side-to-side blur skips them.
TEST_F(BloomTilesScreenTest, TheTilesDrawThePictureOfTheWholeScreenBlurs)
{
    UsePictureSize(kSceneWidth, kSceneHeight);
    const RectangleF square(60.0f, 16.0f, 8.0f, 8.0f);
    const std::vector<uint8_t> tiled = Bloomed(true, square);
    const std::vector<uint8_t> whole = Bloomed(false, square);
    ASSERT_EQ(tiled.size(), whole.size());
    EXPECT_LE(LargestDifference(tiled, whole), 2);
    // Below the square the bloom reaches into the lower row of tiles; far off it the picture is black.
    EXPECT_GT(PixelAt(whole, 63, 34)[0], 0);
    EXPECT_EQ(PixelAt(tiled, 63, 50)[0], 0);
    EXPECT_EQ(PixelAt(tiled, 10, 40)[0], 0);
    EXPECT_EQ(PixelAt(tiled, 120, 10)[0], 0);
}

// A picture whose size is no whole number of tiles or blocks: the last column and row of tiles are
// cut, and a square in the corner blooms across the cut tiles up to the picture's edges.
TEST_F(BloomTilesScreenTest, TilesCutByThePicturesEdgesDrawTheSamePicture)
{
    UsePictureSize(118, 60);
    const RectangleF square(106.0f, 47.0f, 7.0f, 7.0f);
    const std::vector<uint8_t> tiled = Bloomed(true, square);
    const std::vector<uint8_t> whole = Bloomed(false, square);
    ASSERT_EQ(tiled.size(), whole.size());
    EXPECT_LE(LargestDifference(tiled, whole), 2);
    EXPECT_GT(PixelAt(whole, 109, 58)[0], 0);
    EXPECT_GT(PixelAt(whole, 96, 50)[0], 0);
    EXPECT_EQ(PixelAt(tiled, 40, 20)[0], 0);
}

TEST_F(BloomScreenTest, NeutralSettingsLeaveThePictureAsItWas)
{
    const auto [outside, inside] = BloomedSquare(BloomSettings());
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 255);
}

}  // namespace
}  // namespace vel
