#include "Code/DataStructures/InteractData.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/Things/Thing.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ThingSpatialQueriesTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        AddObstacleData("Wall", true, true);
        AddObstacleData("Block", true, true, 400.0f);
        AddObstacleData("Peg", true, true, 16.0f);
        AddObstacleData("Rug", false, false);
        AddObstacleData("Curb", true, true).GetThingData()->mDef.mTallness = 20.0f;
        mSide = static_cast<float>(GridManager::GetHash().GetSquareSize());
    }

    static int64_t SweepsCounted()
    {
        int64_t total = 0;
        for (const auto& [cells, count] : GridManager::sQuerySizeHistogram)
            total += count;
        return total;
    }

    float mSide = 0.0f;
};

// --- Line of sight ---

TEST_F(ThingSpatialQueriesTest, LineOfSightIsBlockedOnlyByWhatCrossesTheLine)
{
    Spawn("Wall", Vector2(500, 500));
    Spawn("Rug", Vector2(500, 800));
    struct Case
    {
        Vector2 mFrom;
        Vector2 mTo;
        float mStopShort;
        bool mSees;
    };
    const Case cases[] = {
        {{300, 500}, {700, 500}, 0.0f, false},
        {{300, 600}, {700, 600}, 0.0f, true},
        // Only what stops projectiles hides.
        {{300, 800}, {700, 800}, 0.0f, true},
        // Identical points see each other even inside the wall.
        {{500, 500}, {500, 500}, 0.0f, true},
        // The line ends stopShort before the target: a target inside the wall's near edge is seen.
        {{300, 500}, {480, 500}, 20.0f, true},
        {{300, 500}, {480, 500}, 5.0f, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Thing::HasLineOfSight(c.mFrom, c.mTo, nullptr, false, 0.0f, 0.0f, c.mStopShort), c.mSees)
            << c.mFrom.x << "," << c.mFrom.y << " -> " << c.mTo.x << "," << c.mTo.y << " short " << c.mStopShort;
    }
}

TEST_F(ThingSpatialQueriesTest, ATargetNearerThanTheStopShortDistanceIsSeenWithoutAskingTheGrid)
{
    Spawn("Wall", Vector2(500, 500));
    const uint32_t rays = GridManager::sNextRecentRay;
    EXPECT_TRUE(Thing::HasLineOfSight(Vector2(497, 500), Vector2(502, 500), nullptr, false, 0.0f, 0.0f, 10.0f));
    EXPECT_EQ(GridManager::sNextRecentRay, rays);
}

