/*
 * Checks number conversions at the edges of the target types: truncation toward zero to 32 and 64
 * bits, where a value that does not fit gives the lowest integer, and narrowing from double to
 * float.
 */
#include "Code/Helpers/FloatToInt.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vel
{
namespace
{

TEST(FloatToIntTest, TruncatesInsideTheRangeAndFlagsOutside)
{
    struct Case
    {
        double value;
        int32_t int32;
        int64_t int64;
    };
    // What counts is the truncated value: 2147483647.9 still fits 32 bits, 2147483648.0 does not.
    // INT32_MIN is also the true result for -2147483648.9, so the result alone does not prove a
    // failure.
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {-0.0, 0, 0},
        {2147483647.9, INT32_MAX, 2147483647},
        {-2147483648.9, INT32_MIN, -2147483648LL},
        {2147483648.0, INT32_MIN, 2147483648LL},
        {-2147483649.0, INT32_MIN, -2147483649LL},
        {1e10, INT32_MIN, 10000000000LL},
        {9223372036854775808.0, INT32_MIN, INT64_MIN},              // 2^63
        {-9223372036854775808.0, INT32_MIN, INT64_MIN},             // -2^63 fits exactly
        {9223372036854774784.0, INT32_MIN, 9223372036854774784LL},  // the largest double below 2^63
        {1e300, INT32_MIN, INT64_MIN},
        {INFINITY, INT32_MIN, INT64_MIN},
        {-INFINITY, INT32_MIN, INT64_MIN},
        {NAN, INT32_MIN, INT64_MIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateToInt32(c.value), c.int32);
        EXPECT_EQ(TruncateToInt64(c.value), c.int64);
    }
    EXPECT_EQ(TruncateToInt32(3e9f), kTruncationFailedInt32);
}

TEST(FloatToIntTest, NarrowingRoundsAndOverflowsToInfinity)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(NarrowToFloat(0.1), 0.1f);
    // 2^24 + 1 lies halfway between two floats, and the tie goes to the even one.
    EXPECT_EQ(NarrowToFloat(16777217.0), 16777216.0f);
    EXPECT_EQ(NarrowToFloat(static_cast<double>(kMax)), kMax);
    EXPECT_EQ(NarrowToFloat(0x1.fffffefp127), kMax);  // rounds down to the largest float
    // This is exactly halfway between the largest float and 2^128, and the tie rounds up to
    // infinity.
    EXPECT_EQ(NarrowToFloat(0x1.ffffffp127), kInf);
    EXPECT_EQ(NarrowToFloat(1e300), kInf);
    EXPECT_EQ(NarrowToFloat(-1e300), -kInf);
    EXPECT_TRUE(std::isnan(NarrowToFloat(NAN)));
}

}  // namespace
}  // namespace vel
