/*
 * Runs grid collision queries against spawned units and walls, and checks which things are
 * reported and how far the query is pushed. SquareAt builds the common query, and the tests then
 * adjust single fields of it. A query changes its parameters: things it has examined go into the
 * ignore lists, so a test that wants to meet them again with the same object clears the list
 * first. The last test reaches a wall by another way, through the flight prediction of
 * PhysicsComponent.
 */
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class GridCollisionsTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        AddObstacleData("Wall", true, true);
        mGrunt = &AddUnitData("Grunt");
    }

    // A query of a 40 x 40 square centred on the point, its bounds, the polygon check for both kinds.
    static CollisionParameters SquareAt(Vector2 centre)
    {
        CollisionParameters parameters;
        parameters.mPolygon = Polygon::FromPoints(centre, {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, 0.0f);
        // Polygon and bounds describe the same area and must be changed together. For the centre
        // (100, 100) both run from 80 to 120 on each axis. The cast drops fractions, so they match
        // exactly for whole-number centres only.
        parameters.mBounds = Rectangle(static_cast<int32_t>(centre.x) - 20, static_cast<int32_t>(centre.y) - 20, 40, 40);
        parameters.mPoint = centre;
        parameters.mObstacleCheck = CollisionCheckType::Polygon;
        parameters.mUnitCheck = CollisionCheckType::Polygon;
        return parameters;
    }

    // Not owned: it points at the data that AddUnitData returned, and SetUp sets it before each
    // test body.
    UnitData* mGrunt = nullptr;
};

TEST_F(GridCollisionsTest, EachThingIsExaminedOnceAndASecondQueryFindsNothing)
{
    // A unit and a wall standing on the corner of four cells.
    const float side = static_cast<float>(1 << GridManager::GetHash().mGridSquareShift);
    // Four cells meet at this point, so a thing standing here can be found through several of
    // them. The exact one-element lists below would fail if it were listed once per cell.
    const Vector2 corner(side, side);
    Unit& unit = SpawnUnit(*mGrunt, corner);
    Obstacle& wall = ObstacleOf(Spawn("Wall", corner + Vector2(30, 0)));
    CollisionParameters parameters = SquareAt(corner);
    parameters.mIgnoreDead = false;

    const GridManager::CollisionResult first = GridManager::DetectCollisions(parameters);
    EXPECT_EQ(first.mUnits, std::vector<Thing*>{&unit});
    EXPECT_EQ(first.mObstacles, std::vector<Thing*>{&wall});
    // With both lists filled, the obstacle is preferred to the unit.
    EXPECT_EQ(first.GetFirst(), &wall);
    // The same parameters go in again with their ignore lists left as the first query filled them,
    // so both things are skipped.
    const GridManager::CollisionResult second = GridManager::DetectCollisions(parameters);
    EXPECT_TRUE(second.mUnits.empty());
    EXPECT_TRUE(second.mObstacles.empty());
}

TEST_F(GridCollisionsTest, WithoutKindsToCheckNothingIsAskedOrCounted)
{
    SpawnUnit(*mGrunt, Vector2(100, 100));
    // The histogram is static and may hold counts from earlier queries. Emptied here, it can show
    // that this query returned before counting itself.
    GridManager::sQuerySizeHistogram.clear();
    CollisionParameters parameters = SquareAt(Vector2(100, 100));
    parameters.mCheckUnits = false;
    parameters.mCheckObstacles = false;
    EXPECT_TRUE(GridManager::DetectCollisions(parameters).mUnits.empty());
    EXPECT_TRUE(GridManager::sQuerySizeHistogram.empty());
}

TEST_F(GridCollisionsTest, ShiftingObstaclesPushByTheLargestOfOneSignElseTheSum)
{
    // The query overlaps two walls on its right by 4 and 10: the larger leftward push stands.
    Spawn("Wall", Vector2(148, 100));
    // The query's right edge is at 120 and a wall reaches 32 to the left of its centre. The walls
    // start at 116 and 110, which gives the overlaps of 4 and 10.
    Spawn("Wall", Vector2(142, 400));
    CollisionParameters parameters = SquareAt(Vector2(100, 100));
    // Stretched to reach both walls: around y = 250 the polygon runs from 80 to 420, the same span
    // as the bounds below.
    parameters.mPolygon = Polygon::FromPoints(Vector2(100, 250), {{-20, -170}, {20, -170}, {20, 170}, {-20, 170}}, 0.0f);
    parameters.mBounds = Rectangle(80, 80, 40, 340);
    parameters.mCheckUnits = false;
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    ASSERT_EQ(result.mObstacles.size(), 2u);
    // Both pushes point left, so the larger one stands at -10; adding them would give -14.
    EXPECT_NEAR(result.mTranslation.x, -10.0f, 1e-3f);
    EXPECT_NEAR(result.mTranslation.y, 0.0f, 1e-3f);

    // Without the shift the walls are still hit but push nothing.
    for (uint32_t handle : mObstacles->GetList(ObstacleListKey::All))
        ObstacleOf(handle).mData.mDef.mUseCollisionShift = false;
    // The first query put both walls in this list, and without clearing it the second would find
    // nothing.
    parameters.mIgnoredObstacles.clear();
    const GridManager::CollisionResult unshifted = GridManager::DetectCollisions(parameters);
    EXPECT_EQ(unshifted.mObstacles.size(), 2u);
    EXPECT_EQ(unshifted.mTranslation, Vector2());
}