TEST_F(ThingSpatialQueriesTest, SightOfAThingLooksFromTheStoredLocationAndIgnoresTheTarget)
{
    const uint32_t wall = Spawn("Wall", Vector2(500, 500));
    Unit& viewer = SpawnUnit(AddUnitData("Viewer"), Vector2(300, 500));
    Unit& hidden = SpawnUnit(AddUnitData("Hidden"), Vector2(700, 500));
    Unit& open = SpawnUnit(AddUnitData("Open"), Vector2(300, 900));

    EXPECT_FALSE(viewer.HasLineOfSightToThing(nullptr, false, 0.0f, 0.0f));
    EXPECT_TRUE(viewer.HasLineOfSightToThing(&viewer, false, 0.0f, 0.0f));
    EXPECT_FALSE(viewer.HasLineOfSightToThing(&hidden, false, 0.0f, 0.0f));
    EXPECT_TRUE(viewer.HasLineOfSightToThing(&open, false, 0.0f, 0.0f));
    // The wall itself as the target does not hide itself.
    EXPECT_TRUE(viewer.HasLineOfSightToThing(&ObstacleOf(wall), false, 0.0f, 0.0f));
    EXPECT_FALSE(viewer.HasLineOfSightTo(Vector2(700, 500)));
    EXPECT_TRUE(viewer.HasLineOfSightTo(Vector2(300, 700)));

    // Attached where it stands to a parent that is then put into the open without carrying its
    // children (a unit's move re-places them), the viewer still looks from its own stored
    // location behind the wall.
    Unit& parent = SpawnUnit(AddUnitData("Parent"), Vector2(300, 500));
    viewer.AttachTo(&parent, Vector2());
    parent.mLocation = Vector2(300, 900);
    ASSERT_EQ(viewer.GetLocation(), Vector2(300, 900));
    ASSERT_EQ(viewer.mLocation, Vector2(300, 500));
    EXPECT_TRUE(Thing::HasLineOfSight(viewer.GetLocation(), Vector2(700, 500), nullptr, false, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(viewer.HasLineOfSightTo(Vector2(700, 500)));
}

TEST_F(ThingSpatialQueriesTest, LineOfSightBetweenInvalidPointsIsReportedAndSeesNothing)
{
    test::AssertRecorder asserts;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Thing::HasLineOfSight(Vector2(nan, 10), Vector2(100, 10), nullptr, false, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(asserts.Saw("invalid points"));
}

// --- Sweep ---

TEST_F(ThingSpatialQueriesTest, ASweepStopsAtUnitsAndObstaclesInItsWayButNeverAtItselfOrTheIgnoredUnit)
{
    Spawn("Wall", Vector2(500, 500));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 500));
    Unit& blocker = SpawnUnit(AddUnitData("Blocker"), Vector2(500, 900));
    const Vector2 start = runner.mLocation;

    // The runner overlaps itself at its start.
    EXPECT_TRUE(runner.SweepTest(start, Vector2(300, 700), nullptr, true, true));
    EXPECT_FALSE(runner.SweepTest(start, Vector2(700, 500), nullptr, true, true));
    EXPECT_TRUE(runner.SweepTest(start, Vector2(700, 500), nullptr, true, false));

    const Vector2 lane(300, 900);
    EXPECT_FALSE(runner.SweepTest(lane, Vector2(700, 900), nullptr, true, true));
    EXPECT_TRUE(runner.SweepTest(lane, Vector2(700, 900), &blocker, true, true));
    EXPECT_TRUE(runner.SweepTest(lane, Vector2(700, 900), nullptr, false, true));
    // Ending short of the unit's edge (16 pixels out for both) passes.
    EXPECT_TRUE(runner.SweepTest(lane, Vector2(460, 900), nullptr, true, true));
    EXPECT_FALSE(runner.SweepTest(lane, Vector2(475, 900), nullptr, true, true));
}

TEST_F(ThingSpatialQueriesTest, AnIgnoredUnitDoesNotHideAnObstacleOfTheSameNumber)
{
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 500));
    Unit& ignored = SpawnUnit(AddUnitData("Ignored"), Vector2(300, 2500));
    // Obstacle handles count up from the first; units are numbered from 101.
    while (Spawn("Rug", Vector2(3500, 2500)) + 1 < static_cast<uint32_t>(ignored.mId))
    {
    }
    ASSERT_EQ(Spawn("Wall", Vector2(500, 500)), static_cast<uint32_t>(ignored.mId));
    EXPECT_FALSE(runner.SweepTest(runner.mLocation, Vector2(700, 500), &ignored, true, true));
}

TEST_F(ThingSpatialQueriesTest, ASweepThatMeetsMoreObstaclesThanItsIdSetHoldsStillTestsTheRest)
{
    // More pegs than the sweep's set has buckets, beside the path in its first cell, then a wall.
    for (int32_t i = 0; i < 520; ++i)
        Spawn("Peg", Vector2(300, 400));
    Spawn("Wall", Vector2(900, 450));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 450));
    test::AssertRecorder asserts;
    EXPECT_FALSE(runner.SweepTest(runner.mLocation, Vector2(1100, 450), nullptr, true, true));
    EXPECT_TRUE(asserts.Saw("FixedHashSet32 is full"));
}

TEST_F(ThingSpatialQueriesTest, ASweepPassesOverObstaclesLowerThanTheThing)
{
    Spawn("Curb", Vector2(500, 500));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 500));
    struct Case
    {
        float mZ;
        bool mPasses;
    };
    for (const Case& c : {Case{0.0f, false}, Case{20.0f, false}, Case{21.0f, true}, Case{60.0f, true}})
    {
        runner.SetZLocation(c.mZ);
        EXPECT_EQ(runner.SweepTest(runner.mLocation, Vector2(700, 500), nullptr, true, true), c.mPasses) << c.mZ;
    }
}

TEST_F(ThingSpatialQueriesTest, ASweepIgnoresObstaclesThatDoNotStopUnits)
{
    Spawn("Rug", Vector2(500, 500));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 500));
    EXPECT_TRUE(runner.SweepTest(runner.mLocation, Vector2(700, 500), nullptr, true, true));
}

TEST_F(ThingSpatialQueriesTest, EachSweepIsCountedInTheQuerySizeHistogram)
{
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 450));
    GridManager::sQuerySizeHistogram.clear();
    runner.SweepTest(runner.mLocation, Vector2(300 + 3 * mSide, 450), nullptr, true, true);
    ASSERT_EQ(SweepsCounted(), 1);
    // Four columns crossed (the segment lengthened by the polygon's reach), in one row.
    EXPECT_EQ(GridManager::sQuerySizeHistogram.begin()->first, 4);
}

