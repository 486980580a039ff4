/*
 * Exercises Polygon from its builders through its transforms to its queries, hash, validity check
 * and debug drawing. The points in mPoints are the source, and the centre, radius, sort y and
 * leftmost index are derived from them by CalcProperties, so tests that write mPoints directly use
 * only point-based queries or recompute first. Most transform tests compare the points with
 * literal values and then the derived values with a recomputed copy. Y grows downwards, so
 * counter-clockwise on screen means bottom-left, bottom-right, top-right, top-left.
 */
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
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
    // A size mismatch leaves this helper before the loop could index past the shorter list. It
    // ends only the helper: the calling test carries on.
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
    // The recomputation runs on a copy, so the polygon under test keeps whatever the operation
    // left. A transform that moved points but forgot, say, mSortY shows up as a difference here.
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
    // Points 0 and 3 share the smallest x, 10. The first of them is kept, so the index is 0.
    EXPECT_EQ(rect.mLeftmostIndex, 0u);
    EXPECT_EQ(rect.mSortY, 60.0f);
    // Half the diagonal: the corners lie 15 across and 20 down from the centre, and the root of
    // 225 + 400 is 25.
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
    // The two mid-side rows differ only in direction. A point in the middle of a side makes no
    // turn, and IsConvex counts that with the counter-clockwise turns: it agrees with the other
    // corners in the first row and disagrees in the reversed one. A reversed square without such a
    // point is still convex, so IsConvex alone does not prove the winding. An empty outline is
    // convex but not counter-clockwise.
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
    // The list is reversed and then shifted by the location: the last point (-5, 5) comes first,
    // as (95, 205).
    const Polygon placed = Polygon::FromPoints(Vector2(100, 200), clockwise, 0.0f);
    ExpectPoints(placed, {{95, 205}, {105, 205}, {105, 195}, {95, 195}});
    EXPECT_TRUE(placed.IsCounterClockwise());
    EXPECT_EQ(placed.mCenter, Vector2(100, 200));
    ExpectDerivedCurrent(placed);

    const Polygon extent = Polygon::FromExtentPoints(Vector2(100, 200), clockwise, 0.0f);
    ExpectPoints(extent, placed.mPoints);

    const Polygon empty = Polygon::FromExtentPoints(Vector2(7, 9), {}, 0.0f);
    EXPECT_TRUE(empty.mPoints.empty());
    // With no points to average, the location itself becomes the centre.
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
    // The pivot is the top-left corner of TallRect, so that corner stays put in every pivoted
    // case. Scaling by 2 takes (40, 60), which is 30 and 40 away, to (70, 100). The quarter turn
    // takes (10, 60), at offset (0, 40), to offset (-40, 0), which is (-30, 20). Move shifts by
    // the target minus the start, here (4, 5) - (1, 1) = (3, 4), the same as the offset case.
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
        // Each case starts from a new rectangle because the transforms change the polygon in
        // place.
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
    // A shift moves the centre and sort y by the same amount, from (25, 40) to (28, 44) and from
    // 60 to 64, while the radius and leftmost index depend only on the shape.
    polygon.Offset(Vector2(3, 4));
    EXPECT_EQ(polygon.mRadius, 25.0f);
    EXPECT_EQ(polygon.mLeftmostIndex, 0u);
    EXPECT_EQ(polygon.mSortY, 64.0f);
    EXPECT_EQ(polygon.mCenter, Vector2(28, 44));

    const Polygon before = polygon;
    // A zero offset and a zero angle must leave the points exactly equal, so this compares without
    // a tolerance.
    polygon.Offset(Vector2());
    polygon.Rotate(Vector2(1, 1), 0.0f);
    EXPECT_EQ(polygon.mPoints, before.mPoints);
    EXPECT_EQ(polygon.mSortY, before.mSortY);

    Polygon copy;
    // The second argument is the new centre, not a distance: (10, 60) less the old centre (25, 40)
    // gives (-15, 20).
    copy.CopyTranslated(TallRect(), Vector2(0, 0));
    ExpectPoints(copy, {{-15, 20}, {15, 20}, {15, -20}, {-15, -20}});
    EXPECT_EQ(copy.mCenter, Vector2(0, 0));
    EXPECT_EQ(copy.mRadius, 25.0f);
}

