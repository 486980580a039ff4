/*
 * Checks two point queries of Polygon. ContainsPoint takes a bare point list, while
 * GetClosestEdgePoint reads mPoints, so the test fills that list directly and never calls
 * CalcProperties first.
 */
#include "Code/Things/Polygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

const std::vector<Vector2> kSquare = {{0.0f, 0.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}, {10.0f, 0.0f}};

TEST(PolygonPointQueriesTest, ContainsPointCountsCrossings)
{
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{5.0f, 5.0f}, true}, {{15.0f, 5.0f}, false}, {{5.0f, -1.0f}, false}, {{-0.5f, 5.0f}, false},
        {{9.9f, 0.1f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Polygon::ContainsPoint(kSquare, c.point), c.inside) << c.point.x << ", " << c.point.y;
    EXPECT_FALSE(Polygon::ContainsPoint({}, {0.0f, 0.0f}));

    // A concave outline: the notch between the arms is outside.
    const std::vector<Vector2> u = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {7, 0}, {7, 7}, {3, 7}, {3, 0}};
    // Rightwards from (5, 3) the outline is crossed at x 7 and 10, an even count, so the point is
    // outside although the bounding box holds it. From (1, 3) it is crossed at 3, 7 and 10, an odd
    // count, so inside.
    EXPECT_FALSE(Polygon::ContainsPoint(u, {5.0f, 3.0f}));
    EXPECT_TRUE(Polygon::ContainsPoint(u, {1.0f, 3.0f}));
}

TEST(PolygonPointQueriesTest, ClosestEdgePointLiesOnTheOutlineAlsoFromInside)
{
    Polygon polygon;
    polygon.mPoints = kSquare;
    EXPECT_EQ(polygon.GetClosestEdgePoint({5.0f, 2.0f}), Vector2(5.0f, 0.0f));
    EXPECT_EQ(polygon.GetClosestEdgePoint({20.0f, 5.0f}), Vector2(10.0f, 5.0f));
    EXPECT_EQ(polygon.GetClosestEdgePoint({-3.0f, -4.0f}), Vector2(0.0f, 0.0f));
    // Equally near the first two edges: the first one wins.
    EXPECT_EQ(polygon.GetClosestEdgePoint({1.0f, 9.0f}), Vector2(0.0f, 9.0f));
    // Without edges the answer is the zero vector, not the queried point.
    EXPECT_EQ(Polygon().GetClosestEdgePoint({3.0f, 3.0f}), Vector2(0.0f, 0.0f));
}

}  // namespace
}  // namespace vel