TEST_F(ThingSpatialQueriesTest, ARepeatedSweepFromOnePlaceFollowsAChangedGeometry)
{
    Spawn("Wall", Vector2(500, 500));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 420));
    // The runner's 32-pixel square passes above the wall's top edge at 468.
    EXPECT_TRUE(runner.SweepTest(runner.mLocation, Vector2(700, 420), nullptr, true, true));
    runner.SetScale(4.0f, true);
    EXPECT_FALSE(runner.SweepTest(runner.mLocation, Vector2(700, 420), nullptr, true, true));
}

TEST_F(ThingSpatialQueriesTest, ASweepMeetsWhatItsEndPositionTouchesBeyondTheLastCellOfTheSegment)
{
    // The segment ends 5 pixels before a cell boundary; the runner's square reaches 11 past it,
    // onto a peg filed only in the next column.
    const float boundary = 4.0f * mSide;
    Spawn("Peg", Vector2(boundary + 10.0f, 500));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(boundary - 300.0f, 500));
    EXPECT_FALSE(runner.SweepTest(runner.mLocation, Vector2(boundary - 5.0f, 500), nullptr, true, true));
}

TEST_F(ThingSpatialQueriesTest, AWideSweepMeetsWhatLiesBetweenTheEdgesOfItsBand)
{
    // The giant is 400 pixels wide: its band's edges pass more than a cell away from the peg on
    // its centre line.
    Spawn("Peg", Vector2(1000, 1000));
    Unit& giant = SpawnUnit(AddUnitData("Giant", 400.0f), Vector2(1000, 400));
    ASSERT_GT(2.0f * giant.mGeometry->mRadius, 2.0f * mSide);
    EXPECT_FALSE(giant.SweepTest(giant.mLocation, Vector2(1000, 1600), nullptr, true, true));
    EXPECT_TRUE(giant.SweepTest(giant.mLocation, Vector2(1000, 1600), nullptr, true, false));
}

TEST_F(ThingSpatialQueriesTest, ASweepWiderThanTheGridLooksAtEveryCell)
{
    Spawn("Peg", Vector2(2000, 1500));
    Unit& colossus = SpawnUnit(AddUnitData("Colossus", 6000.0f), Vector2(3900, 2900));
    ASSERT_GT(2.0f * colossus.mGeometry->mRadius, mSide * static_cast<float>(GridManager::GetLineCellCapacity()));
    GridManager::sQuerySizeHistogram.clear();
    EXPECT_FALSE(colossus.SweepTest(colossus.mLocation, Vector2(3950, 2900), nullptr, true, true));
    EXPECT_EQ(GridManager::sQuerySizeHistogram.begin()->first, GridManager::GetHash().GridSquareCount());
}

// The exact swept shape: the convex hull of the polygon at both ends of its motion.
Polygon SweptHull(const Polygon& placed, Vector2 motion)
{
    std::vector<Vector2> points = placed.mPoints;
    for (const Vector2& point : placed.mPoints)
        points.push_back(point + motion);
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (const Vector2& point : points)
    {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], point) <= 0.0f)
            --k;
        hull[k++] = point;
    }
    const size_t lower = k + 1;
    for (size_t i = points.size() - 1; i-- > 0;)
    {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return Polygon::FromPoints(Vector2(), hull, 0.0f);
}

