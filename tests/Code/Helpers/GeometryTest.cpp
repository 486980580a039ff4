/*
 * Checks the planar geometry helpers on inputs small enough to work out by hand. Each test calls
 * free functions directly and shares no state with the others, so they can run in any order.
 * Results that land on whole numbers are compared exactly, the rest with a tolerance. Much of the
 * coverage is of degenerate input: zero-length segments, parallel lines, empty rectangles and
 * empty point lists, where a helper returns a fixed fallback value.
 */
#include "Code/Helpers/Geometry.h"

#include "Code/Helpers/MathHelpers.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(GeometryTest, ClosestPointOnSegmentClampsToTheEnds)
{
    struct Case
    {
        Vector2 p, closest;
    };
    // The points lie above the middle, before the start, past the end and directly over an end.
    // Each is 5 units from its closest point, e.g. (13, 4) clamps to (10, 0) and leaves the offset
    // (3, 4).
    const Case cases[] = {{{5, 5}, {5, 0}}, {{-3, 4}, {0, 0}}, {{13, 4}, {10, 0}}, {{0, 5}, {0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        Vector2 closest;
        const float distance = ClosestPointOnSegment(c.p, {0, 0}, {10, 0}, closest);
        EXPECT_EQ(closest, c.closest);
        EXPECT_FLOAT_EQ(distance, Vector2Length(c.p - c.closest));
        EXPECT_FLOAT_EQ(DistanceToSegment(c.p, {0, 0}, {10, 0}), distance);
        EXPECT_FLOAT_EQ(DistanceSquaredToSegment(c.p, {0, 0}, {10, 0}), distance * distance);
    }
    EXPECT_FLOAT_EQ(DistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5.0f);  // a point segment
}

TEST(GeometryTest, SegmentsAndLines)
{
    // Crossing segments: the nearest endpoint, not 0.
    EXPECT_NEAR(MinEndpointSegmentDistance({0, 0}, {10, 10}, {0, 10}, {10, 0}), 7.0710678f, 1e-5f);
    // Parallel segments of different lengths: (0, 0) and (1, 0) both lie 3 below the other
    // segment.
    EXPECT_FLOAT_EQ(MinEndpointSegmentDistance({0, 0}, {1, 0}, {0, 3}, {5, 3}), 3.0f);

    EXPECT_EQ(ProjectPointOnLine({7, 3}, {2, 0}, {2, 5}), Vector2(2, 3));
    EXPECT_EQ(ProjectPointOnLine({3, 8}, {0, 1}, {5, 1}), Vector2(3, 1));
    // The result is off both axes: (2, 0) has dot product 2 with (1, 1), whose squared length is
    // 2, so the factor is 1.
    EXPECT_EQ(ProjectPointOnLine({2, 0}, {0, 0}, {1, 1}), Vector2(1, 1));

    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), Vector2(5, 5));
    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}), Vector2(0, 0));  // parallel
    // The infinite lines would meet at (5, 5), but the first segment stops at (1, 1), so the zero
    // vector comes back as for parallel input.
    EXPECT_EQ(SegmentIntersection({0, 0}, {1, 1}, {0, 10}, {10, 0}), Vector2(0, 0));  // beyond an end
    EXPECT_EQ(SegmentIntersection({2, 0}, {2, 4}, {0, 4}, {4, 4}), Vector2(2, 4));    // meeting at an end
}

TEST(GeometryTest, EllipseAndCornerTests)
{
    // The boundary counts as inside: (3 / 3)² is exactly 1.
    EXPECT_TRUE(IsPointInEllipse({3, 0}, {0, 0}, 3, 1));
    EXPECT_FALSE(IsPointInEllipse({3.1f, 0}, {0, 0}, 3, 1));
    // The offset is taken from the centre: (1 / 2)² + (0.5 / 1)² = 0.5, within 1.
    EXPECT_TRUE(IsPointInEllipse({11, 10.5f}, {10, 10}, 2, 1));

    // The order starts at (x, y + height) and goes round the outline; the polygon tests below
    // depend on corners being listed as neighbours.
    const std::vector<Vector2> corners = RectangleCorners({1, 2, 3, 4});
    EXPECT_EQ(corners, (std::vector<Vector2>{{1, 6}, {4, 6}, {4, 2}, {1, 2}}));
    EXPECT_TRUE(RectangleCorners({1, 2, 0, 4}).empty());
    EXPECT_TRUE(RectangleCorners({1, 2, 3, 0}).empty());

    EXPECT_TRUE(IsPointInRectangleCorners({2, 3}, corners));
    EXPECT_TRUE(IsPointInRectangleCorners({1, 2}, corners));
    EXPECT_FALSE(IsPointInRectangleCorners({5, 3}, corners));
    EXPECT_FALSE(IsPointInRectangleCorners({2, 7}, corners));
    const std::vector<Vector2> diamond = {{0, 5}, {5, 0}, {0, -5}, {-5, 0}};  // a rotated square
    EXPECT_TRUE(IsPointInRectangleCorners({0, 0}, diamond));
    // (4, 4) is within the diamond's bounding box but outside its edges, since |x| + |y| is 8 and
    // the limit is 5. A plain box test would accept it.
    EXPECT_FALSE(IsPointInRectangleCorners({4, 4}, diamond));
    EXPECT_FALSE(IsPointInRectangleCorners({0, 0}, {{1, 1}, {1, 1}, {2, 2}}));
    EXPECT_FALSE(IsPointInRectangleCorners({0, 0}, {{1, 1}, {2, 2}}));
}

