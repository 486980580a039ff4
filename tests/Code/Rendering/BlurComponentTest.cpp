// The radial blur's strength and distance moving linearly towards their targets.
#include "Code/Rendering/BlurComponent.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(BlurComponentTest, StrengthRisesLinearlyFromZeroAndARepeatChangesNothing)
{
    BlurComponent blur(nullptr);
    blur.SetStrength(1.0f, 2.0f);
    blur.Update(0.5f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.25f);
    blur.SetStrength(1.0f, 2.0f);
    blur.Update(0.5f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.5f);
    // Another target continues from the value reached.
    blur.SetStrength(0.0f, 1.0f);
    blur.Update(0.5f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.25f);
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
    blur.SetStrength(1.0f, 2.0f);
    blur.Update(1.0f);
    EXPECT_FLOAT_EQ(blur.GetStrength(), 0.5f);
}

}  // namespace
}  // namespace vel
