/*
 * Checks the scalar, angle and vector interpolation helpers by their end values, their clamping
 * and a few points along each curve. Ends are mostly compared exactly, since callers may rely on
 * arriving at the target, while points between them get a small tolerance. Expected values come
 * from curves that reduce to straight lines, from simple arithmetic or from another helper of the
 * same family.
 */
#include "Code/Helpers/Interpolation.h"

#include "Code/Helpers/MathHelpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(InterpolationTest, InterpolatePicksItsPath)
{
    struct Case
    {
        const char* name;
        float a, b, t;
        bool smoothStep;
        float easeIn, easeOut;
        float expected;
    };
    // The smooth step weight is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625, hence
    // 1.5625 of 10. The linear path does not clamp, so 1.5 gives 15 there but 10 with smooth step.
    const Case cases[] = {
        {"linear", 0.0f, 10.0f, 0.25f, false, 0.0f, 0.0f, 2.5f},
        {"linear extrapolates past the end", 0.0f, 10.0f, 1.5f, false, 0.0f, 0.0f, 15.0f},
        {"linear extrapolates before the start", 2.0f, 4.0f, -0.5f, false, 0.0f, 0.0f, 1.0f},
        {"smooth step", 0.0f, 10.0f, 0.25f, true, 0.0f, 0.0f, 1.5625f},
        {"smooth step clamps", 0.0f, 10.0f, 1.5f, true, 0.0f, 0.0f, 10.0f},
        // A linear ease (1/3, 2/3) shows that the smooth-step flag is ignored once an ease is set.
        {"ease wins over smooth step", 0.0f, 10.0f, 0.25f, true, 1.0f / 3.0f, 2.0f / 3.0f, 2.5f},
        {"ease out alone wins too", 0.0f, 10.0f, 0.0f, true, 0.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Interpolate(c.a, c.b, c.t, false, c.smoothStep, c.easeIn, c.easeOut), c.expected, 1e-5f);
    }
}

