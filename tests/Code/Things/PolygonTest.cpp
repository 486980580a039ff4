#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Polygon.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Points = std::vector<Vector2>;

// The rectangle {10, 20, 30, 40}: counter-clockwise from the bottom-left corner on screen.
Polygon TallRect()
{
    return Polygon::FromRect(Rectangle(10, 20, 30, 40));
}

void ExpectPoints(const Polygon& polygon, const Points& expected)
{
    ASSERT_EQ(polygon.mPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(polygon.mPoints[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(polygon.mPoints[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

// The derived values of a freshly recomputed copy: what every operation must leave behind.
void ExpectDerivedCurrent(const Polygon& polygon)
{
    Polygon fresh = polygon;
    fresh.CalcProperties();
    EXPECT_NEAR(polygon.mCenter.x, fresh.mCenter.x, 1e-4f);
    EXPECT_NEAR(polygon.mCenter.y, fresh.mCenter.y, 1e-4f);
    EXPECT_NEAR(polygon.mRadius, fresh.mRadius, 1e-4f);
    EXPECT_NEAR(polygon.mSortY, fresh.mSortY, 1e-4f);
    EXPECT_EQ(polygon.mLeftmostIndex, fresh.mLeftmostIndex);
}

TEST(PolygonTest, FromRectIsACounterClockwiseConvexOutlineWithItsDerivedValues)
{
    const Polygon rect = TallRect();
    ExpectPoints(rect, {{10, 60}, {40, 60}, {40, 20}, {10, 20}});
    EXPECT_TRUE(rect.IsCounterClockwise());
    EXPECT_TRUE(rect.IsConvex());
    EXPECT_EQ(rect.mCenter, Vector2(25, 40));
    EXPECT_EQ(rect.mLeftmostIndex, 0u);
    EXPECT_EQ(rect.mSortY, 60.0f);
    EXPECT_EQ(rect.mRadius, 25.0f);
    EXPECT_EQ(Polygon::CalcBounds(rect.mPoints), Rectangle(10, 20, 30, 40));
}

TEST(PolygonTest, WindingAndConvexityOfRealShapes)
{
    struct Case
    {
        const char* mName;
        Points mPoints;
        bool mCounterClockwise;
        bool mConvex;
    };
    const Case cases[] = {
        {"square", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, true, true},
        {"square reversed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, true},
        {"square with a point mid-side", {{0, 10}, {5, 10}, {10, 10}, {10, 0}, {0, 0}}, true, true},
        {"the same clockwise", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, false, false},
        {"triangle", {{0, 10}, {10, 10}, {5, 0}}, true, true},
        {"arrow (concave)", {{0, 10}, {5, 6}, {10, 10}, {5, 0}}, true, false},
        {"no points", {}, false, true},
    };
    for (const Case& c : cases)
    {
        Polygon polygon;
        polygon.mPoints = c.mPoints;
        EXPECT_EQ(polygon.IsCounterClockwise(), c.mCounterClockwise) << c.mName;
        EXPECT_EQ(polygon.IsConvex(), c.mConvex) << c.mName;
    }
}

TEST(PolygonTest, BuildersFromPointsRestoreTheWindingAndPlaceTheOutline)
{
    const Points clockwise = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    const Polygon placed = Polygon::FromPoints(Vector2(100, 200), clockwise, 0.0f);
    ExpectPoints(placed, {{95, 205}, {105, 205}, {105, 195}, {95, 195}});
    EXPECT_TRUE(placed.IsCounterClockwise());
    EXPECT_EQ(placed.mCenter, Vector2(100, 200));
    ExpectDerivedCurrent(placed);

    const Polygon extent = Polygon::FromExtentPoints(Vector2(100, 200), clockwise, 0.0f);
    ExpectPoints(extent, placed.mPoints);

    const Polygon empty = Polygon::FromExtentPoints(Vector2(7, 9), {}, 0.0f);
    EXPECT_TRUE(empty.mPoints.empty());
    EXPECT_EQ(empty.mCenter, Vector2(7, 9));
}

TEST(PolygonTest, TransformsOfARectangleAboutAPivot)
{
    struct Case
    {
        const char* mName;
        std::function<void(Polygon&)> mApply;
        Points mExpected;
    };
    const Vector2 pivot(10, 20);
    const Case cases[] = {
        {"move", [](Polygon& p) { p.Move(Vector2(1, 1), Vector2(4, 5), 0.0f); },
         {{13, 64}, {43, 64}, {43, 24}, {13, 24}}},
        {"offset x y", [](Polygon& p) { p.Offset(3.0f, 4.0f); }, {{13, 64}, {43, 64}, {43, 24}, {13, 24}}},
        {"scale 2", [&](Polygon& p) { p.Scale(pivot, 2.0f); }, {{10, 100}, {70, 100}, {70, 20}, {10, 20}}},
        {"scale y 0.5", [&](Polygon& p) { p.ScaleY(pivot, 0.5f); }, {{10, 40}, {40, 40}, {40, 20}, {10, 20}}},
        // Mirroring reverses the points, so the outline stays counter-clockwise.
        {"flip horizontal", [&](Polygon& p) { p.FlipHorizontal(pivot); },
         {{10, 20}, {-20, 20}, {-20, 60}, {10, 60}}},
        {"flip vertical", [&](Polygon& p) { p.FlipVertical(pivot); }, {{10, 20}, {40, 20}, {40, -20}, {10, -20}}},
        // Plain rotation by a quarter turn: (x, y) about the pivot becomes (-y, x).
        {"rotate pi/2", [&](Polygon& p) { p.Rotate(pivot, 1.5707964f); },
         {{-30, 20}, {-30, 50}, {10, 50}, {10, 20}}},
        // Stretching along the horizontal doubles x distances from the pivot and keeps y.
        {"stretch along 0 by 2", [&](Polygon& p) { p.ScaleAlongDirection(pivot, 2.0f, 0.0f, 0.0f); },
         {{10, 60}, {70, 60}, {70, 20}, {10, 20}}},
        // Along pi/2 (up the screen) the y distances double instead.
        {"stretch along pi/2 by 2", [&](Polygon& p) { p.ScaleAlongDirection(pivot, 2.0f, 1.5707964f, 0.0f); },
         {{10, 100}, {40, 100}, {40, 20}, {10, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Polygon polygon = TallRect();
        c.mApply(polygon);
        ExpectPoints(polygon, c.mExpected);
        ExpectDerivedCurrent(polygon);
        EXPECT_TRUE(polygon.IsCounterClockwise());
        EXPECT_TRUE(polygon.IsConvex());
    }
}

TEST(PolygonTest, TranslationsKeepRadiusAndLeftmostAndNullMovesChangeNothing)
{
    Polygon polygon = TallRect();
    polygon.Offset(Vector2(3, 4));
    EXPECT_EQ(polygon.mRadius, 25.0f);
    EXPECT_EQ(polygon.mLeftmostIndex, 0u);
    EXPECT_EQ(polygon.mSortY, 64.0f);
    EXPECT_EQ(polygon.mCenter, Vector2(28, 44));

    const Polygon before = polygon;
    polygon.Offset(Vector2());
    polygon.Rotate(Vector2(1, 1), 0.0f);
    EXPECT_EQ(polygon.mPoints, before.mPoints);
    EXPECT_EQ(polygon.mSortY, before.mSortY);

    Polygon copy;
    copy.CopyTranslated(TallRect(), Vector2(0, 0));
    ExpectPoints(copy, {{-15, 20}, {15, 20}, {15, -20}, {-15, -20}});
    EXPECT_EQ(copy.mCenter, Vector2(0, 0));
    EXPECT_EQ(copy.mRadius, 25.0f);
}

TEST(PolygonTest, BoundsRoundTheCornerAndTruncateTheSize)
{
    EXPECT_EQ(Polygon::CalcBounds({{0.4f, 0.0f}, {10.6f, 5.0f}}), Rectangle(0, 0, 10, 5));
    EXPECT_EQ(Polygon::CalcBounds({{-2.6f, 1.5f}, {3.0f, 4.9f}}), Rectangle(-3, 2, 5, 3));
    EXPECT_EQ(Polygon::CalcBounds({}), Rectangle());
}

TEST(PolygonTest, InvalidInputIsReportedAndTheOperationGoesOn)
{
    test::AssertRecorder recorder;
    Polygon polygon = TallRect();
    polygon.Move(Vector2(), Vector2(1, 0), 5.0f);
    EXPECT_TRUE(recorder.Saw("Polygon using zLocation"));
    EXPECT_EQ(polygon.mPoints[0], Vector2(11, 60));

    recorder.Clear();
    polygon.Scale(Vector2(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(recorder.Saw("invalid value"));
    EXPECT_EQ(recorder.Records().front().mExpression, "IsValid( point )");
}

}  // namespace
}  // namespace vel
