/*
 * Pins down the arithmetic of the integer Rectangle, of RectangleF and of the free functions that
 * build, centre and scale them. The tests share no state: each passes literal rectangles in and
 * compares whole results, mostly from tables of cases. Rounding is the main theme, since the
 * integer builders cut fractions toward zero, but at different steps, so similar calls can differ
 * by one pixel. Edge rules differ too: the static Contains and Intersects count touching edges,
 * while a point test on RectangleF leaves out the right and bottom edges.
 */
#include "Code/Helpers/Rectangle.h"

#include "Code/Helpers/MathHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel
{
namespace
{

TEST(RectangleTest, IntersectionIsNotClamped)
{
    EXPECT_EQ(Rectangle::Intersection({0, 0, 10, 10}, {5, 5, 10, 10}), Rectangle(5, 5, 5, 5));
    // The left edge is max(0, 5) = 5 and the right edge min(2, 7) = 2, so the width comes out as 2
    // - 5 = -3. Callers have to check for a size of zero or less to detect a miss.
    EXPECT_EQ(Rectangle::Intersection({0, 0, 2, 2}, {5, 0, 2, 2}), Rectangle(5, 0, -3, 2));
    EXPECT_EQ(Rectangle::Intersection({0, 0, 2, 2}, {0, 2, 2, 2}), Rectangle(0, 2, 2, 0));
    // Edges summed wide: no overflow at the end of the range.
    EXPECT_EQ(Rectangle::Intersection({INT32_MAX - 1, 0, 10, 1}, {INT32_MAX - 5, 0, 10, 1}),
              Rectangle(INT32_MAX - 1, 0, 6, 1));
}

// One zero side is enough to make a rectangle empty, and its position then has no effect on the
// union. When both are empty the second argument comes back unchanged.
TEST(RectangleTest, UnionSkipsEmptyRectangles)
{
    const Rectangle some(3, 4, 5, 6);
    const Rectangle emptyWide(1, 1, 0, 9);
    const Rectangle emptyTall(7, 7, 9, 0);
    EXPECT_EQ(Rectangle::Union(emptyWide, some), some);
    EXPECT_EQ(Rectangle::Union(some, emptyTall), some);
    EXPECT_EQ(Rectangle::Union(emptyWide, emptyTall), emptyTall);
    EXPECT_EQ(Rectangle::Union({0, 0, 2, 2}, {5, 5, 1, 1}), Rectangle(0, 0, 6, 6));
    // Left is min(-4, 0) = -4 and right is max(-2, 1) = 1, giving width 5; top is -3 and bottom is
    // 4, giving height 7.
    EXPECT_EQ(Rectangle::Union({-4, 2, 2, 2}, {0, -3, 1, 1}), Rectangle(-4, -3, 5, 7));
}

TEST(RectangleTest, ContainsAndIntersectsIncludeEdges)
{
    struct Case
    {
        Rectangle a, b;
        bool contains, intersects;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, true},    {{0, 0, 10, 10}, {0, 0, 10, 10}, true, true},
        {{0, 0, 10, 10}, {5, 5, 6, 1}, false, true},   {{0, 0, 10, 10}, {10, 0, 5, 5}, false, true},  // touching edge
        {{0, 0, 10, 10}, {10, 10, 1, 1}, false, true},                                                // touching corner
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false, false}, {{0, 0, 10, 10}, {0, -6, 5, 5}, false, false},
        {{2, 2, 3, 3}, {0, 0, 10, 10}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "b = (" << c.b.x << ", " << c.b.y << ", " << c.b.width << ", " << c.b.height
                                        << ")");
        EXPECT_EQ(Rectangle::Contains(c.a, c.b), c.contains);
        EXPECT_EQ(Rectangle::Intersects(c.a, c.b), c.intersects);
        // Intersects must not depend on argument order, unlike Contains, and the float version has
        // to agree on the same cases.
        EXPECT_EQ(Rectangle::Intersects(c.b, c.a), c.intersects);
        EXPECT_EQ(RectangleF::Intersects(ToRectangleF(c.a), ToRectangleF(c.b)), c.intersects);
    }
}

TEST(RectangleTest, CentresHalveTowardZero)
{
    EXPECT_EQ(Rectangle(0, 0, 5, 5).GetCenter(), Vector2(2, 2));
    // Half the size is cut first and then added: y is -5 + 3 / 2 = -4, while halving the sum -7
    // would give -3.
    EXPECT_EQ(Rectangle(-5, -5, -5, 3).GetCenter(), Vector2(-7, -4));
    EXPECT_EQ(RectangleCenterF({0, 0, 5, 5}), Vector2(2.5f, 2.5f));
    EXPECT_EQ(RectangleF(1, 1, 3, 2).GetCenter(), Vector2(2.5f, 2));
}

TEST(RectangleTest, CenterRectangleOnKeepsTheSize)
{
    EXPECT_EQ(CenterRectangleOn(Rectangle(0, 0, 10, 10), {20.7f, 20.2f}), Rectangle(15, 15, 10, 10));
    // The half size comes off before the cut: 4.5 - 5 = -0.5 becomes 0, where cutting 4.5 first
    // would give -1.
    EXPECT_EQ(CenterRectangleOn(Rectangle(0, 0, 10, 10), {-0.5f, 4.5f}), Rectangle(-5, 0, 10, 10));
    EXPECT_EQ(CenterRectangleOn(RectangleF(0, 0, 10, 10), {20.5f, 0}), RectangleF(15.5f, -5, 10, 10));
}