// Over a seeded field of walls, sight answers as a test of every wall would, and a sweep misses
// no wall its exact swept shape meets (the collision test itself may also stop it at walls the
// shape passes near, never at walls it does not test).
TEST_F(ThingSpatialQueriesTest, SightAndSweepsOverASeededFieldMissNoWall)
{
    std::mt19937 random(61);
    std::uniform_real_distribution<float> place(200.0f, 3800.0f);
    std::uniform_real_distribution<float> row(200.0f, 2800.0f);
    std::vector<Obstacle*> walls;
    for (int32_t i = 0; i < 40; ++i)
        walls.push_back(&ObstacleOf(Spawn(i % 2 == 0 ? "Wall" : "Peg", Vector2(place(random), row(random)))));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(10, 10));
    Unit& giant = SpawnUnit(AddUnitData("Giant", 400.0f), Vector2(3990, 2990));

    int32_t exactHits = 0;
    int32_t clearSweeps = 0;
    int32_t blockedSights = 0;
    for (int32_t i = 0; i < 200; ++i)
    {
        const Vector2 from(place(random), row(random));
        const Vector2 to(place(random), row(random));
        Unit& mover = i % 4 == 0 ? giant : runner;
        Polygon placed;
        placed.CopyTranslated(*mover.mGeometry, from);
        const Polygon hull = SweptHull(placed, to - from);
        bool exactHit = false;
        bool testedHit = false;
        bool sightHit = false;
        for (const Obstacle* wall : walls)
        {
            const PolygonCollisionResult hit = ComputePolygonCollision(placed, *wall->mGeometry, to - from);
            testedHit = testedHit || hit.mWillIntersect || hit.mIntersect;
            exactHit = exactHit || ComputePolygonCollision(hull, *wall->mGeometry, Vector2()).mIntersect;
            sightHit = sightHit || SegmentPolygonCollision(wall->mGeometry->mPoints, from, to).mIntersect;
        }
        const bool clear = mover.SweepTest(from, to, nullptr, false, true);
        EXPECT_FALSE(exactHit && clear) << i;
        EXPECT_FALSE(!clear && !testedHit) << i;
        EXPECT_EQ(Thing::HasLineOfSight(from, to, nullptr, false, 0.0f, 0.0f, 0.0f), !sightHit) << i;
        exactHits += exactHit ? 1 : 0;
        clearSweeps += clear ? 1 : 0;
        blockedSights += sightHit ? 1 : 0;
    }
    // The field is dense enough that every answer occurs.
    EXPECT_GT(exactHits, 0);
    EXPECT_GT(clearSweeps, 0);
    EXPECT_GT(blockedSights, 0);
}

TEST_F(ThingSpatialQueriesTest, AUnitThatAvoidsLocationsSweepsStrictlyPastUnitsPathfindersAvoid)
{
    UnitData& avoided = AddUnitData("Avoided");
    avoided.mDef.mCollideWithUnits = false;
    avoided.mDef.mPathfindersPreferAvoid = true;
    SpawnUnit(avoided, Vector2(500, 500));
    Unit& runner = SpawnUnit(AddUnitData("Runner"), Vector2(300, 500));
    const uint32_t crate = Spawn("Rug", Vector2(300, 900));
    ASSERT_NE(runner.mAI.mMoveAI, nullptr);

    EXPECT_FALSE(runner.IsSweepStrict());
    EXPECT_TRUE(runner.SweepTest(runner.mLocation, Vector2(700, 500), nullptr, true, true))
        << "a unit that lets others through does not block a plain sweep";
    runner.mAI.mMoveAI->mData.mDef.mAvoidLocationDistance = 50.0f;
    EXPECT_TRUE(runner.IsSweepStrict());
    EXPECT_FALSE(runner.SweepTest(runner.mLocation, Vector2(700, 500), nullptr, true, true));
    EXPECT_FALSE(ObstacleOf(crate).IsSweepStrict()) << "only units sweep strictly";
}

// --- Free places ---

TEST_F(ThingSpatialQueriesTest, ScatterMovesToAFreePlaceOrStays)
{
    Spawn("Block", Vector2(1000, 1000));
    const uint32_t inside = Spawn("Rug", Vector2(1000, 1000));
    const uint32_t outside = Spawn("Rug", Vector2(2000, 1000));
    Obstacle& buried = ObstacleOf(inside);
    Obstacle& free = ObstacleOf(outside);

    EXPECT_FALSE(free.ScatterToFreeLocation(0));
    EXPECT_EQ(free.GetLocation(), Vector2(2000, 1000));
    // Every try of five lands within 160 pixels, inside the 400-pixel block.
    EXPECT_FALSE(buried.ScatterToFreeLocation(5));
    EXPECT_EQ(buried.GetLocation(), Vector2(1000, 1000));

    // On open ground the first try succeeds: its radius is exactly 32.
    ASSERT_TRUE(free.ScatterToFreeLocation(3));
    EXPECT_NEAR(Vector2Length(free.GetLocation() - Vector2(2000, 1000)), 32.0f, 1e-3f);
}

TEST_F(ThingSpatialQueriesTest, ScatterOutOfABlockFindsAPlaceOutsideIt)
{
    Spawn("Block", Vector2(1000, 1000));
    Obstacle& buried = ObstacleOf(Spawn("Rug", Vector2(1000, 1000)));
    ASSERT_TRUE(buried.ScatterToFreeLocation(40));
    const Vector2 moved = buried.GetLocation() - Vector2(1000, 1000);
    EXPECT_TRUE(std::fabs(moved.x) > 200.0f || std::fabs(moved.y) > 200.0f);
    EXPECT_LE(Vector2Length(moved), 32.0f * 40.0f);
}