TEST_F(GridCollisionsTest, TheHeightCeilingAppliesToUnitsOnlyAndTheFirstHitEndsTheQuery)
{
    Unit& unit = SpawnUnit(*mGrunt, Vector2(100, 100));
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(110, 100)));
    wall.mZLocation = 500.0f;
    unit.mZLocation = 500.0f;
    CollisionParameters parameters = SquareAt(Vector2(100, 100));
    parameters.mMaximumZ = 100.0f;
    parameters.mIgnoreDead = false;
    // Both things stand at 500, above the ceiling of 100. Only the unit is passed over for it.
    const GridManager::CollisionResult high = GridManager::DetectCollisions(parameters);
    EXPECT_TRUE(high.mUnits.empty());
    EXPECT_EQ(high.mObstacles, std::vector<Thing*>{&wall});

    unit.mZLocation = 0.0f;
    CollisionParameters first = SquareAt(Vector2(100, 100));
    first.mFirstCollisionOnly = true;
    first.mIgnoreDead = false;
    // Both things overlap the square again, but units are examined before obstacles, so the unit
    // ends the query and the wall is never listed.
    const GridManager::CollisionResult result = GridManager::DetectCollisions(first);
    EXPECT_EQ(result.mUnits, std::vector<Thing*>{&unit});
    EXPECT_TRUE(result.mObstacles.empty());
}

TEST_F(GridCollisionsTest, CircleCircleListsAUnitButPushesOnlyAMovingQuery)
{
    SpawnUnit(*mGrunt, Vector2(100, 100));
    CollisionParameters parameters = SquareAt(Vector2(110, 100));
    parameters.mUnitCheck = CollisionCheckType::CircleCircle;
    parameters.mIgnoreDead = false;
    parameters.mCheckObstacles = false;
    // No motion is set yet. The unit is listed, but the translation stays zero.
    const GridManager::CollisionResult still = GridManager::DetectCollisions(parameters);
    EXPECT_EQ(still.mUnits.size(), 1u);
    EXPECT_EQ(still.mTranslation, Vector2());

    // Cleared so that the unit can be met a second time.
    parameters.mIgnoredUnits.clear();
    parameters.mMotion = Vector2(1, 0);
    // The query's centre lies 10 to the right of the unit, so the push has to point to positive x.
    const GridManager::CollisionResult moving = GridManager::DetectCollisions(parameters);
    EXPECT_EQ(moving.mUnits.size(), 1u);
    EXPECT_GT(moving.mTranslation.x, 0.0f) << "pushed away from the unit";
}

TEST_F(GridCollisionsTest, BoundsSpanningTheWholeMapAreWalkedWhole)
{
    // Placed far from the origin, so a walk over the cells that stopped early would miss it.
    Obstacle& far = ObstacleOf(Spawn("Wall", Vector2(3900, 2900)));
    CollisionParameters parameters;
    parameters.mBounds = Rectangle(0, 0, kMapWidth, kMapHeight);
    parameters.mCheckUnits = false;
    EXPECT_EQ(GridManager::DetectCollisions(parameters).mObstacles, std::vector<Thing*>{&far});
}

TEST_F(GridCollisionsTest, TheMovementVariantStopsAtTheFirstUnitStoppingObstacle)
{
    AddObstacleData("Fence", false, true);
    // The fence stands at the very centre of the query and is spawned first, yet it must not count
    // as the first collision, because it lacks one of the two required properties.
    Spawn("Fence", Vector2(100, 100));
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(110, 100)));
    CollisionParameters parameters = SquareAt(Vector2(100, 100));
    parameters.mMovementQuery = true;
    parameters.mUnitCheck = CollisionCheckType::Bounding;
    parameters.mRequireCollidesWithUnits = true;
    parameters.mRequireStopsUnits = true;
    parameters.mFirstCollisionOnly = true;
    parameters.mCheckUnits = false;
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    EXPECT_EQ(result.mObstacles, std::vector<Thing*>{&wall});
    // The movement variant names the obstacle but gives no push, though the square overlaps the
    // wall.
    EXPECT_EQ(result.mTranslation, Vector2());

    test::AssertRecorder asserts;
    // A movement query without the two settings it depends on. Both are reported, and the recorder
    // has to exist before the call to catch them.
    CollisionParameters loose = SquareAt(Vector2(100, 100));
    loose.mMovementQuery = true;
    GridManager::DetectCollisions(loose);
    EXPECT_TRUE(asserts.Saw("parameters.mRequireStopsUnits"));
    EXPECT_TRUE(asserts.Saw("parameters.mFirstCollisionOnly"));
}

TEST_F(GridCollisionsTest, APredictedFlightEndsAtTheObstacleInItsWay)
{
    // A wall taller than the flight, which obstacles below the query's height never stop.
    ObstacleOf(Spawn("Wall", Vector2(300, 100))).mTallness = 1000.0f;
    AddObstacleData("Ball", false, false, 8.0f).GetThingData()->mDef.mGrip = 600.0f;
    Obstacle& ball = ObstacleOf(Spawn("Ball", Vector2(100, 100)));
    PhysicsComponent* physics = ball.EnsurePhysics();
    physics->SetGravity(1200.0f);
    const Vector2 free = physics->PredictTouchdownLocation(0.0f, 400.0f, 600.0f, nullptr, 0.25f, false, 1.0f / 60.0f);
    // The two predictions differ only in the flag before the time step. Without it the flight
    // passes the wall at x = 300; with it the flight ends short of the wall, but well beyond its
    // start at x = 100.
    const Vector2 stopped = physics->PredictTouchdownLocation(0.0f, 400.0f, 600.0f, nullptr, 0.25f, true, 1.0f / 60.0f);
    EXPECT_GT(free.x, 300.0f);
    EXPECT_LT(stopped.x, 300.0f);
    EXPECT_GT(stopped.x, 200.0f);
}

}  // namespace
}  // namespace vel
