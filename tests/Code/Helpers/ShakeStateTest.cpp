// A shake as its owner sees it: the offset it applies, step by step.
#include "Code/Helpers/ShakeState.h"

#include "Code/Helpers/MathHelpers.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr float kShakeStep = 1.0f / 60.0f;
constexpr float kShakeTolerance = 1e-3f;

struct ShakeSwing
{
    std::vector<Vector2> mOffsets;  // after each step
    std::vector<Vector2> mReached;  // the offsets that touched the circle of the amplitude
};

ShakeSwing RunShake(ShakeState& shake, float amplitude, int steps, float dt = kShakeStep)
{
    ShakeSwing swing;
    for (int i = 0; i < steps; ++i)
    {
        shake.Update(dt);
        swing.mOffsets.push_back(shake.mOffset);
        if (std::fabs(Vector2Length(shake.mOffset) - amplitude) < kShakeTolerance)
            swing.mReached.push_back(shake.mOffset);
    }
    return swing;
}

float OffsetDistance(Vector2 a, Vector2 b)
{
    return Vector2Length({a.x - b.x, a.y - b.y});
}

float AngleBetweenOffsets(Vector2 a, Vector2 b)
{
    const float cosine = (a.x * b.x + a.y * b.y) / (Vector2Length(a) * Vector2Length(b));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

TEST(ShakeStateTest, AStartedShakeSwingsFromTheCentreWithinItsAmplitudeAtItsSpeed)
{
    ShakeState shake;
    shake.Start(3.0f, 40.0f);
    shake.Update(0.5f);
    shake.Start(8.0f, 100.0f);
    EXPECT_EQ(shake.mOffset, (Vector2{0.0f, 0.0f})) << "a new start begins at the centre";
    EXPECT_FALSE(shake.IsFinished()) << "a shake without a duration goes on";

    const ShakeSwing swing = RunShake(shake, 8.0f, 600);
    Vector2 previous{0.0f, 0.0f};
    for (const Vector2& offset : swing.mOffsets)
    {
        EXPECT_LE(Vector2Length(offset), 8.0f + kShakeTolerance);
        EXPECT_LE(OffsetDistance(offset, previous), 100.0f * kShakeStep + kShakeTolerance);
        previous = offset;
    }
    // 600 steps cover 1000 units: dozens of swings of at most 16.
    EXPECT_GT(swing.mReached.size(), 50u);
    EXPECT_FALSE(shake.IsFinished());
}

TEST(ShakeStateTest, EachSwingHeadsRoughlyOppositeTheLast)
{
    ShakeState shake;
    shake.Start(8.0f, 100.0f);
    const ShakeSwing swing = RunShake(shake, 8.0f, 600);
    ASSERT_GT(swing.mReached.size(), 2u);
    for (size_t i = 1; i < swing.mReached.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Opposite, turned by at most a quarter of pi either way.
        EXPECT_GE(AngleBetweenOffsets(swing.mReached[i - 1], swing.mReached[i]), kPi - kPi / 4.0f - kShakeTolerance);
    }
}

TEST(ShakeStateTest, AFixedAxisSwingsAlongOneLineThroughTheCentre)
{
    ShakeState shake;
    shake.Start(8.0f, 100.0f);
    shake.mFixedAxis = true;
    shake.mAngle = 0.0f;
    const ShakeSwing swing = RunShake(shake, 8.0f, 60);
    for (const Vector2& offset : swing.mOffsets)
        EXPECT_NEAR(offset.y, 0.0f, kShakeTolerance);
    ASSERT_GE(swing.mReached.size(), 4u);
    for (size_t i = 1; i < swing.mReached.size(); ++i)
        EXPECT_NEAR(swing.mReached[i].x, -swing.mReached[i - 1].x, kShakeTolerance) << i;
}

TEST(ShakeStateTest, WithoutAnEndRateTheShakeStopsWhenItsTimeRunsOut)
{
    ShakeState shake;
    shake.Start(4.0f, 50.0f);
    shake.mRemaining = 0.5f;
    shake.Update(0.25f);
    EXPECT_FALSE(shake.IsFinished());
    shake.Update(0.25f);
    EXPECT_TRUE(shake.IsFinished());
}

TEST(ShakeStateTest, WithAnEndRateTheShakeSlowsAfterItsTimeAndSettlesAtTheCentre)
{
    const float dt = 1.0f / 100.0f;
    ShakeState shake;
    shake.Start(8.0f, 200.0f);
    shake.mRemaining = 1.0f;
    shake.mEndRate = 50.0f;
    float elapsed = 0.0f;
    float lastStepLength = 0.0f;
    Vector2 previous = shake.mOffset;
    while (!shake.IsFinished() && elapsed < 20.0f)
    {
        shake.Update(dt);
        elapsed += dt;
        lastStepLength = OffsetDistance(shake.mOffset, previous);
        previous = shake.mOffset;
    }
    EXPECT_TRUE(shake.IsFinished());
    EXPECT_EQ(shake.mOffset, (Vector2{0.0f, 0.0f}));
    // The speed eases from 200 to 10 at 50 per second (3.8 s after the duration), then the offset
    // drifts home at 10 units per second, from at most 8 units away.
    EXPECT_GT(elapsed, 1.0f + 3.8f - 0.03f);
    EXPECT_LT(elapsed, 1.0f + 3.8f + 0.85f);
    EXPECT_LE(lastStepLength, 10.0f * dt + kShakeTolerance);
}

float WidestOffset(const std::vector<Vector2>& offsets, size_t begin, size_t end)
{
    float widest = 0.0f;
    for (size_t i = begin; i < end; ++i)
        widest = std::max(widest, Vector2Length(offsets[i]));
    return widest;
}

float LongestShakeStep(const std::vector<Vector2>& offsets, size_t begin, size_t end)
{
    float longest = 0.0f;
    for (size_t i = begin + 1; i < end; ++i)
        longest = std::max(longest, OffsetDistance(offsets[i], offsets[i - 1]));
    return longest;
}

TEST(ShakeStateTest, ASpeedRateQuickensTheSwing)
{
    ShakeState shake;
    shake.Start(50.0f, 50.0f);
    shake.mSpeedRate = 100.0f;
    const ShakeSwing swing = RunShake(shake, 50.0f, 180);
    // 50 units per second at the start, 150 after one second, 250 after two.
    EXPECT_LE(LongestShakeStep(swing.mOffsets, 0, 60), 150.0f * kShakeStep + kShakeTolerance);
    EXPECT_GE(LongestShakeStep(swing.mOffsets, 120, 180), 250.0f * kShakeStep - kShakeTolerance);
}

TEST(ShakeStateTest, AnAmplitudeRateNarrowsTheSwing)
{
    ShakeState shake;
    shake.Start(8.0f, 100.0f);
    shake.mAmplitudeRate = -2.0f;
    const ShakeSwing swing = RunShake(shake, 8.0f, 180);
    // An amplitude of 8 at the start, 6 after one second, 4 after two; a swing takes about a
    // tenth of a second, so one begun just before the two seconds ends a little wider than 4.
    EXPECT_GE(WidestOffset(swing.mOffsets, 0, 60), 6.0f);
    EXPECT_LE(WidestOffset(swing.mOffsets, 120, 180), 4.5f);
}

}  // namespace
}  // namespace vel
