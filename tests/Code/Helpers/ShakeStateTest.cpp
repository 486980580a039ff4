#include "Code/Helpers/ShakeState.h"

#include "Code/Helpers/MathHelpers.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

// The targets the shake picks over `steps` updates of dt.
std::vector<Vector2> CollectTargets(ShakeState& shake, float dt, int steps)
{
    std::vector<Vector2> targets;
    for (int i = 0; i < steps; ++i)
    {
        shake.Update(dt);
        if (targets.empty() || !(targets.back() == shake.mTargetOffset))
            targets.push_back(shake.mTargetOffset);
    }
    return targets;
}

TEST(ShakeStateTest, StartResetsAndSetsTheSwing)
{
    ShakeState shake;
    shake.mEnding = true;
    shake.mEndRate = 3.0f;
    shake.mOffset = {1.0f, 1.0f};
    shake.mOwnerValueA = 2.0f;
    shake.Start(8.0f, 100.0f);
    EXPECT_TRUE(shake.mStarted);
    EXPECT_TRUE(shake.mResetFlag);
    EXPECT_FALSE(shake.mEnding);
    EXPECT_EQ(shake.mEndRate, 0.0f);
    EXPECT_EQ(shake.mOwnerValueA, 0.0f);
    EXPECT_EQ(shake.mRemaining, FLT_MAX);
    EXPECT_EQ(shake.mAmplitude, 8.0f);
    EXPECT_EQ(shake.mAmplitudeSquared, 64.0f);
    EXPECT_EQ(shake.mSpeed, 100.0f);
    EXPECT_GE(shake.mAngle, 0.0f);
    EXPECT_LE(shake.mAngle, kTwoPi);
    EXPECT_EQ(shake.mOffset, (Vector2{0.0f, 0.0f}));
}

TEST(ShakeStateTest, FixedAxisAlternatesAcrossTheCentre)
{
    ShakeState shake;
    shake.Start(8.0f, 100.0f);
    shake.mFixedAxis = true;
    shake.mAngle = 0.0f;
    const std::vector<Vector2> targets = CollectTargets(shake, 1.0f / 60.0f, 60);
    ASSERT_GE(targets.size(), 4u);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(targets[i].x, i % 2 == 0 ? -8.0f : 8.0f, 1e-4f);
        EXPECT_NEAR(targets[i].y, 0.0f, 1e-4f);
    }
}

TEST(ShakeStateTest, FreeTargetsStayOnTheCircleRoughlyOpposite)
{
    ShakeState shake;
    shake.Start(8.0f, 100.0f);
    float previousAngle = shake.mAngle;
    for (int i = 0; i < 600; ++i)
    {
        const float before = shake.mAngle;
        shake.Update(1.0f / 60.0f);
        if (shake.mAngle == before)
            continue;
        EXPECT_NEAR(Vector2Length(shake.mTargetOffset), 8.0f, 1e-4f);
        // Opposite the last direction, turned by at most a quarter of pi.
        EXPECT_LE(AngleDifference(shake.mAngle, previousAngle + kPi), 0.7853982f + 1e-5f);
        previousAngle = shake.mAngle;
    }
}

TEST(ShakeStateTest, EndRateSlowsTheShakeThenSettlesIt)
{
    const float dt = 1.0f / 100.0f;
    ShakeState shake;
    shake.Start(8.0f, 200.0f);
    shake.mRemaining = 1.0f;
    shake.mEndRate = 50.0f;
    float elapsed = 0.0f;
    float slowedAt = -1.0f;
    while (!shake.IsFinished() && elapsed < 20.0f)
    {
        shake.Update(dt);
        elapsed += dt;
        if (slowedAt < 0.0f && shake.mSpeed == 10.0f)
            slowedAt = elapsed;
        if (elapsed < 0.99f)
        {
            EXPECT_FALSE(shake.mEnding);
        }
    }
    EXPECT_TRUE(shake.IsFinished());
    // (200 - 10) / 50 = 3.8 s after the duration.
    EXPECT_NEAR(slowedAt, 4.8f, 0.03f);
    EXPECT_EQ(shake.mAmplitude, 0.0f);
    EXPECT_EQ(shake.mOffset, (Vector2{0.0f, 0.0f}));
    // At 10 units per second the drift home takes at most 0.8 s.
    EXPECT_LT(elapsed, slowedAt + 0.85f);
}

TEST(ShakeStateTest, WithoutEndRateTheDurationEndsIt)
{
    ShakeState shake;
    shake.Start(4.0f, 50.0f);
    EXPECT_FALSE(shake.IsFinished());
    shake.mRemaining = 0.5f;
    shake.Update(0.25f);
    EXPECT_FALSE(shake.IsFinished());
    shake.Update(0.25f);
    EXPECT_TRUE(shake.IsFinished());
    EXPECT_FALSE(shake.mEnding);
}

TEST(ShakeStateTest, RatesChangeSpeedAndAmplitude)
{
    ShakeState shake;
    shake.Start(4.0f, 50.0f);
    shake.mSpeedRate = 10.0f;
    shake.mAmplitudeRate = -2.0f;
    shake.Update(0.5f);
    EXPECT_FLOAT_EQ(shake.mSpeed, 55.0f);
    EXPECT_FLOAT_EQ(shake.mAmplitude, 3.0f);
    EXPECT_FLOAT_EQ(shake.mAmplitudeSquared, 9.0f);
}

}  // namespace
}  // namespace vel