TEST(PolygonTest, BoundsRoundTheCornerAndTruncateTheSize)
{
    // Position and size are converted differently. Here x 0.4 rounds to 0 and the width 10.2 is
    // cut to 10. In the next line x -2.6 rounds to -3, the width 5.6 becomes 5 and the height 3.4
    // becomes 3.
    EXPECT_EQ(Polygon::CalcBounds({{0.4f, 0.0f}, {10.6f, 5.0f}}), Rectangle(0, 0, 10, 5));
    EXPECT_EQ(Polygon::CalcBounds({{-2.6f, 1.5f}, {3.0f, 4.9f}}), Rectangle(-3, 2, 5, 3));
    EXPECT_EQ(Polygon::CalcBounds({}), Rectangle());
}

TEST(PolygonTest, InvalidInputIsReportedAndTheOperationGoesOn)
{
    test::AssertRecorder recorder;
    Polygon polygon = TallRect();
    // A z other than 0 is reported, yet the x and y part of the move is still carried out.
    polygon.Move(Vector2(), Vector2(1, 0), 5.0f);
    EXPECT_TRUE(recorder.Saw("Polygon using zLocation"));
    EXPECT_EQ(polygon.mPoints[0], Vector2(11, 60));

    // Cleared so that front() below is the first report of the scaling, not the one from the move.
    recorder.Clear();
    polygon.Scale(Vector2(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(recorder.Saw("invalid value"));
    EXPECT_EQ(recorder.Records().front().mExpression, "IsValid( point )");
}

TEST(PolygonTest, CopiesHoldExactlyTheSourcePointsAndMovesTakeTheStorage)
{
    Polygon source = TallRect();
    // The source must have spare capacity, or the capacity check on the copy would show nothing.
    ASSERT_GE(source.mPoints.capacity(), Polygon::kReservedPoints);
    const Polygon copy = source;
    EXPECT_EQ(copy.mPoints, source.mPoints);
    // A copy allocates for its 4 points only and does not take over the reserve of the source.
    EXPECT_EQ(copy.mPoints.capacity(), source.mPoints.size());
    EXPECT_EQ(copy.mCenter, source.mCenter);

    // Taken before the move, since the moved-from polygon no longer owns this buffer. The same
    // address afterwards proves that no points were copied.
    const Vector2* storage = source.mPoints.data();
    const Polygon moved = std::move(source);
    EXPECT_EQ(moved.mPoints.data(), storage);
    EXPECT_TRUE(source.mPoints.empty());
    EXPECT_EQ(source.mPoints.capacity(), 0u);

    const Polygon assigned = Polygon::FromPolygon(moved);
    EXPECT_EQ(assigned.mPoints, moved.mPoints);
    EXPECT_EQ(assigned.mSortY, moved.mSortY);
}

TEST(PolygonTest, WithoutPointsTheDerivedValuesStayAtTheirDefaults)
{
    // Starting from a filled rectangle shows that CalcProperties resets old values, such as the
    // radius 25, and does not merely leave the defaults untouched.
    Polygon polygon = TallRect();
    polygon.mPoints.clear();
    polygon.CalcProperties();
    EXPECT_EQ(polygon.mCenter, Vector2());
    EXPECT_EQ(polygon.mRadius, 0.0f);
    EXPECT_EQ(polygon.mSortY, FLT_MIN);
    EXPECT_EQ(polygon.mLeftmostIndex, static_cast<size_t>(INT_MAX));

    // The high seed is the smallest positive float: points at x 0 never become the rightmost, so
    // the sort y comes from the leftmost point alone.
    polygon.mPoints = {{0, 5}, {0, 9}};
    polygon.CalcProperties();
    EXPECT_EQ(polygon.mLeftmostIndex, 0u);
    EXPECT_EQ(polygon.mSortY, 5.0f);
}

TEST(PolygonTest, SpanAndRecordBuildersMatchTheListBuilder)
{
    const Points clockwise = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    // The list builder gives the reference result. Each other builder gets the same clockwise
    // corners, so each has to reverse them as well.
    const Polygon expected = Polygon::FromExtentPoints(Vector2(100, 200), clockwise, 0.0f);

    const Polygon fromSpan =
        Polygon::FromPointSpan(Vector2(100, 200), Span<const Vector2>(clockwise.data(), clockwise.size()), 0.0f);
    ExpectPoints(fromSpan, expected.mPoints);
    EXPECT_EQ(fromSpan.mCenter, expected.mCenter);

    const Polygon::IntPoint ints[] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    const Polygon fromInts = Polygon::FromIntPoints(Vector2(100, 200), Span<const Polygon::IntPoint>(ints, 4), 0.0f);
    ExpectPoints(fromInts, expected.mPoints);

    // The record's offset places the points; there is no further move.
    const Polygon fromRecord = Polygon::FromOffsetPoints({clockwise, Vector2(100, 200)});
    ExpectPoints(fromRecord, expected.mPoints);
    ExpectDerivedCurrent(fromRecord);

    const Polygon empty = Polygon::FromPointSpan(Vector2(7, 9), Span<const Vector2>(), 0.0f);
    EXPECT_TRUE(empty.mPoints.empty());
    EXPECT_EQ(empty.mCenter, Vector2(7, 9));
}

TEST(PolygonTest, LinesBecomeCounterClockwiseRectanglesAndAPointLineStaysAtItsPoint)
{
    Polygon line;
    // The thickness is the full width: 2 puts one long side at y 1 and the other at y -1.
    line.SetFromLine(Vector2(0, 0), Vector2(10, 0), 2.0f);
    ExpectPoints(line, {{0, 1}, {10, 1}, {10, -1}, {0, -1}});
    EXPECT_TRUE(line.IsCounterClockwise());
    ExpectDerivedCurrent(line);

    // Every direction gives a counter-clockwise outline.
    for (const Vector2 end : {Vector2(-10, 0), Vector2(0, 10), Vector2(0, -10), Vector2(7, -3)})
    {
        line.SetFromLine(Vector2(), end, 4.0f);
        EXPECT_TRUE(line.IsCounterClockwise()) << end.x << ", " << end.y;
    }

    // A line without length has no direction to widen in, so all four corners fall on the point
    // whatever the thickness, and the radius is 0.
    line.SetFromLine(Vector2(3, 4), Vector2(3, 4), 2.0f);
    ExpectPoints(line, {{3, 4}, {3, 4}, {3, 4}, {3, 4}});
    EXPECT_EQ(line.mCenter, Vector2(3, 4));
    EXPECT_EQ(line.mRadius, 0.0f);
}

TEST(PolygonTest, ExpandMovesPointsOutwardAndLeavesAPointAtThePivot)
{
    Polygon diamond;
    diamond.mPoints = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}};
    // Expand pushes each point along its own ray from the pivot by the given distance: (0, 10)
    // goes to (0, 15).
    diamond.Expand(Vector2(), 5.0f);
    ExpectPoints(diamond, {{0, 15}, {15, 0}, {0, -15}, {-15, 0}});
    ExpectDerivedCurrent(diamond);

    Polygon square = Polygon::FromRect(Rectangle(0, 0, 10, 10));
    // ExpandAxes moves x and y separately, so the corner (10, 10) goes to (11, 11). Along the ray
    // it would move by only about 0.71 on each axis.
    square.ExpandAxes(Vector2(5, 5), 1.0f);
    ExpectPoints(square, {{-1, 11}, {11, 11}, {11, -1}, {-1, -1}});

    // A corner on the pivot's column keeps its x: only the coordinates off the pivot move.
    square = Polygon::FromRect(Rectangle(0, 0, 10, 10));
    square.ExpandAxes(Vector2(0, 5), 1.0f);
    ExpectPoints(square, {{0, 11}, {11, 11}, {11, -1}, {0, -1}});

    // A point on the pivot has no outward direction and stays put, without NaN.
    Polygon triangle;
    triangle.mPoints = {{0, 0}, {10, 0}, {0, -10}};
    triangle.Expand(Vector2(), 2.0f);
    ExpectPoints(triangle, {{0, 0}, {12, 0}, {0, -12}});
}

