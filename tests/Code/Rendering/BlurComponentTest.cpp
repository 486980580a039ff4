// The radial blur's strength and distance moving linearly towards their targets.
#include "Code/Rendering/BlurComponent.h"

#include "SceneScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

TEST(BlurComponentTest, StrengthRisesLinearlyFromZeroAndARepeatChangesNothing)
{
    BlurComponent blur(nullptr);
    blur.SetStrength(1.0f, 2.0f);
    // Half a second of a two-second rise to 1 gives 0.5 / 2 = 0.25.
    blur.Update(0.5f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.25f);
    // Asking again for the target already under way must not restart the rise. Restarted from 0.25
    // over two seconds, the next half second would reach 0.4375 instead of 0.5.
    blur.SetStrength(1.0f, 2.0f);
    blur.Update(0.5f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.5f);
    // Another target continues from the value reached.
    blur.SetStrength(0.0f, 1.0f);
    // Half of the one-second fall from 0.5 to 0 leaves 0.25.
    blur.Update(0.5f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.25f);
    // This step runs past the end of the change: 1.5 seconds at that rate would give -0.25, so the
    // value has to stop at its target.
    blur.Update(1.0f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.0f);
    EXPECT_EQ(blur.GetDistance(), 0.0f);
}

TEST(BlurComponentTest, ADurationOfZeroAppliesTheTargetAtOnce)
{
    BlurComponent blur(nullptr);
    blur.SetDistance(0.75f, 0.0f);
    EXPECT_EQ(blur.GetDistance(), 0.75f);
    blur.SetDistance(0.25f, 0.0f);
    EXPECT_EQ(blur.GetDistance(), 0.25f);
    blur.SetStrength(0.5f, -1.0f);
    EXPECT_EQ(blur.GetStrength(), 0.5f);
    blur.Update(1.0f);
    EXPECT_EQ(blur.GetDistance(), 0.25f);
}

TEST(BlurComponentTest, AfterAResetTheNextChangeStartsFromZero)
{
    BlurComponent blur(nullptr);
    blur.SetStrength(1.0f, 1.0f);
    blur.Update(1.0f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 1.0f);
    blur.Reset();
    EXPECT_EQ(blur.GetStrength(), 0.0f);
    // The target is the one reached before the reset, yet it has to count as a new change: one of
    // two seconds from 0 gives 0.5.
    blur.SetStrength(1.0f, 2.0f);
    blur.Update(1.0f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.5f);
}

using BlurScreenTest = test::SceneScreenFixture;

TEST_F(BlurScreenTest, TheRadialBlurSpreadsABrightSquareOutward)
{
    RenderTarget2D* picture = RecordSquarePicture();
    BlurComponent blur(&mTargets);
    // Durations of zero put both values in place, so no Update is needed before the draw.
    blur.SetDistance(1.0f, 0.0f);
    blur.SetStrength(1.0f, 0.0f);
    blur.Draw(mTargets.GetHandle(picture), nullptr, Rectangle(0, 0, kSceneWidth, kSceneHeight));
    const std::vector<uint8_t> pixels = ReplayAndReadBack();
    // The rays run from the centre, inside the square, outward; the light fades along them.
    EXPECT_EQ(PixelAt(pixels, 63, 31)[0], 255);
    EXPECT_GT(PixelAt(pixels, 71, 32)[0], PixelAt(pixels, 120, 32)[0]);
    EXPECT_GT(PixelAt(pixels, 56, 32)[0], 0);
    EXPECT_FALSE(mTargets.IsLocked(RenderTargetType::BLOOM_TARGET1));
}

TEST_F(BlurScreenTest, NoStrengthDrawsNothing)
{
    // A distance of zero is enough to skip the draw, although the strength is 0.5.
    BlurComponent blur(&mTargets);
    blur.SetDistance(0.0f, 0.0f);
    blur.SetStrength(0.5f, 0.0f);
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    blur.Draw(TextureHandle(), nullptr, Rectangle(0, 0, kSceneWidth, kSceneHeight));
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    // Anything the blur recorded would raise the count above one.
    EXPECT_EQ(RenderCommands::GetReadOrderCount(), 1u);
    RenderCommands::FinishRead(false);
}

}  // namespace
}  // namespace vel