TEST_F(ThingSpatialQueriesTest, FindFreePointTowardHalvesTowardTheTarget)
{
    // The block spans x 630 to 1030.
    Spawn("Block", Vector2(830, 500));
    Obstacle& probe = ObstacleOf(Spawn("Rug", Vector2(100, 500)));
    struct Case
    {
        Vector2 mFrom;
        Vector2 mTo;
        int32_t mSteps;
        Vector2 mExpected;
    };
    const Case cases[] = {
        {{100, 500}, {900, 500}, 5, {625, 500}},
        {{100, 500}, {900, 500}, 0, {100, 500}},
        // Every candidate blocked: the start.
        {{700, 500}, {1000, 500}, 6, {700, 500}},
        // Equal points have no direction.
        {{100, 500}, {100, 500}, 4, {100, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe.FindFreePointToward(c.mFrom, c.mTo, c.mSteps), c.mExpected) << c.mSteps << " " << c.mFrom.x;
}

TEST_F(ThingSpatialQueriesTest, FindFreePointAlongTriesThePathThenTheWayBack)
{
    Obstacle& probe = ObstacleOf(Spawn("Rug", Vector2(100, 2500)));
    // The block spans 800 to 1200 on both axes.
    Spawn("Block", Vector2(1000, 1000));
    struct Case
    {
        Vector2 mStart;
        Vector2 mOrigin;
        Vector2 mTarget;
        Vector2 mExpected;
    };
    const Case cases[] = {
        // The first free point along start -> target: 1/4 of the way.
        {{200, 1000}, {200, 1000}, {1000, 1000}, {400, 1000}},
        // Start and target inside: the first free point back toward the origin.
        {{900, 1000}, {100, 1000}, {1100, 1000}, {700, 1000}},
        // Everything inside and no side angle: none.
        {{1000, 1000}, {1000, 1050}, {1000, 950}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(probe.FindFreePointAlong(c.mStart, c.mOrigin, c.mTarget, 4, 0.0f), c.mExpected) << c.mStart.x;
}

TEST_F(ThingSpatialQueriesTest, FindFreePointAlongTurnsToTheSidesAroundTheOrigin)
{
    Obstacle& probe = ObstacleOf(Spawn("Rug", Vector2(100, 100)));
    // One row walls the way, the target and both sides 300 pixels out; the other only the target.
    for (const Vector2 wall : {Vector2(2000, 1500), Vector2(2150, 1500), Vector2(2300, 1500), Vector2(2000, 1200),
                               Vector2(2000, 1800), Vector2(2300, 2500)})
        Spawn("Wall", wall);
    const float quarter = 1.5707964f;
    struct Case
    {
        Vector2 mOrigin;
        int32_t mSteps;
        Vector2 mExpected;
    };
    const Case cases[] = {
        // Turned +90 degrees (screen up) first.
        {{2000, 2500}, 1, {2000, 2200}},
        // Both sides walled and no steps back from them: none.
        {{2000, 1500}, 1, {0, 0}},
        // Halfway back from the +90 side.
        {{2000, 1500}, 2, {2000, 1350}},
    };
    for (const Case& c : cases)
    {
        const Vector2 target = c.mOrigin + Vector2(300, 0);
        const Vector2 found = probe.FindFreePointAlong(c.mOrigin, c.mOrigin, target, c.mSteps, quarter);
        EXPECT_NEAR(found.x, c.mExpected.x, 1e-3f) << c.mOrigin.y << " " << c.mSteps;
        EXPECT_NEAR(found.y, c.mExpected.y, 1e-3f) << c.mOrigin.y << " " << c.mSteps;
    }
}

// --- Use distance ---

TEST_F(ThingSpatialQueriesTest, UseDistanceComesFromTheInteractionOrTheWidth)
{
    struct Case
    {
        bool mInteract;
        float mDistance;
        int32_t mWidth;
        float mExpected;
    };
    const Case cases[] = {
        {false, 80.0f, 300, 0.0f},
        {true, 80.0f, 300, 80.0f},
        {true, 0.0f, 100, 125.0f},
        {true, 0.0f, 300, 250.0f},
        {true, -5.0f, 600, 500.0f},
    };
    for (const Case& c : cases)
    {
        Thing thing;
        InteractData data;
        data.mDistance = c.mDistance;
        Interact interact(&thing, &data);
        thing.mInteract = c.mInteract ? &interact : nullptr;
        thing.mBounds = Rectangle(0, 0, c.mWidth, 40);
        EXPECT_EQ(thing.GetUseDistance(), c.mExpected) << c.mDistance << " " << c.mWidth;
        thing.mInteract = nullptr;
    }
}

}  // namespace
}  // namespace vel