TEST(PolygonTest, ExtentQueries)
{
    const Polygon rect = TallRect();
    EXPECT_EQ(rect.GetMinX(), 10.0f);
    EXPECT_EQ(rect.GetMinY(), 20.0f);
    EXPECT_EQ(rect.GetMaxX(), 40.0f);
    // The minimum searches start from FLT_MAX, and an empty outline returns that start value.
    EXPECT_EQ(Polygon().GetMinX(), FLT_MAX);
    EXPECT_EQ(Polygon().GetMinY(), FLT_MAX);
    // The largest x starts from 0, so it is never negative.
    EXPECT_EQ(Polygon::FromRect(Rectangle(-30, 0, 10, 10)).GetMaxX(), 0.0f);

    // A slanted triangle: (0, 10), (20, 10), (20, 0).
    Polygon wedge;
    wedge.mPoints = {{0, 10}, {20, 10}, {20, 0}};
    // At x 10 the bottom edge has y 10 and the slanted edge y 5. The larger y, lower on screen, is
    // returned.
    EXPECT_FLOAT_EQ(wedge.GetMaxYAtX(10.0f), 10.0f);
    // At x 20 the vertical edge stands for its lower end on screen.
    EXPECT_FLOAT_EQ(wedge.GetMaxYAtX(20.0f), 10.0f);
    // No edge spans x 25, which gives 0. A caller cannot tell this from an outline that really
    // reaches y 0 there.
    EXPECT_EQ(wedge.GetMaxYAtX(25.0f), 0.0f);

    EXPECT_EQ(rect.GetMinPointDistance(), 30.0f);
    Polygon single;
    single.mPoints = {{1, 1}};
    // A lone point has no pair to measure. The result equals the square root of FLT_MAX, whereas
    // an empty outline gives 0.
    EXPECT_FLOAT_EQ(single.GetMinPointDistance(), 1.8446743e19f);
    EXPECT_EQ(Polygon().GetMinPointDistance(), 0.0f);
}

