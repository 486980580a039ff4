/*
 * Checks the arithmetic, length, normalising and interpolation functions of Vector2, mostly by
 * exact comparison, since values such as (3, 4) with length 5 have no rounding error.
 */
#include "Code/Helpers/Vector2.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(Vector2Test, ArithmeticLengthsAndLerp)
{
    const Vector2 a(3, 4);
    EXPECT_EQ(a + Vector2(1, -1), Vector2(4, 3));
    EXPECT_EQ(a - Vector2(1, -1), Vector2(2, 5));
    EXPECT_EQ(-a, Vector2(-3, -4));
    EXPECT_EQ(a * 2.0f, Vector2(6, 8));
    EXPECT_EQ(2.0f * a, Vector2(6, 8));
    EXPECT_EQ(a / 2.0f, Vector2(1.5f, 2));
    EXPECT_EQ(Vector2Dot(a, Vector2(2, -1)), 2.0f);
    EXPECT_EQ(Vector2LengthSquared(a), 25.0f);
    EXPECT_EQ(Vector2Length(a), 5.0f);

    // 3 / 5 and 4 / 5 have no exact binary form, so these two results are compared with a
    // tolerance.
    const Vector2 unit = Vector2Normalize(a);
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    EXPECT_TRUE(std::isnan(Vector2Normalize(Vector2()).x));  // callers test for (0, 0) first

    EXPECT_EQ(Vector2Lerp({0, 10}, {10, 20}, 0.0f), Vector2(0, 10));
    EXPECT_EQ(Vector2Lerp({0, 10}, {10, 20}, 0.25f), Vector2(2.5f, 12.5f));
    EXPECT_EQ(Vector2Lerp({0, 10}, {10, 20}, 1.0f), Vector2(10, 20));
    EXPECT_EQ(Vector2Lerp({0, 10}, {10, 20}, 2.0f), Vector2(20, 30));  // not clamped

    // Step by step: (3, 4) becomes (4, 5), then (4, 3), then (8, 6).
    Vector2 b = a;
    b += Vector2(1, 1);
    b -= Vector2(0, 2);
    b *= 2.0f;
    EXPECT_EQ(b, Vector2(8, 6));
}

}  // namespace
}  // namespace vel