TEST(RectangleTest, BuildersTruncateTowardZero)
{
    struct Case
    {
        const char* name;
        Rectangle actual, expected;
    };
    Rectangle filled;
    RectangleCentered({10, 10}, {5, 5}, filled);
    // The step at which the fraction is dropped varies. SquareAround cuts 10 - 2.5 = 7.5 to 7, but
    // RectangleAround cuts the half size to 2 first and gets 8. ScaleRectangle by 2 grows 5 to 10
    // and cuts half the growth, 2.5, to 2, so x moves from 10 to 8.
    const Case cases[] = {
        {"RectangleCentered size", RectangleCentered({10, 10}, {5, 5}), {7, 7, 5, 5}},
        {"RectangleCentered out", filled, {7, 7, 5, 5}},
        {"RectangleCentered negative", RectangleCentered({-1, -1}, {5, 5}), {-3, -3, 5, 5}},
        {"RectangleCentered ints", RectangleCentered({10, 10}, 5, 4), {7, 8, 5, 4}},
        {"RectangleCenteredScaled", RectangleCenteredScaled({10, 10}, 4, 4, 1.5f), {7, 7, 6, 6}},
        {"SquareAround", SquareAround({10, 10}, 2.5f), {7, 7, 5, 5}},
        {"RectangleAround", RectangleAround({10, 10}, 2.5f), {8, 8, 5, 5}},
        {"RectangleAround two halves", RectangleAround({10, 10}, 2.5f, 1.0f), {8, 9, 5, 2}},
        {"RectangleFromCorners", RectangleFromCorners({5, 1}, {2, 4.5f}), {2, 1, 3, 3}},
        {"RotatedRectangleBounds", RotatedRectangleBounds({0, 0, 10, 4}, {0, 0}, kPi / 2), {-4, 0, 4, 10}},
        {"RotatedRectangleBounds 0", RotatedRectangleBounds({0, 0, 10, 4}, {3, 3}, 0.0f), {0, 0, 10, 4}},
        {"ScaleRectangle grow", ScaleRectangle({10, 10, 5, 5}, 2.0f), {8, 8, 10, 10}},
        {"ScaleRectangle shrink", ScaleRectangle({10, 10, 5, 5}, 0.5f), {11, 11, 2, 2}},
        {"ScaleRectangle xy", ScaleRectangle({0, 0, 10, 10}, Vector2(2, 1)), {-5, 0, 20, 10}},
        {"ToRectangle", ToRectangle({1.9f, -1.9f, 3.5f, 2.2f}), {1, -1, 3, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    // The position is whole even in this float builder: 10.5 - 1.5 = 9, and 10 - 1.5 = 8.5 becomes
    // 8.
    EXPECT_EQ(RectangleFCentered({10.5f, 10}, {3, 3}), RectangleF(9, 8, 3, 3));
    EXPECT_EQ(ToRectangleF({1, 2, 3, 4}), RectangleF(1, 2, 3, 4));
}

// A plain C++ cast of such a float to int is undefined. Here NaN and values too large in either
// direction give INT32_MIN, so a huge positive size turns negative instead of stopping at
// INT32_MAX.
TEST(RectangleTest, TruncationOutsideTheIntegerRangeIsDefined)
{
    EXPECT_EQ(ToRectangle({1e10f, -1e10f, NAN, 5.5f}), Rectangle(INT32_MIN, INT32_MIN, INT32_MIN, 5));
    EXPECT_EQ(SquareAround({0, 0}, 3e9f), Rectangle(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN));
    EXPECT_EQ(ScaleRectangle({0, 0, 10, 10}, 1e9f).width, INT32_MIN);
}

TEST(RectangleTest, AlignmentOffsetByCode)
{
    // Code 1 gives the full extent and code 2 half of it, chosen separately for x and y; 0 for x
    // and 3 for y give no offset.
    EXPECT_EQ(GetAlignmentOffset({10, 20}, 1, 2), Vector2(10, 10));
    EXPECT_EQ(GetAlignmentOffset({10, 20}, 2, 1), Vector2(5, 20));
    EXPECT_EQ(GetAlignmentOffset({10, 20}, 0, 3), Vector2(0, 0));
}

TEST(RectangleTest, AFloatRectangleHoldsItsLeftAndTopEdgesOnly)
{
    const RectangleF rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.Contains({0, 0}));
    EXPECT_TRUE(rect.Contains({9.999f, 9.999f}));
    EXPECT_FALSE(rect.Contains({10, 5}));
    EXPECT_FALSE(rect.Contains({5, 10}));
    EXPECT_FALSE(rect.Contains({-0.001f, 5}));
    // Comparisons with NaN are false, so a NaN coordinate has to count as outside.
    EXPECT_FALSE(rect.Contains({std::nanf(""), 5}));
    EXPECT_FALSE(rect.Contains({5, std::nanf("")}));
}

}  // namespace
}  // namespace vel