TEST(PolygonTest, OrderOnScreenBetweenOutlines)
{
    // Two boxes side by side, overlapping in x from 10 to 20; the lower one on screen is below.
    const Polygon low = Polygon::FromRect(Rectangle(0, 50, 20, 10));
    const Polygon high = Polygon::FromRect(Rectangle(10, 20, 20, 10));
    // The lower box has the larger y. Both orders are asked, here and below, so that the
    // comparison cannot answer true both ways.
    EXPECT_TRUE(low.IsBelow(high));
    EXPECT_FALSE(high.IsBelow(low));

    // Apart in x: the facing ends are compared.
    const Polygon farLow = Polygon::FromRect(Rectangle(100, 80, 10, 10));
    EXPECT_TRUE(farLow.IsBelow(high));
    EXPECT_FALSE(high.IsBelow(farLow));

    // Only edges running rightwards count: of {10, 20, 30, 40} the bottom edge (y 60) does, the top
    // edge (y 20) runs leftwards.
    const Polygon rect = TallRect();
    // The bottom edge spans x 10 to 40 at y 60. It is below y 10 and y 30 but not below y 70, and
    // x 50 misses its span.
    EXPECT_TRUE(rect.HasEdgeBelow(Vector2(20, 10)));
    EXPECT_TRUE(rect.HasEdgeBelow(Vector2(20, 30)));
    EXPECT_FALSE(rect.HasEdgeBelow(Vector2(20, 70)));
    EXPECT_FALSE(rect.HasEdgeBelow(Vector2(50, 10)));
}

TEST(PolygonTest, ClosestEdgeMidpointAndSegmentCrossing)
{
    const Polygon square = Polygon::FromRect(Rectangle(0, 0, 10, 10));
    EXPECT_EQ(square.GetClosestEdgeMidpoint(Vector2(5, 12)), Vector2(5, 10));
    // The midpoint of the nearest edge is returned, not the nearest point: the left edge comes
    // closest at (0, 2), yet the answer is (0, 5).
    EXPECT_EQ(square.GetClosestEdgeMidpoint(Vector2(-3, 2)), Vector2(0, 5));
    EXPECT_EQ(Polygon().GetClosestEdgeMidpoint(Vector2(1, 1)), Vector2());

    // The crossing nearest to the start: the entry through the left edge, not the exit.
    EXPECT_EQ(square.GetClosestSegmentIntersection(Vector2(-5, 5), Vector2(20, 5)), Vector2(0, 5));
    EXPECT_EQ(square.GetClosestSegmentIntersection(Vector2(20, 5), Vector2(-5, 5)), Vector2(10, 5));
    // A segment that misses the outline gives the zero vector, as does an empty polygon.
    EXPECT_EQ(square.GetClosestSegmentIntersection(Vector2(20, 5), Vector2(30, 5)), Vector2());
    EXPECT_EQ(Polygon().GetClosestSegmentIntersection(Vector2(-5, 5), Vector2(20, 5)), Vector2());
}

