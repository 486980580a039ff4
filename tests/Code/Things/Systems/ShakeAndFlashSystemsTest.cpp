#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Systems/FlashSystem.h"
#include "Code/Things/Systems/ShakeSystem.h"
#include "Code/Things/ThingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel
{
namespace
{

using ShakeAndFlashSystemsTest = test::ThingFixture;

TEST_F(ShakeAndFlashSystemsTest, ShakesRunAtRealTimeAndEnd)
{
    Thing thing;
    ShakeComponent& shake = *thing.EnsureShake();
    ShakeSystem system;
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(shake.GetOffset(), Vector2());

    // In slow motion at half speed a shake of one second ends after half a second of world time.
    mWorld->mSpeedModifier = 0.5f;
    shake.Start(400.0f, 10.0f, 1.0f, 0.0f);
    ASSERT_TRUE(shake.IsShaking());
    EXPECT_TRUE(system.UpdateThing(&thing, 0.25f));
    // On the x axis only: the swing heads for the far end of the axis.
    EXPECT_NEAR(std::fabs(shake.mState->mTargetOffset.x), 10.0f, 1e-4f);
    EXPECT_NEAR(shake.mState->mTargetOffset.y, 0.0f, 1e-4f);
    EXPECT_FALSE(system.UpdateThing(&thing, 0.25f));
    EXPECT_FALSE(shake.mState.has_value());

    shake.Start(400.0f, 10.0f, 1.0f, -1.0f);
    EXPECT_FALSE(shake.mState->mFixedAxis);
    shake.Retune(100.0f, 3.0f);
    EXPECT_EQ(shake.mState->mAmplitudeSquared, 9.0f);
    shake.Reset();
    EXPECT_FALSE(shake.IsShaking());
}

TEST_F(ShakeAndFlashSystemsTest, TimedFlashesEndAndSteadyTintsStay)
{
    Thing thing;
    FlashComponent& flash = *thing.EnsureFlash();
    FlashSystem system;
    flash.mFlash.mActive = true;
    flash.mFlash.mRemaining = 0.5f;
    EXPECT_TRUE(system.UpdateThing(&thing, 0.25f));
    EXPECT_TRUE(system.UpdateThing(&thing, 0.25f));
    EXPECT_FALSE(system.UpdateThing(&thing, 0.25f));
    EXPECT_EQ(flash.mFlash.mExpiredCount, 1u);

    // With a steady colour the ended flash becomes a full-strength tint of it, and stays.
    flash.mFlash.mRemaining = 0.1f;
    flash.mSteadyColor = Color(0xFF00FF00u);
    EXPECT_TRUE(system.UpdateThing(&thing, 0.25f));
    EXPECT_TRUE(flash.mFlash.mActive);
    EXPECT_EQ(flash.mFlash.mColor.ToArgb(), 0xFF00FF00u);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(system.UpdateThing(&thing, 0.25f));
    EXPECT_FLOAT_EQ(flash.mFlash.GetValue(), 1.0f);

    flash.Reset();
    EXPECT_FALSE(flash.HasSteadyColor());
    EXPECT_FALSE(system.UpdateThing(&thing, 0.25f));
}

}  // namespace
}  // namespace vel