TEST(InterpolationTest, SmoothStepClampsItsParameter)
{
    EXPECT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(SmoothStep(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(SmoothStep(0.0f, 10.0f, -3.0f), 0.0f);
    // A parameter that is not a number counts as 0 and gives the start value, so it does not
    // spread into the result.
    EXPECT_EQ(SmoothStep(4.0f, 10.0f, NAN), 4.0f);
}

TEST(InterpolationTest, HermiteHitsItsEndsExactly)
{
    // Values that the cubic would not reproduce bit for bit.
    EXPECT_EQ(Hermite(0.1f, 5.0f, 0.7f, -3.0f, 0.0f), 0.1f);
    EXPECT_EQ(Hermite(0.1f, 5.0f, 0.7f, -3.0f, 1.0f), 0.7f);
    // With tangents the curve overshoots between the ends.
    EXPECT_GT(Hermite(0.0f, 4.0f, 1.0f, 4.0f, 0.25f), 0.25f);
}

// Evenly spaced control values must reproduce the straight line. CatmullRom runs between its
// second and third values, so 0, 1, 2, 3 gives 1 + t.
TEST(InterpolationTest, LinearControlValuesGiveLinearCurves)
{
    for (int i = 0; i <= 10; ++i)
    {
        const float t = static_cast<float>(i) / 10.0f;
        SCOPED_TRACE(t);
        EXPECT_NEAR(Bezier1D(0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, t), t, 1e-6f);
        EXPECT_NEAR(Ease(-4.0f, 6.0f, 1.0f / 3.0f, 2.0f / 3.0f, t), -4.0f + 10.0f * t, 1e-5f);
        EXPECT_NEAR(CatmullRom(0.0f, 1.0f, 2.0f, 3.0f, t), 1.0f + t, 1e-6f);
    }
    // At the ends the inner control values 9 and -9 must have no weight at all.
    EXPECT_EQ(Bezier1D(3.0f, 9.0f, -9.0f, 5.0f, 0.0f), 3.0f);
    EXPECT_EQ(Bezier1D(3.0f, 9.0f, -9.0f, 5.0f, 1.0f), 5.0f);
}

TEST(InterpolationTest, EaseSlowsItsStartAndEnd)
{
    // Small inner values start slowly, large ones end slowly.
    EXPECT_LT(Ease(0.0f, 1.0f, 0.1f, 0.9f, 0.1f), 0.1f);
    EXPECT_GT(Ease(0.0f, 1.0f, 0.1f, 0.9f, 0.9f), 0.9f);
    EXPECT_FLOAT_EQ(Ease(0.0f, 1.0f, 0.1f, 0.9f, 0.5f), 0.5f);
}

TEST(InterpolationTest, EaseAngleTurnsTheShortWay)
{
    const float from = 0.1f;
    const float to = 6.2f;
    // From 0.1 down through 0 to 6.2 is about 0.183, while the direct way up is 6.1. Each step
    // must stay within this span of both ends, which rules out the long way.
    const float span = AngleDifference(from, to);
    for (int i = 0; i <= 20; ++i)
    {
        const float t = static_cast<float>(i) / 20.0f;
        const float angle = EaseAngle(from, to, 0.2f, 0.8f, t);
        SCOPED_TRACE(testing::Message() << "t " << t << " angle " << angle);
        // Every step stays on the short arc through 0, never near pi.
        EXPECT_LE(AngleDifference(angle, from), span + 1e-5f);
        EXPECT_LE(AngleDifference(angle, to), span + 1e-5f);
    }
    // The end is returned as it was given, 6.2, and not as the equivalent angle just below 0.
    EXPECT_EQ(EaseAngle(from, to, 0.2f, 0.8f, 1.0f), to);
    EXPECT_EQ(EaseAngle(from, to, 0.2f, 0.8f, 0.0f), from);
    // Halfway lies close to 0, where rounding may leave the wrapped angle just above 0 or just
    // below a full turn, so both sides are accepted.
    EXPECT_TRUE(std::fabs(WrapAngle(EaseAngle(from, to, 0.2f, 0.8f, 0.5f))) < 0.1f ||
                kTwoPi - WrapAngle(EaseAngle(from, to, 0.2f, 0.8f, 0.5f)) < 0.1f);
}

TEST(InterpolationTest, PowerEaseRunsFromZeroToOneWhateverTheShape)
{
    // Some shapes lie far outside 0 to 1 on purpose: the ends must be exact for any of these
    // values.
    const float shapes[][2] = {{0.0f, 0.0f}, {0.3f, 0.7f}, {1.0f, 1.0f}, {-2.0f, 5.0f}, {10.0f, -10.0f}};
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << shape[0] << ", " << shape[1]);
        EXPECT_EQ(PowerEase(0.0f, shape[0], shape[1], 1.0f, 0.0f), 0.0f);
        EXPECT_EQ(PowerEase(0.0f, shape[0], shape[1], 1.0f, 1.0f), 1.0f);
    }
    const float middle = PowerEase(0.0f, 0.3f, 0.7f, 1.0f, 0.5f);
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 1.0f);
}

TEST(InterpolationTest, PowerEaseVectorClampsAndMovesEachComponent)
{
    const Vector2 from{10.0f, -20.0f};
    const Vector2 to{30.0f, 20.0f};
    EXPECT_EQ(PowerEaseVector(from, to, 0.3f, 0.7f, -1.0f), from);
    EXPECT_EQ(PowerEaseVector(from, to, 0.3f, 0.7f, 2.0f), to);
    // Both components move by the same eased fraction, so it is worked out once on 0 to 1 and
    // applied to the spans of 20 and 40.
    const float s = PowerEase(0.0f, 0.3f, 0.7f, 1.0f, 0.4f);
    const Vector2 mid = PowerEaseVector(from, to, 0.3f, 0.7f, 0.4f);
    EXPECT_FLOAT_EQ(mid.x, 10.0f + 20.0f * s);
    EXPECT_FLOAT_EQ(mid.y, -20.0f + 40.0f * s);
}

}  // namespace
}  // namespace vel
