/*
 * Drives a flash value through Update and checks where it stands and when it expires. The value
 * either pulses between a minimum and a maximum or moves in a straight line to a fixed target.
 * mRemaining holds the life of the flash: FLT_MAX for an endless one, a smaller positive number
 * for a timed one, and a negative number once it has expired. Init overwrites the settings, so the
 * tests change fields only after it has run.
 */
#include "Code/Helpers/FlashState.h"

#include "Code/Helpers/MathHelpers.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

FlashState MakeFlash()
{
    FlashState flash;
    // These values differ from the start values, so the first test can tell that Init really
    // replaces them.
    flash.mColor = Color(0xFF102030u);
    flash.mRemaining = 1.0f;
    flash.mPhase = 2.0f;
    flash.mActive = true;
    flash.Init();
    return flash;
}

TEST(FlashStateTest, InitSetsTheStartValues)
{
    const FlashState flash = MakeFlash();
    EXPECT_EQ(flash.mExpiredCount, 0u);
    EXPECT_FALSE(flash.mActive);
    EXPECT_FALSE(flash.mExpireAfterCycle);
    EXPECT_TRUE(flash.mWasRising);
    EXPECT_FALSE(flash.mRising);
    EXPECT_EQ(flash.mSpeed, 1.0f);
    EXPECT_EQ(flash.mMinValue, 0.25f);
    EXPECT_EQ(flash.mMaxValue, 0.65f);
    EXPECT_EQ(flash.mRemaining, FLT_MAX);
    EXPECT_EQ(flash.mFixedValue, -1.0f);
    EXPECT_EQ(flash.mFixedTarget, -1.0f);
    // This is -pi/4, the phase at which the pulse stands at its minimum, as the value of 0.25
    // below confirms.
    EXPECT_EQ(flash.mPhase, -0.7853982f);
    EXPECT_EQ(flash.mColor, Color(0xFFFFFFFFu));
    EXPECT_TRUE(flash.mInitFlag);
    EXPECT_FLOAT_EQ(flash.GetValue(), 0.25f);
}

// Runs updates of dt until the flash expires or `limit` seconds have passed; the elapsed time.
float RunUntilExpired(FlashState& flash, float dt, float limit)
{
    float elapsed = 0.0f;
    // A negative mRemaining is the sign of expiry; the limit ends the loop for a flash that never
    // expires.
    while (flash.mRemaining >= 0.0f && elapsed < limit)
    {
        flash.Update(dt);
        elapsed += dt;
    }
    return elapsed;
}

TEST(FlashStateTest, PulsesBetweenItsLimits)
{
    struct Case
    {
        float speed;
        float peakTime;
    };
    // The rise takes pi / 2 seconds divided by the speed and the fall takes as long again, so at
    // speed 2 the peak comes at pi / 4 and the minimum at pi / 2.
    const Case cases[] = {{1.0f, kPi / 2.0f}, {2.0f, kPi / 4.0f}, {0.5f, kPi}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        FlashState flash = MakeFlash();
        flash.mSpeed = c.speed;
        flash.Update(c.peakTime);
        EXPECT_NEAR(flash.GetValue(), 0.65f, 1e-6f);
        flash.Update(c.peakTime);
        EXPECT_NEAR(flash.GetValue(), 0.25f, 1e-6f);
        EXPECT_GT(flash.mRemaining, 0.0f);  // endless
    }
}

TEST(FlashStateTest, OneShotExpiresAfterOneCycle)
{
    const float dt = 1.0f / 600.0f;
    FlashState flash = MakeFlash();
    flash.mExpireAfterCycle = true;
    const float elapsed = RunUntilExpired(flash, dt, 10.0f);
    EXPECT_EQ(flash.mRemaining, -1.0f);
    // The first update after the minimum, which comes at pi seconds.
    EXPECT_GT(elapsed, kPi);
    // Pi seconds is about 1884.96 steps of 1/600 s, so expiry at step 1885 or 1886 passes.
    EXPECT_LT(elapsed, kPi + 2.0f * dt);
}

TEST(FlashStateTest, TimedFlashRunsOut)
{
    FlashState flash = MakeFlash();
    // The first update leaves 0.25 of the 0.5 seconds, and the second takes more than that.
    flash.mRemaining = 0.5f;
    flash.Update(0.25f);
    EXPECT_GT(flash.mRemaining, 0.0f);
    flash.Update(0.5f);
    EXPECT_LT(flash.mRemaining, 0.0f);
}

TEST(FlashStateTest, FixedTargetIsApproachedThenAOneShotExpires)
{
    FlashState flash = MakeFlash();
    // Each update moves the value by 2 x 0.125 = 0.25, so the fourth reaches 1.0. Expiry waits for
    // the fifth, which finds the target already reached. These fractions are exact in binary,
    // hence the exact comparison.
    flash.mFixedValue = 0.0f;
    flash.mFixedTarget = 1.0f;
    flash.mSpeed = 2.0f;
    flash.mExpireAfterCycle = true;
    for (int i = 0; i < 4; ++i)
    {
        flash.Update(0.125f);
        EXPECT_GT(flash.mRemaining, 0.0f) << "update " << i;
    }
    EXPECT_EQ(flash.GetValue(), 1.0f);
    flash.Update(0.125f);
    EXPECT_EQ(flash.mRemaining, -1.0f);
}

TEST(FlashStateTest, FixedTargetWithoutOneShotHoldsItsValue)
{
    FlashState flash = MakeFlash();
    flash.mFixedValue = 1.0f;
    flash.mFixedTarget = 0.5f;
    flash.mSpeed = 1.0f;
    flash.Update(0.25f);
    EXPECT_EQ(flash.GetValue(), 0.75f);
    // The first of these updates goes from 0.75 to 0.5, and the other four must neither overshoot
    // the target nor end the flash.
    for (int i = 0; i < 5; ++i)
        flash.Update(0.25f);
    EXPECT_EQ(flash.GetValue(), 0.5f);
    EXPECT_GT(flash.mRemaining, 0.0f);
}

TEST(FlashStateTest, CopyKeepsTheSettingsAndRestartsTheRun)
{
    FlashState source = MakeFlash();
    // The fields get values other than the start values, so a copied field can be told from a
    // reset one.
    source.mActive = true;
    source.mExpireAfterCycle = true;
    source.mSpeed = 3.0f;
    source.mMinValue = 0.1f;
    source.mRemaining = 2.0f;
    source.mFixedValue = 0.4f;
    source.mFixedTarget = 0.9f;
    source.mPhase = 1.0f;
    source.mColor = Color(0xFF00FF00u);
    FlashState copy;
    EXPECT_EQ(&CopyFlashState(copy, source), &copy);
    EXPECT_TRUE(copy.mActive);
    EXPECT_EQ(copy.mSpeed, 3.0f);
    EXPECT_EQ(copy.mMinValue, 0.1f);
    EXPECT_EQ(copy.mRemaining, 2.0f);
    EXPECT_EQ(copy.mColor, Color(0xFF00FF00u));
    // From here on the source's values must not come through: the one-shot flag, the fixed value
    // and target and the phase are back at their start values.
    EXPECT_FALSE(copy.mExpireAfterCycle);
    EXPECT_EQ(copy.mFixedValue, -1.0f);
    EXPECT_EQ(copy.mFixedTarget, -1.0f);
    EXPECT_EQ(copy.mPhase, -0.7853982f);
}

}  // namespace
}  // namespace vel
