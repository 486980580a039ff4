/*
 * Checks the settings object of a collision query: what a default one examines, how Ignore sorts
 * things into the unit and obstacle sets, and that a copy can be changed without touching its
 * source. The last test turns to the unit's side and asks when it counts as colliding with other
 * units, from its data and its current animation.
 */
#include "Code/World/CollisionParameters.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Support/AssertRecorder.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Callers set just what differs from these values, so a changed default alters every query that
// relies on it. Out of the box a query looks at both kinds, and dead units are the one group it
// leaves out.
TEST(CollisionParametersTest, DefaultsExamineEverythingAsBounds)
{
    const CollisionParameters parameters;
    EXPECT_TRUE(parameters.mCheckUnits);
    EXPECT_TRUE(parameters.mCheckObstacles);
    EXPECT_FALSE(parameters.mRequireCollidingUnits);
    EXPECT_FALSE(parameters.mRequireCollidesWithUnits);
    EXPECT_FALSE(parameters.mRequireStopsProjectiles);
    EXPECT_FALSE(parameters.mRequireStopsUnits);
    EXPECT_TRUE(parameters.mIgnoreDead);
    EXPECT_FALSE(parameters.mIgnoreAllies);
    EXPECT_FALSE(parameters.mIgnoreEnemies);
    EXPECT_FALSE(parameters.mMovementQuery);
    EXPECT_FALSE(parameters.mIgnoreOverlappedUnits);
    EXPECT_FALSE(parameters.mIncludeWillIntersect);
    EXPECT_FALSE(parameters.mFirstCollisionOnly);
    EXPECT_EQ(parameters.mObstacleCheck, CollisionCheckType::Bounding);
    EXPECT_EQ(parameters.mUnitCheck, CollisionCheckType::Bounding);
    // The height range starts at 0 and has no practical upper limit.
    EXPECT_EQ(parameters.mMaximumZ, FLT_MAX);
    EXPECT_EQ(parameters.mMinimumZ, 0.0f);
    EXPECT_EQ(parameters.mIgnoreUnitsWithEffect, HashGuid());
    EXPECT_EQ(parameters.mSource, nullptr);
    EXPECT_EQ(parameters.mMotion, Vector2());
    EXPECT_EQ(parameters.mBounds, Rectangle());
    EXPECT_TRUE(parameters.mPolygon.mPoints.empty());
    EXPECT_TRUE(parameters.mIgnoredUnits.empty());
    EXPECT_TRUE(parameters.mIgnoredObstacles.empty());
}

TEST(CollisionParametersTest, IgnoreFilesEachThingUnderItsKind)
{
    CollisionParameters parameters;

    Obstacle obstacle;
    Unit unit;
    Thing plain;
    // Null must be accepted and add nothing, and the unit ignored twice must be stored once; the
    // sizes of 1 below prove both.
    parameters.Ignore(nullptr);
    parameters.Ignore(&obstacle);
    parameters.Ignore(&unit);
    parameters.Ignore(&unit);
    EXPECT_EQ(parameters.mIgnoredObstacles.size(), 1u);
    EXPECT_EQ(parameters.mIgnoredUnits.size(), 1u);
    EXPECT_TRUE(parameters.mIgnoredObstacles.count(&obstacle));
    EXPECT_TRUE(parameters.mIgnoredUnits.count(&unit));

    // A thing of neither kind is reported and still kept as a unit.
    test::AssertRecorder asserts;
    parameters.Ignore(&plain);
    // The recorder matches the text of the asserted expression, so this string has to change
    // together with the assertion in Ignore.
    EXPECT_TRUE(asserts.Saw("thing->cast<Unit>()"));
    EXPECT_TRUE(parameters.mIgnoredUnits.count(&plain));
}

TEST(CollisionParametersTest, ACopyHasItsOwnSetsAndPolygon)
{
    Unit unit;
    Unit other;
    Obstacle obstacle;
    CollisionParameters parameters;
    parameters.mPolygon = Polygon::FromRect(Rectangle(0, 0, 10, 10));
    parameters.mUnitCheck = CollisionCheckType::CircleCircle;
    parameters.Ignore(&unit);

    CollisionParameters copy = parameters;
    EXPECT_EQ(copy.mUnitCheck, CollisionCheckType::CircleCircle);
    EXPECT_EQ(copy.mPolygon.mPoints, parameters.mPolygon.mPoints);
    EXPECT_TRUE(copy.mIgnoredUnits.count(&unit));

    copy.Ignore(&other);
    copy.Ignore(&obstacle);
    // The square's centre is (5, 5); moving the copy by 5 puts its centre at (10, 10) while the
    // source stays. A polygon shared between the two would move both.
    copy.mPolygon.Offset(Vector2(5, 5));
    EXPECT_EQ(parameters.mIgnoredUnits.size(), 1u);
    EXPECT_TRUE(parameters.mIgnoredObstacles.empty());
    EXPECT_EQ(parameters.mPolygon.mCenter, Vector2(5, 5));
    EXPECT_EQ(copy.mPolygon.mCenter, Vector2(10, 10));
}

// What a unit-collision requirement of a query asks of a unit.
TEST(CollisionParametersTest, AUnitCollidesUnlessItsDataOrAnimationSaysOtherwise)
{
    Unit unit;
    // A reference to the unit's own data, so the change made near the end reaches the unit.
    UnitData& data = *unit.mUnitData;
    EXPECT_TRUE(unit.ShouldCollideWithUnits(true));

    AnimationData rolling;
    rolling.mDef.mOwnerHasNoCollision = true;
    test::TestAnimation animation(HashGuid("Roll"), Vector2());
    animation.pData = &rolling;
    unit.mAnimation = &animation;
    EXPECT_FALSE(unit.ShouldCollideWithUnits(true));
    EXPECT_TRUE(unit.ShouldCollideWithUnits(false)) << "the animation counts only when asked to";
    // Detached so that the last check depends on the data alone, and so that the unit does not
    // keep a pointer to an animation that is destroyed before it.
    unit.mAnimation = nullptr;

    data.mDef.mCollideWithUnits = false;
    EXPECT_FALSE(unit.ShouldCollideWithUnits(false));
}

}  // namespace
}  // namespace vel
