#include "Code/Things/PolygonCollision.h"

#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Polygon.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vel
{
namespace
{

Polygon Box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return Polygon::FromRect(Rectangle(x, y, width, height));
}

Polygon FromPointList(std::vector<Vector2> points)
{
    Polygon polygon;
    polygon.mPoints = std::move(points);
    polygon.CalcProperties();
    return polygon;
}

void ExpectResult(const PolygonCollisionResult& result, bool intersect, bool willIntersect, Vector2 vector)
{
    EXPECT_EQ(result.mIntersect, intersect);
    EXPECT_EQ(result.mWillIntersect, willIntersect);
    EXPECT_NEAR(result.mMinimumTranslationVector.x, vector.x, 1e-5f);
    EXPECT_NEAR(result.mMinimumTranslationVector.y, vector.y, 1e-5f);
}

class PolygonCollisionTest : public testing::Test
{
protected:
    // The walk starts where the cache says; every test starts from the state at start-up.
    void SetUp() override { ResetSeparatingAxisCache(); }
    void TearDown() override { ResetSeparatingAxisCache(); }
};

TEST_F(PolygonCollisionTest, SeparatingAxisAnswersForEveryKindOfPair)
{
    struct Case
    {
        const char* mName;
        Polygon mA;
        Polygon mB;
        Vector2 mVelocity;
        bool mIntersect;
        bool mWillIntersect;
        Vector2 mVector;
    };
    const Case cases[] = {
        {"apart", Box(0, 0, 1, 1), Box(3, 0, 1, 1), {0, 0}, false, false, {0, 0}},
        // The swept overlap on the x axis is 1: pushed back by it.
        {"apart, moving into", Box(0, 0, 1, 1), Box(3, 0, 1, 1), {3, 0}, false, true, {-1, 0}},
        {"apart, moving short", Box(0, 0, 1, 1), Box(3, 0, 1, 1), {1.5f, 0}, false, false, {0, 0}},
        {"apart, moving away", Box(0, 0, 1, 1), Box(3, 0, 1, 1), {-3, 0}, false, false, {0, 0}},
        // The horizontal edges are skipped: their normals are perpendicular to the line between
        // the centres.
        {"overlapping", Box(0, 0, 2, 2), Box(1, 0, 2, 2), {0, 0}, true, true, {-1, 0}},
        {"overlapping, below", Box(0, 1, 2, 2), Box(0, 0, 2, 2), {0, 0}, true, true, {0, 1}},
        // Touching edges are not apart: the distance 0 is no gap.
        {"touching", Box(0, 0, 1, 1), Box(1, 0, 1, 1), {0, 0}, true, true, {0, 0}},
        // Inside, left of the middle: out through the left side, 5 to go.
        {"contained", Box(3, 4, 2, 2), Box(0, 0, 10, 10), {0, 0}, true, true, {-5, 0}},
        // The triangle's slanted right side is the shortest way out.
        {"triangle against box",
         FromPointList({{0, 10}, {10, 10}, {5, 0}}),
         Box(8, 0, 10, 10),
         {0, 0},
         true,
         true,
         {-1.6f, 0.8f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ResetSeparatingAxisCache();
        ExpectResult(PolygonCollision(c.mA, c.mB, c.mVelocity, ""), c.mIntersect, c.mWillIntersect, c.mVector);
    }
}

TEST_F(PolygonCollisionTest, TheSeparatingEdgeIsRememberedForThePair)
{
    const Polygon a = Box(0, 0, 1, 1);
    const Polygon b = Box(3, 0, 1, 1);
    const uint64_t key = SeparatingAxisPairKey(a, b);
    EXPECT_EQ(key, (a.GetHash() * 41 + b.GetHash()) % kSeparatingAxisCacheSize);

    // Edge 1 of a (its right side) separates them.
    PolygonCollision(a, b, Vector2(), "");
    EXPECT_EQ(sSeparatingAxisCache[key].load(), 1u);

    // The cache is written only when an axis ends the walk: a pair that meets leaves it alone.
    sSeparatingAxisCache[key].store(5);
    PolygonCollision(a, b, Vector2(3, 0), "");
    EXPECT_EQ(sSeparatingAxisCache[key].load(), 5u);

    // Walking from entry 5 (b's edge 1) meets b's left side (its edge 3, 7 overall) before a's right.
    PolygonCollision(a, b, Vector2(), "");
    EXPECT_EQ(sSeparatingAxisCache[key].load(), 7u);
}

TEST_F(PolygonCollisionTest, ATieGoesToTheAxisMetFirstFromTheCachedStart)
{
    // Overlapping by 1 both across and down: the first edge tested decides the push.
    const Polygon a = Box(0, 0, 2, 2);
    const Polygon b = Box(1, 1, 2, 2);
    ExpectResult(PolygonCollision(a, b, Vector2(), ""), true, true, {0, -1});
    sSeparatingAxisCache[SeparatingAxisPairKey(a, b)].store(1);
    ExpectResult(PolygonCollision(a, b, Vector2(), ""), true, true, {-1, 0});
    // The uncached walk always starts at edge 0.
    ExpectResult(ComputePolygonCollisionUncached(a, b, Vector2()), true, true, {0, -1});
}

TEST_F(PolygonCollisionTest, CoincidentCentresArePushedAlongTheMotionOrAtRandom)
{
    const Polygon square = Box(0, 0, 2, 2);
    ExpectResult(PolygonCollision(square, square, Vector2(0, 5), ""), true, true, {0, std::sqrt(2.0f)});

    const PolygonCollisionResult still = PolygonCollision(square, square, Vector2(), "");
    EXPECT_TRUE(still.mIntersect);
    EXPECT_TRUE(still.mWillIntersect);
    EXPECT_GE(still.mMinimumTranslationVector.x, 0.0f);
    EXPECT_LE(still.mMinimumTranslationVector.x, 1.0f);
    EXPECT_GE(still.mMinimumTranslationVector.y, 0.0f);
    EXPECT_LE(still.mMinimumTranslationVector.y, 1.0f);

    // Without the rule no edge faces the other polygon: nothing to push along.
    ExpectResult(ComputePolygonCollisionUncached(square, square, Vector2()), true, true, {0, 0});
}

TEST_F(PolygonCollisionTest, AWalkWithoutAnAxisToPushAlongGivesNoVector)
{
    // Two flat outlines on one line: every edge is parallel to the line between the centres.
    const Polygon a = FromPointList({{0, 5}, {10, 5}});
    const Polygon b = FromPointList({{20, 5}, {30, 5}});
    const PolygonCollisionResult result = PolygonCollision(a, b, Vector2(), "");
    EXPECT_TRUE(result.mWillIntersect);
    EXPECT_EQ(result.mMinimumTranslationVector, Vector2());
}

TEST_F(PolygonCollisionTest, BadInputIsReportedWithTheDescription)
{
    test::AssertRecorder recorder;
    ExpectResult(PolygonCollision(Polygon(), Box(0, 0, 1, 1), Vector2(1, 0), "crate"), false, false, {0, 0});
    EXPECT_TRUE(recorder.Saw("Collision request on null polygons crate"));
    ExpectResult(PolygonCollision(Box(0, 0, 1, 1), Polygon(), Vector2(), nullptr), false, false, {0, 0});
    EXPECT_EQ(recorder.Count(), 2u);

    // A clockwise outline is reported and tested anyway.
    recorder.Clear();
    const Polygon clockwise = FromPointList({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const Polygon other = Box(1, 0, 2, 2);
    const PolygonCollisionResult reported = PolygonCollision(clockwise, other, Vector2(), "");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records().front().mExpression, "polygonA.IsCounterClockwise()");
    ResetSeparatingAxisCache();
    const PolygonCollisionResult direct = ComputePolygonCollision(clockwise, other, Vector2());
    EXPECT_EQ(reported.mIntersect, direct.mIntersect);
    EXPECT_EQ(reported.mMinimumTranslationVector, direct.mMinimumTranslationVector);

    recorder.Clear();
    PolygonCollision(Box(0, 0, 1, 1), FromPointList({{0, 10}, {5, 6}, {10, 10}, {5, 0}}), Vector2(), "arrow");
    EXPECT_TRUE(recorder.Saw("A polygon is concave arrow"));
    EXPECT_EQ(recorder.Records().front().mExpression, "polygonB.IsConvex()");
}

TEST_F(PolygonCollisionTest, ProjectionCoversEveryPoint)
{
    const Polygon pentagon = FromPointList({{0, 10}, {10, 12}, {14, 4}, {6, -3}, {-2, 2}});
    float min = 0.0f;
    float max = 0.0f;
    ProjectPolygon(Vector2(1, 0), pentagon, min, max);
    EXPECT_EQ(min, -2.0f);
    EXPECT_EQ(max, 14.0f);
    ProjectPolygon(Vector2(0, 1), pentagon, min, max);
    EXPECT_EQ(min, -3.0f);
    EXPECT_EQ(max, 12.0f);

    ProjectPolygon(Vector2(1, 0), Polygon(), min, max);
    EXPECT_EQ(min, std::numeric_limits<float>::infinity());
    EXPECT_EQ(max, -std::numeric_limits<float>::infinity());
}

TEST_F(PolygonCollisionTest, CircleTests)
{
    const Polygon square = Box(0, 0, 10, 10);
    struct Case
    {
        const char* mName;
        Vector2 mCentre;
        float mRadius;
        Vector2 mVelocity;
        bool mHit;
    };
    const Case cases[] = {
        {"one unit outside, radius 1", {11, 5}, 1.0f, {0, 0}, true},
        {"one unit outside, radius 0.99", {11, 5}, 0.99f, {0, 0}, false},
        {"centre inside", {5, 5}, 0.1f, {0, 0}, true},
        {"moving to within reach", {15, 5}, 1.0f, {-4.5f, 0}, true},
        {"moving away", {15, 5}, 1.0f, {4.5f, 0}, false},
        // Only endpoint distances count: a path through the middle of an edge, with both ends
        // far from every corner and the start outside, does not.
        {"moving through an edge's middle", {15, 5}, 1.0f, {-10, 0}, false},
        {"moving through a corner", {-5, -5}, 1.0f, {20, 20}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const PolygonCollisionResult result = MovingCirclePolygonCollision(square, c.mCentre, c.mRadius, c.mVelocity);
        ExpectResult(result, c.mHit, c.mHit, {0, 0});
    }
    ExpectResult(CirclePolygonCollision(square, Vector2(11, 5), 1.0f), true, true, {0, 0});
    ExpectResult(CirclePolygonCollision(Polygon(), Vector2(0, 0), 5.0f), false, false, {0, 0});
    ExpectResult(MovingCirclePolygonCollision(Polygon(), Vector2(0, 0), 5.0f, Vector2(1, 1)), false, false, {0, 0});
}

TEST_F(PolygonCollisionTest, SegmentTestsGiveTheFirstCrossingFromTheEnd)
{
    const std::vector<Vector2> square = Box(0, 0, 10, 10).mPoints;
    // Through the square: the entry crossing (0, 5) minus the end.
    ExpectResult(SegmentPolygonCollision(square, Vector2(-5, 5), Vector2(20, 5)), true, false, {-20, 0});
    // Ending inside: the single crossing.
    ExpectResult(SegmentPolygonCollision(square, Vector2(-5, 5), Vector2(5, 5)), true, false, {-5, 0});
    ExpectResult(SegmentPolygonCollision(square, Vector2(-5, 5), Vector2(-1, 5)), false, false, {0, 0});
    ExpectResult(SegmentPolygonCollision({}, Vector2(-5, 5), Vector2(20, 5)), false, false, {0, 0});
}

TEST_F(PolygonCollisionTest, AverageEdgeIntersectionIsTheMiddleOfTheCrossings)
{
    const Polygon a = Box(0, 0, 2, 2);
    const Polygon b = Box(1, 1, 2, 2);
    // The outlines cross at (2, 1) and (1, 2).
    EXPECT_EQ(GetAverageEdgeIntersection(a, Vector2(), b), Vector2(1.5f, 1.5f));
    EXPECT_EQ(GetAverageEdgeIntersection(Box(-1, -1, 2, 2), Vector2(1, 1), b), Vector2(1.5f, 1.5f));
    EXPECT_EQ(GetAverageEdgeIntersection(a, Vector2(10, 10), b), Vector2());
}

TEST_F(PolygonCollisionTest, PointAndParallelHelpers)
{
    const Polygon square = Box(0, 0, 10, 10);
    EXPECT_TRUE(PointPolygonCollision(Vector2(5.7f, 5.2f), square, Vector2()).mIntersect);
    EXPECT_FALSE(PointPolygonCollision(Vector2(20.5f, 5.2f), square, Vector2()).mIntersect);

    EXPECT_TRUE(HasPointParallelTo(Vector2(1, 1), {{5, 7}, {2, 2}}));
    EXPECT_FALSE(HasPointParallelTo(Vector2(1, 1), {{2, 3}}));
    EXPECT_FALSE(HasPointParallelTo(Vector2(1, 1), {}));
}

TEST_F(PolygonCollisionTest, InclusivePointTestCountsTheOutline)
{
    const std::vector<Vector2> square = Box(0, 0, 10, 10).mPoints;
    struct Case
    {
        Vector2 mPoint;
        bool mInside;
    };
    const Case cases[] = {
        {{5, 5}, true},         {{10, 5}, true},       {{0, 0}, true},
        {{5, 10.00001f}, true}, {{10.001f, 5}, false}, {{-1, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Polygon::ContainsPointInclusive(square, c.mPoint), c.mInside) << c.mPoint.x << ", " << c.mPoint.y;
    EXPECT_FALSE(Polygon::ContainsPointInclusive({}, Vector2()));
}

TEST_F(PolygonCollisionTest, OutlineTestsTreatTheEdgesAsWalls)
{
    const Polygon room = Box(0, 0, 100, 100);
    std::vector<Polygon> walls;
    // In the middle of the room no wall is near: the first wall tested clears both flags.
    ExpectResult(PolygonOutlineCollision(Box(45, 45, 10, 10), room, Vector2(), walls), false, false, {0, 0});
    EXPECT_EQ(walls.size(), 8u);
    for (const Polygon& wall : walls)
        EXPECT_TRUE(wall.IsCounterClockwise());

    // Against the left wall: pushed into the room; the walls far away still clear the flags.
    walls.clear();
    const PolygonCollisionResult left = PolygonOutlineCollision(Box(0, 40, 10, 10), room, Vector2(), walls);
    EXPECT_FALSE(left.mIntersect);
    EXPECT_GT(left.mMinimumTranslationVector.x, 0.0f);
    EXPECT_EQ(left.mMinimumTranslationVector.y, 0.0f);

    walls.clear();
    ExpectResult(PointOutlineCollision(Vector2(50.5f, 50.5f), room, Vector2(), walls), false, false, {0, 0});
    EXPECT_EQ(walls.size(), 8u);
}

}  // namespace
}  // namespace vel
