/*
 * Checks the wrapping, stepping, angle and isometric helpers against hand-worked values, often as
 * a table of cases run through one loop. Integer and float wraps shift a value by one range length
 * at most, while the angle wraps remove as many turns as needed. The isometric tests first tie the
 * lookup table to its formula, then use its entries as the expected results of lookups. Exact
 * comparisons mark results that must come out without rounding error; the others leave a
 * tolerance.
 */
#include "Code/Helpers/MathHelpers.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace vel
{
namespace
{

// Round-trip limit for the isometric table: entries are half a degree apart, so the nearest is at
// most a quarter degree off, and undoing the projection at most doubles that.
constexpr float kHalfDegree = kPi / 360.0f;

TEST(MathHelpersTest, WrapIntMovesOnceAcrossTheRange)
{
    struct Case
    {
        int32_t value, min, max, expected;
    };
    // The inclusive range 0 to 9 holds 10 values, so 12 becomes 2 and 25 only gets to 15, still
    // outside. For 5 to 9 the length is 5, so 3 becomes 8. A single-value range gives that value,
    // where one shift would turn 7 into 6.
    const Case cases[] = {
        {12, 0, 9, 2},
        {-1, 0, 9, 9},
        {25, 0, 9, 15},
        {5, 0, 9, 5},
        {0, 0, 9, 0},
        {9, 0, 9, 9},
        {7, 3, 3, 3},
        {3, 5, 9, 8},
        {INT32_MIN, 0, 9, -2147483638},
        {INT32_MAX, -9, 0, 2147483637},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " in [" << c.min << ", " << c.max << "]");
        EXPECT_EQ(WrapInt(c.value, c.min, c.max), c.expected);
    }
}

TEST(MathHelpersTest, WrapIndexAndWrapFloat)
{
    EXPECT_EQ(WrapIndex(10, 0, 9), 0u);
    EXPECT_EQ(WrapIndex(3, 5, 9), 8u);
    EXPECT_EQ(WrapIndex(4, 0, 9), 4u);
    EXPECT_EQ(WrapIndex(4, 2, 2), 2u);
    EXPECT_FLOAT_EQ(WrapFloat(1.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(WrapFloat(-0.25f, 0.0f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(WrapFloat(3.5f, 0.0f, 1.0f), 2.5f);  // once only
    EXPECT_FLOAT_EQ(WrapFloat(1.0f, 0.0f, 1.0f), 1.0f);
}

TEST(MathHelpersTest, MoveTowardsNeverPassesTheTarget)
{
    struct Case
    {
        float current, target, step, expected;
    };
    // The comparison is exact, so a target within reach must be returned itself: 1.0 + 0.1 would
    // pass 1.05. A NaN current value gives the target and so does not persist.
    const Case cases[] = {
        {1.0f, 1.05f, 0.1f, 1.05f}, {0.0f, 1.0f, 0.25f, 0.25f}, {1.0f, 0.0f, 0.25f, 0.75f},
        {2.0f, 2.0f, 0.5f, 2.0f},   {0.0f, 1.0f, 1.0f, 1.0f},   {NAN, 3.0f, 0.5f, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.step);
        EXPECT_EQ(MoveTowards(c.current, c.target, c.step), c.expected);
    }
    const Vector4 stepped = MoveTowards(Vector4{0, 1, 0.5f, 0}, Vector4{1, 0, 0.5f, 0.05f}, 0.1f);
    EXPECT_EQ(stepped, (Vector4{0.1f, 0.9f, 0.5f, 0.05f}));
}

TEST(MathHelpersTest, MoveTowardsPointStepsAlongTheLine)
{
    // Equal points have no direction between them, and normalising the zero vector would divide by
    // zero.
    EXPECT_EQ(MoveTowardsPoint({2, 3}, {2, 3}, 5.0f), Vector2(2, 3));
    EXPECT_EQ(MoveTowardsPoint({0, 0}, {10, 0}, 3.0f), Vector2(3, 0));
    EXPECT_EQ(MoveTowardsPoint({0, 0}, {10, 0}, 20.0f), Vector2(10, 0));
    const Vector2 diagonal = MoveTowardsPoint({0, 0}, {3, 4}, 2.5f);
    EXPECT_FLOAT_EQ(diagonal.x, 1.5f);
    EXPECT_FLOAT_EQ(diagonal.y, 2.0f);
}

TEST(MathHelpersTest, IsWithinDistanceIsStrictAndReportsTheSquare)
{
    // The square, 9 + 16 = 25, is written even when the answer is false, and the output pointer
    // may be left out.
    float squared = 0.0f;
    EXPECT_FALSE(IsWithinDistance({0, 0}, {3, 4}, 5.0f, &squared));
    EXPECT_EQ(squared, 25.0f);
    EXPECT_TRUE(IsWithinDistance({0, 0}, {3, 4}, 5.01f));
    EXPECT_EQ(SignedSquare({-2, 3}), Vector2(-4, 9));
}

TEST(MathHelpersTest, WrapAngleLandsInOneTurn)
{
    EXPECT_EQ(WrapAngle(-1e-9f), kTwoPi);  // the sum rounds up to exactly 2pi
    EXPECT_EQ(WrapAngle(0.0f), 0.0f);
    EXPECT_NEAR(WrapAngle(7.0f), 7.0f - kTwoPi, 1e-6f);
    EXPECT_NEAR(WrapAngle(-kPi / 2), 3 * kPi / 2, 1e-6f);
    // The samples reach almost eight turns either side of zero, so adding or removing a single
    // turn would not be enough.
    for (float a = -50.0f; a < 50.0f; a += 0.37f)
    {
        const float w = WrapAngle(a);
        EXPECT_GE(w, 0.0f) << a;
        EXPECT_LT(w, kTwoPi) << a;
    }
    EXPECT_EQ(WrapDegrees(-90.0f), 270.0f);
    EXPECT_EQ(WrapDegrees(725.0f), 5.0f);
}

TEST(MathHelpersTest, ScreenAnglesPointUpForHalfPi)
{
    // Screen y grows downwards, so (0, -1) lies above the origin and must give pi / 2, not 3pi /
    // 2.
    EXPECT_NEAR(AngleTo({0, 0}, {0, -1}), kPi / 2, 1e-6f);
    EXPECT_NEAR(AngleTo({1, 1}, {0, 1}), kPi, 1e-6f);
    EXPECT_NEAR(AngleTo({0, 0}, {0, 1}), 3 * kPi / 2, 1e-6f);
    const Vector2 up = DirectionFromAngle(kPi / 2);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, -1.0f, 1e-6f);
    const Vector2 point = PointAtAngle({10, 10}, 0.0f, 5.0f);
    EXPECT_EQ(point, Vector2(15, 10));
    // RotateVector uses the plain mathematical formula.
    const Vector2 rotated = RotateVector({1, 0}, kPi / 2);
    // On a screen (0, 1) points down, the opposite of what DirectionFromAngle gives for the same
    // angle.
    EXPECT_NEAR(rotated.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 1.0f, 1e-6f);
    // (1, 0) turned by pi is (-1, 0), scaled by 2 is (-2, 0), and the offset moves it to (3, 5).
    const Vector2 transformed = TransformPoint({1, 0}, kPi, 2.0f, {5, 5});
    EXPECT_NEAR(transformed.x, 3.0f, 1e-5f);
    EXPECT_NEAR(transformed.y, 5.0f, 1e-5f);
}

TEST(MathHelpersTest, FlipVectorYMirrorsUpToRounding)
{
    EXPECT_EQ(FlipVectorY({0, 0}), Vector2(0, 0));
    const Vector2 flipped = FlipVectorY({3, 4});
    EXPECT_NEAR(flipped.x, 3.0f, 1e-5f);
    EXPECT_NEAR(flipped.y, -4.0f, 1e-5f);
}

TEST(MathHelpersTest, AngleDifferenceAndRanges)
{
    // The shorter way across 0 counts, 0.1 + 0.1, and the result carries no sign.
    EXPECT_NEAR(AngleDifference(0.1f, kTwoPi - 0.1f), 0.2f, 1e-5f);
    EXPECT_NEAR(AngleDifference(-kPi / 2, kPi / 2), kPi, 1e-5f);
    EXPECT_NEAR(AngleDifference(1.0f, 1.5f), 0.5f, 1e-6f);

    struct Case
    {
        float start, end, angle;
        bool outside;
    };
    // Both bounds belong to the range. A start above the end means the range crosses 0: 5.5 to 0.5
    // holds 6.0 and 0.2 but not 0.6 or 3.0.
    const Case cases[] = {
        {1.0f, 2.0f, 1.5f, false}, {1.0f, 2.0f, 1.0f, false},  {1.0f, 2.0f, 2.0f, false},
        {1.0f, 2.0f, 2.5f, true},  {5.5f, 0.5f, 0.2f, false},  {5.5f, 0.5f, 6.0f, false},
        {5.5f, 0.5f, 3.0f, true},  {-0.5f, 0.5f, 0.0f, false}, {5.5f, 0.5f, 0.6f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle << " in [" << c.start << ", " << c.end << "]");
        EXPECT_EQ(IsAngleOutsideRange(c.start, c.end, c.angle), c.outside);
    }
}

TEST(MathHelpersTest, RotateTowardsTurnsTheShorterWay)
{
    struct Case
    {
        float current, target, step, expected;
    };
    // Results can fall below 0 or exceed 2pi, so a caller that needs a single turn must wrap them.
    // In the first case the direct gap is 6.1 but the way through 0 is about 0.18.
    const Case cases[] = {
        {0.1f, 6.2f, 0.05f, 0.05f},                  // through 0, negatively
        {0.1f, 0.12f, 0.05f, 0.12f},                 // within reach: the target unchanged
        {1.0f, 2.0f, 0.25f, 1.25f},                  // positively
        {2.0f, 1.0f, 0.25f, 1.75f},                  // negatively
        {6.2f, 0.1f, 0.05f, 6.25f},                  // through 0, positively, not wrapped
        {0.0f, kPi, 0.1f, -0.1f},                    // an exact half turn turns negatively
        {0.5f, 0.5f + kTwoPi, 0.1f, 0.5f + kTwoPi},  // the target as given
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(RotateTowards(c.current, c.target, c.step), c.expected, 1e-5f);
    }
}

TEST(MathHelpersTest, IsoUnprojectTableMatchesItsFormula)
{
    EXPECT_EQ(kIsoUnprojectAngles[0], 0.0f);
    EXPECT_EQ(kIsoUnprojectAngles[1], 0.01745196f);
    EXPECT_EQ(kIsoUnprojectAngles[180], 1.570796f);
    EXPECT_EQ(kIsoUnprojectAngles[360], 3.141593f);
    for (int i = 0; i < kIsoUnprojectAngleCount; ++i)
    {
        // Entry i belongs to a projected angle of i half degrees; doubling the sine undoes the
        // projection's halved height.
        const double s = i * 0.5 * M_PI / 180.0;
        double expected = std::atan2(2.0 * std::sin(s), std::cos(s));
        if (expected < 0)
            expected += 2.0 * M_PI;
        EXPECT_NEAR(kIsoUnprojectAngles[i], expected, 5e-6 * std::max(1.0, expected)) << i;
    }
}

TEST(MathHelpersTest, IsoUnprojectInvertsIsoProject)
{
    for (float a = 0.0f; a < kTwoPi; a += 0.01f)
    {
        const float back = IsoUnprojectAngle(IsoProjectAngle(a));
        EXPECT_LE(AngleDifference(back, a), kHalfDegree) << a;
    }
    EXPECT_NEAR(IsoProjectAngle(kPi / 4), std::atan2(0.5f, 1.0f), 1e-6f);
}

TEST(MathHelpersTest, IsoUnprojectIndexTruncatesTowardZero)
{
    // -0.01 is about -1.15 table steps; adding half a step and truncating -0.65 gives 0. For
    // -0.02, -2.29 + 0.5 = -1.79 truncates to -1, which wraps to 719. Rounding down would pick 719
    // for both.
    EXPECT_EQ(IsoUnprojectAngle(-0.01f), kIsoUnprojectAngles[0]);
    EXPECT_EQ(IsoUnprojectAngle(-0.02f), kIsoUnprojectAngles[719]);
    EXPECT_EQ(IsoUnprojectAngle(kTwoPi), kIsoUnprojectAngles[0]);
    // Outside the integer range the index is INT32_MIN mod 720 (+720), never an invalid read.
    EXPECT_EQ(IsoUnprojectAngle(1e10f), kIsoUnprojectAngles[592]);
    // The remainder of INT32_MIN is -128, and -128 + 720 = 592.
    EXPECT_EQ(IsoUnprojectAngle(NAN), kIsoUnprojectAngles[592]);
}

TEST(MathHelpersTest, IsoScaleLengthShortensVerticalLengths)
{
    EXPECT_EQ(IsoScaleLength(10.0f, 0.0f), 10.0f);
    EXPECT_NEAR(IsoScaleLength(10.0f, kPi), 10.0f, 1e-5f);
    EXPECT_NEAR(IsoScaleLength(10.0f, kPi / 2), 6.5f, 1e-5f);
    EXPECT_NEAR(IsoScaleLength(10.0f, -kPi / 2), 6.5f, 1e-5f);
}

TEST(MathHelpersTest, ApproximatelyEqualIsRelativeToTheLargerMagnitudeAboveADenormalFloor)
{
    // Bit pattern 8 is eight times the smallest positive float, the largest difference still
    // accepted at tolerance 0; pattern 9 is just past it.
    const float floor = std::bit_cast<float>(uint32_t{8});
    struct Case
    {
        float mA;
        float mB;
        float mTolerance;
        bool mEqual;
    };
    // The limit is the tolerance times the larger magnitude: near 1000, 1e-4 allows about 0.1, so
    // 0.05 passes and 0.2 does not. A difference equal to the limit passes, as 2 does for 1 and
    // -1.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, true},
        {0.0f, 0.0f, 1e-4f, true},
        {0.001f, 0.0f, 1e-4f, false},
        {floor, 0.0f, 0.0f, true},
        {std::bit_cast<float>(uint32_t{9}), 0.0f, 0.0f, false},
        {1000.0f, 1000.05f, 1e-4f, true},
        {1000.0f, 1000.2f, 1e-4f, false},
        {-1000.0f, -1000.05f, 1e-4f, true},
        {1.0f, -1.0f, 2.0f, true},
        {1.0f, -1.0f, 1.9f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApproximatelyEqual(c.mA, c.mB, c.mTolerance), c.mEqual) << c.mA << " " << c.mB << " " << c.mTolerance;
}

}  // namespace
}  // namespace vel