TEST(GeometryTest, BoundsAndStretching)
{
    const Vector2 points[] = {{1, 5}, {4, 2}, {-1.5f, 3}};
    // The left edge -1.5 is cut toward zero to -1, not floored to -2.
    EXPECT_EQ(BoundingRectangle(points, 3), Rectangle(-1, 2, 5, 3));
    {
        // An empty list raises one assertion and yields a default rectangle; the recorder's scope
        // is limited to this call.
        test::AssertRecorder recorder;
        EXPECT_EQ(BoundingRectangle(points, 0), Rectangle());
        EXPECT_EQ(recorder.Count(), 1u);
    }

    Vector2 stretched[] = {{3, 7}, {0, 2}};
    StretchPoints(2.0f, 0.0f, stretched, 2, 0.0f, {0, 0});
    EXPECT_EQ(stretched[0], Vector2(6, 7));
    EXPECT_EQ(stretched[1], Vector2(0, 2));  // on the fixed line

    // At a quarter turn the stretch acts along y, and the fixed line is y = 2: 5 becomes 2 + (5 -
    // 2) * 2 = 8. The tolerance is there because kPi / 2 is not exact in float.
    Vector2 vertical[] = {{0, 5}, {0, 2}};
    StretchPoints(2.0f, kPi / 2, vertical, 2, 2.0f, {0, 0});
    EXPECT_NEAR(vertical[0].y, 8.0f, 1e-5f);
    EXPECT_NEAR(vertical[1].y, 2.0f, 1e-5f);

    // An offset of 0 puts the fixed line through the rectangle's centre, x = 5, so the edges 0 and
    // 10 move to -5 and 15.
    EXPECT_EQ(GetScaledRectangleBounds(2.0f, 0.0f, 0.0f, {0, 0, 10, 4}), Rectangle(-5, 0, 20, 4));
    EXPECT_EQ(GetScaledRectangleBounds(1.0f, 0.7f, 3.0f, {1, 2, 10, 4}), Rectangle(1, 2, 10, 4));
}

TEST(GeometryTest, LinearRegressionFitsALine)
{
    // The range 1 to 5 excludes its end: only indices 1 to 4 lie on y = 2x + 1, and including
    // either outer point would spoil the perfect fit.
    const Vector2 points[] = {{9, 9}, {0, 1}, {1, 3}, {2, 5}, {3, 7}, {-9, 0}};
    float rSquared = 0, intercept = 0, slope = 0;
    LinearRegression(points, 1, 5, rSquared, intercept, slope);
    EXPECT_FLOAT_EQ(slope, 2.0f);
    EXPECT_FLOAT_EQ(intercept, 1.0f);
    EXPECT_FLOAT_EQ(rSquared, 1.0f);

    // The means are 1.5 and 0.5, the sum of xy deviations is 1, of x² 5 and of y² 1. That gives
    // slope 1 / 5, intercept 0.5 - 0.2 * 1.5 and r² 1 / (5 * 1), all 0.2.
    const Vector2 noisy[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    LinearRegression(noisy, 0, 4, rSquared, intercept, slope);
    EXPECT_FLOAT_EQ(slope, 0.2f);
    EXPECT_FLOAT_EQ(intercept, 0.2f);
    EXPECT_FLOAT_EQ(rSquared, 0.2f);
}

TEST(GeometryTest, PolygonAreaFollowsTheWinding)
{
    // With y pointing up, counterclockwise order gives a negative area and clockwise a positive
    // one, so reversing the points flips the sign.
    EXPECT_EQ(PolygonArea({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), -1.0f);
    EXPECT_EQ(PolygonArea({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1.0f);
    EXPECT_EQ(PolygonArea({}), 0.0f);
    EXPECT_EQ(PolygonArea({{0, 0}, {4, 0}, {0, 3}}), -6.0f);
}

}  // namespace
}  // namespace vel