TEST(PolygonTest, HashReadsTheWholeNumberPartsInOrder)
{
    Polygon a;
    a.mPoints = {{1.2f, 2.9f}, {3.5f, -4.5f}};
    Polygon sameWholeParts;
    // The fraction is cut towards zero: -4.5 and -4.0 both become -4. Rounding down would turn the
    // first into -5 and the hashes would differ.
    sameWholeParts.mPoints = {{1.9f, 2.1f}, {3.0f, -4.0f}};
    EXPECT_EQ(a.GetHash(), sameWholeParts.GetHash());

    // ((((0 * 397) ^ 1) * 397 ^ 2) * 397 ^ 3) * 397 ^ (-4 as two's complement).
    uint64_t expected = 0;
    // The first steps give 1, then 397 ^ 2 = 399, then 158403 ^ 3 = 158400. The arithmetic is
    // unsigned, so the huge value of -4 and later products wrap in a defined way.
    for (const int64_t part : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{-4}})
        expected = (expected * 397) ^ static_cast<uint64_t>(part);
    EXPECT_EQ(a.GetHash(), expected);

    Polygon swapped;
    swapped.mPoints = {{3.0f, -4.0f}, {1.0f, 2.0f}};
    EXPECT_NE(a.GetHash(), swapped.GetHash());
    EXPECT_EQ(Polygon().GetHash(), 0u);
}

TEST(PolygonTest, AssertValidReportsConcaveAndClockwiseOutlines)
{
    test::AssertRecorder recorder;
    TallRect().AssertValid();
    EXPECT_EQ(recorder.Count(), 0u);

    Polygon clockwise;
    clockwise.mPoints = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    clockwise.AssertValid();
    EXPECT_TRUE(recorder.Saw("A polygon is not counter-clockwise"));
    // Winding and convexity are reported separately, so a reversed square raises only the first
    // message.
    EXPECT_FALSE(recorder.Saw("A polygon is not convex"));

    recorder.Clear();
    Polygon arrow;
    arrow.mPoints = {{0, 10}, {5, 6}, {10, 10}, {5, 0}};
    arrow.AssertValid();
    EXPECT_TRUE(recorder.Saw("A polygon is not convex"));
    EXPECT_EQ(recorder.Records().front().mExpression, "IsConvex()");
}

TEST(PolygonTest, DebugDrawRecordsOneLinePerEdgeClosingTheOutline)
{
    std::vector<DrawRequest> lines;
    // The recorder is static and its lambda refers to the local list, so it has to be removed
    // before this test ends.
    DrawManager::sRecorder = [&lines](const DrawRequest& request) { lines.push_back(request); };
    TallRect().DebugDraw(Color(0xFF00FF00u), 7.0f, true);
    // Removed ahead of the ASSERT below, which returns from the test on failure and would
    // otherwise leave the recorder pointing at a dead vector.
    DrawManager::sRecorder = nullptr;

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].mStart, Vector2(10, 60));
    EXPECT_EQ(lines[0].mEnd, Vector2(40, 60));
    EXPECT_EQ(lines[3].mStart, Vector2(10, 20));
    EXPECT_EQ(lines[3].mEnd, Vector2(10, 60));
    // The 7 passed to DebugDraw arrives as the vertical offset and the true as mNoParallax. The
    // thickness 2 and parallax 1 are not arguments of the call.
    for (const DrawRequest& line : lines)
    {
        EXPECT_EQ(line.mKind, DrawRequest::Kind::Line);
        EXPECT_EQ(line.mThickness, 2.0f);
        EXPECT_EQ(line.mColor, Color(0xFF00FF00u));
        EXPECT_TRUE(line.mNoParallax);
        EXPECT_EQ(line.mParallax, 1.0f);
        EXPECT_EQ(line.mVerticalOffset, 7.0f);
    }
}

}  // namespace
}  // namespace vel
