/*
 * Moves units against walls and other units and checks where they end, what velocity they keep and
 * which triggers they raise. Some tests drive one layer directly, such as ApplyVelocity or
 * MoveWithCollision with a chosen destination and step; others set a velocity and run
 * UpdateLocomotion for one kStep, which covers the whole path from velocity to contacts. State
 * carries over between steps: mUnappliedSpeed holds distance still owed, and mPreviousContacts
 * tells a new contact from an old one. Several tests therefore rely on the order of their steps.
 */
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A quarter turn. Screen y grows downward while angles grow the other way, so this angle points
// toward smaller y.
constexpr float kHalfPi = 1.5707964f;

// A world with a 64-pixel wall at (500, 500): its left side is at x = 468.
class UnitLocomotionTest : public test::UnitFixture
{
protected:
    void SetUp() override
    {
        test::UnitFixture::SetUp();
        mWallData = &AddObstacleData("Wall", true, false);
        // A Walker touches the left side when its centre is at x = 452, that is 16 short of 468.
        // The tests start it at 451, one unit before contact.
        mWall = Spawn("Wall", Vector2(500, 500));
    }

    void TearDown() override
    {
        // These options are static; resetting them here also covers a test that leaves early
        // through an ASSERT.
        ConfigOptions::EditingMode = false;
        ConfigOptions::SkipCollisionCheck = false;
        test::UnitFixture::TearDown();
    }

    // Adds up the query counts of all histogram entries. A sub-step makes one grid query here, so
    // the sum stands for the number of sub-steps, provided the histogram was cleared just before
    // the measured move.
    static int64_t GridQueries()
    {
        int64_t count = 0;
        for (const auto& [cells, queries] : GridManager::sQuerySizeHistogram)
            count += queries;
        return count;
    }

    ObstacleData* mWallData = nullptr;
    uint32_t mWall = 0;
};

TEST_F(UnitLocomotionTest, ALongStepIsCutIntoSubStepsOfAtMostEightUnits)
{
    struct Case
    {
        float length;
        int64_t subSteps;
    };
    // The cases fit the whole part of length / 8, plus one: 7.9 gives 1, while exactly 8 already
    // gives 2 steps of 4, and 16 gives 3 steps of about 5.33.
    const Case cases[] = {{7.9f, 1}, {8.0f, 2}, {16.0f, 3}};
    Unit& unit = SpawnUnitNamed("Walker", Vector2(1000, 2000));
    for (const Case& c : cases)
    {
        // The unit walks on from case to case, so the start is read anew each time; y = 2000 keeps
        // it far from the wall.
        const Vector2 start = unit.GetLocation();
        GridManager::sQuerySizeHistogram.clear();
        unit.ApplyVelocity(start + Vector2(c.length, 0), Vector2(c.length, 0), true, true);
        EXPECT_EQ(GridQueries(), c.subSteps) << c.length;
        EXPECT_NEAR(unit.GetLocation().x - start.x, c.length, 1e-3f) << c.length;
    }

    // An absurd displacement costs a bounded number of queries.
    GridManager::sQuerySizeHistogram.clear();
    // Cut by the usual rule this would take about 125 million sub-steps; the count stops at
    // kMaxSubSteps instead.
    unit.ApplyVelocity(unit.GetLocation() + Vector2(1.0e9f, 0), Vector2(1.0e9f, 0), true, true);
    EXPECT_EQ(GridQueries(), Unit::kMaxSubSteps);
}

TEST_F(UnitLocomotionTest, APushOutKeepsItsLengthAndLeansTowardTheGround)
{
    EXPECT_EQ(Unit::LeanPushOut(Vector2(0, 10)), Vector2(0, 10));
    // The y part is quartered and the result scaled back to the old length: (10, 10) becomes (10,
    // 2.5) of length 10.308, and scaling to 14.142 gives (13.720, 3.430). A purely vertical
    // push-out therefore comes back unchanged.
    const Vector2 leaned = Unit::LeanPushOut(Vector2(10, 10));
    EXPECT_NEAR(leaned.x, 13.720f, 1e-3f);
    EXPECT_NEAR(leaned.y, 3.430f, 1e-3f);
    // A zero push-out has no length to scale by, and must come back as zero.
    EXPECT_EQ(Unit::LeanPushOut(Vector2()), Vector2());
}

TEST_F(UnitLocomotionTest, AStepShortenedByAWallStoresItsShortfallForTheNextStep)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(451, 500));
    // The step asks for x = 455 but the wall allows 452, so the push-out is (-3, 0) and the step
    // (4, -3) shrinks to (1, -3). Its length drops from 5 to sqrt(10), about 3.162, and the
    // missing 1.838 goes into mUnappliedSpeed.
    const bool blocked = unit.MoveWithCollision(Vector2(455, 497), Vector2(4, -3), true);
    EXPECT_FALSE(blocked) << "a wall without bounce does not block the sub-steps";
    EXPECT_NEAR(unit.GetLocation().x, 452.0f, 1e-3f);
    EXPECT_NEAR(unit.GetLocation().y, 497.0f, 1e-3f);
    EXPECT_NEAR(unit.mUnappliedSpeed, 5.0f - std::sqrt(10.0f), 1e-3f);
    EXPECT_NEAR(unit.mCollisionTranslation.x, -3.0f, 1e-3f);

    // The next step adds the shortfall along the velocity, once.
    SetVelocity(unit, Vector2(0, 60));
    // A velocity of 60 gives 1 unit per step, so the destination is 497 + 1 + 1.838. Asking for
    // the destination also resets the stored shortfall, so a second call would not add it again.
    const Vector2 destination = unit.GetPhysicsDestination(kStep);
    EXPECT_NEAR(destination.y, 497.0f + 1.0f + 5.0f - std::sqrt(10.0f), 1e-3f);
    EXPECT_EQ(unit.mUnappliedSpeed, 0.0f);
}

TEST_F(UnitLocomotionTest, AUnitCaughtInAWallSlidesOutAtFullLengthOrStaysWhenPushedStraightBack)
{
    // Overlapping the wall by 3 and stepping (1, -5): the push-out lengthens the step, which keeps
    // its full length along the new direction.
    Unit& sliding = SpawnUnitNamed("Walker", Vector2(455, 500));
    // The push-out from x = 456 back to 452 is (-4, 0), which turns (1, -5) into (-3, -5) of
    // length 5.83. That is longer than the sqrt(26) asked for, so it is scaled down to it and
    // nothing is left owing.
    sliding.MoveWithCollision(Vector2(456, 495), Vector2(1, -5), true);
    EXPECT_NEAR(Vector2Length(sliding.GetLocation() - Vector2(455, 500)), std::sqrt(26.0f), 1e-3f);
    EXPECT_LT(sliding.GetLocation().x, 455.0f);
    EXPECT_NEAR(sliding.mUnappliedSpeed, 0.0f, 1e-4f);

    // A push-out longer than the step and straight against it cancels the sub-step.
    Unit& stuck = SpawnUnitNamed("Walker", Vector2(460, 600));
    // The second wall has the same left side at x = 468. The target 464 needs a push-out of -12
    // against a step of +4, so the unit would end up moving backward; the move is dropped, yet
    // mCollisionTranslation still reports the push-out.
    Spawn("Wall", Vector2(500, 600));
    EXPECT_FALSE(stuck.MoveWithCollision(Vector2(464, 600), Vector2(4, 0), true));
    EXPECT_EQ(stuck.GetLocation(), Vector2(460, 600));
    EXPECT_LT(stuck.mCollisionTranslation.x, -4.0f);
}

TEST_F(UnitLocomotionTest, AKnockedUnitBouncesOffAWallButAWalkingOneNeverDoes)
{
    // The values go into both the record and the spawned wall's mData, so the two agree.
    mWallData->mDef.mCollisionBounce = 0.5f;
    mWallData->mDef.mCollisionBounceRequiredVelocity = 100.0f;
    ObstacleOf(mWall).mData.mDef.mCollisionBounce = 0.5f;
    ObstacleOf(mWall).mData.mDef.mCollisionBounceRequiredVelocity = 100.0f;

    Unit& walking = SpawnUnitNamed("Walker", Vector2(451, 500));
    // 200 is above the wall's required velocity of 100, so that threshold is not what prevents the
    // bounce; it is also the speed a full move order gives a Walker.
    SetVelocity(walking, Vector2(200, 0));
    walking.UpdateLocomotion(kStep);
    EXPECT_EQ(walking.mPhysics->mVelocity, Vector2(200, 0)) << "at its own speed a unit does not bounce";
    // Moved out of the way, as the next unit starts only 20 units from this one and would collide
    // with it.
    walking.SetLocation(Vector2(451, 1500));

    Unit& knocked = SpawnUnitNamed("Walker", Vector2(451, 520));
    SetVelocity(knocked, Vector2(600, 0));
    knocked.UpdateLocomotion(kStep);
    EXPECT_NEAR(knocked.mPhysics->mVelocity.x, -300.0f, 1e-2f) << "reflected, then scaled by the bounce";
    EXPECT_NEAR(knocked.mPhysics->mVelocity.y, 0.0f, 1e-2f);
    // 600 per second is 10 units in this step, cut into two sub-steps of 5. The first is pushed
    // back to 452 and blocks, so the second does not run.
    EXPECT_LE(knocked.GetLocation().x, 452.0f + 1e-3f) << "the blocked step stops sub-stepping";
}

TEST_F(UnitLocomotionTest, AWallKeepsTheRetainedShareOfAHeadOnHitAndAlmostAllOfAGlancingOne)
{
    ObstacleOf(mWall).mData.mDef.mCollisionVelocityRetention = 0.5f;
    Unit& headOn = SpawnUnitNamed("Walker", Vector2(451, 500));
    SetVelocity(headOn, Vector2(300, 0));
    headOn.UpdateLocomotion(kStep);
    EXPECT_NEAR(headOn.mPhysics->mVelocity.x, 150.0f, 1e-3f) << "facing the wall";
    headOn.SetLocation(Vector2(1000, 2000));

    Unit& glancing = SpawnUnitNamed("Walker", Vector2(451, 520));
    // Both units have the velocity (300, 0) and hit the same side. Only the facing differs, so it
    // is the facing that decides how much speed the wall takes.
    glancing.SnapToAngle(1.5707964f);
    SetVelocity(glancing, Vector2(300, 0));
    glancing.UpdateLocomotion(kStep);
    EXPECT_NEAR(glancing.mPhysics->mVelocity.x, 300.0f, 1e-2f) << "facing along the wall";
}

TEST_F(UnitLocomotionTest, OnlyAPushedUnitReactsToANewContactAndBreaksWhatDiesOnCollision)
{
    test::TriggerRecorder triggers({Trigger::OnCollisionReaction});
    Obstacle& wall = ObstacleOf(mWall);
    wall.mData.mDef.mCollisionKnockback = 50.0f;
    wall.mData.mDef.mCollisionKnockbackCap = 1000.0f;
    Unit& walking = SpawnUnitNamed("Walker", Vector2(451, 500));
    triggers.AttachTable(walking);
    walking.MoveInDirection(0.0f, 1.0f, false, 1.0f);
    EXPECT_TRUE(walking.mPhysics->mForced) << "its own movement";
    walking.UpdateLocomotion(kStep);
    EXPECT_TRUE(triggers.Calls().empty()) << "a unit walking into a wall does not react";
    walking.SetLocation(Vector2(1000, 2000));

    Unit& pushed = SpawnUnitNamed("Walker", Vector2(451, 520));
    triggers.AttachTable(pushed);
    // false marks the velocity as a push from outside, true as the unit's own movement; the
    // reaction depends on this mark.
    pushed.mPhysics->SetVelocity(Vector2(250, 0), false);
    pushed.UpdateLocomotion(kStep);
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].Field("Velocity"), "250");
    EXPECT_LT(pushed.mPhysics->mVelocity.x, 250.0f) << "knocked back from the wall";

    // Touching it again in the next step is no new contact.
    triggers.Clear();
    // The first hit changed the velocity, so it is set again. With the same push as before, only
    // the remembered contact can keep the reaction away.
    pushed.mPhysics->SetVelocity(Vector2(250, 0), false);
    pushed.UpdateLocomotion(kStep);
    EXPECT_TRUE(triggers.Calls().empty());

    // An obstacle that dies on collision always reacts, and dies when hit fast enough.
    LifeData fragile;
    // fragile is declared before life, which is initialised with its address, so it is destroyed
    // after it.
    fragile.mDieOnCollision = true;
    fragile.mDieOnCollisionRequiredVelocity = 400.0f;
    LifeComponent life(&wall);
    life.Init(&fragile);
    LifeComponent* const own = wall.mLife;
    // life is a local, so the wall's own component has to be put back before the test ends.
    wall.mLife = &life;
    pushed.mPhysics->SetVelocity(Vector2(250, 0), true);
    pushed.UpdateLocomotion(kStep);
    EXPECT_FALSE(triggers.Calls().empty()) << "even when the unit walks";
    EXPECT_FALSE(wall.mDead) << "too slow";
    // 450 exceeds the required 400, where the 250 before did not.
    pushed.mPhysics->SetVelocity(Vector2(450, 0), true);
    pushed.UpdateLocomotion(kStep);
    EXPECT_TRUE(wall.mDead);
    wall.mLife = own;
}

TEST_F(UnitLocomotionTest, UnitsThatMeetRaiseTheirTriggerAndBlockTheStep)
{
    test::TriggerRecorder triggers({Trigger::OnUnitCollision});
    Unit& walker = SpawnUnitNamed("Walker", Vector2(1000, 2000));
    Unit& turret = SpawnUnitNamed("Turret", Vector2(1036, 2000));
    EffectData dazed = EffectRecord("Dazed", EffectType::TAG, 5.0f);
    dazed.mDef.mClearOnCollision = true;
    walker.mStatus.ApplyEffect(dazed, nullptr, 0.0f);
    triggers.AttachTable(walker);
    // The centres are 36 apart and the step would bring them to 30, close enough to meet. Unlike a
    // wall without bounce, a met unit blocks, so the call returns true.
    EXPECT_TRUE(walker.MoveWithCollision(Vector2(1006, 2000), Vector2(6, 0), true));
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].mTrigger, "OnUnitCollision");
    EXPECT_FALSE(walker.mStatus.HasEffect(dazed.mName)) << "a collision ends it";

    // A unit that lets others through is not met.
    triggers.Clear();
    // The flag is cleared on the unit that is met, not on the one that moves: one side opting out
    // is enough.
    turret.mUnitData->mDef.mCollideWithUnits = false;
    walker.SetLocation(Vector2(1000, 2000));
    EXPECT_FALSE(walker.MoveWithCollision(Vector2(1006, 2000), Vector2(6, 0), true));
    EXPECT_TRUE(triggers.Calls().empty());
}

TEST_F(UnitLocomotionTest, ContactsRaiseTheirTriggersAndEndOnlyWhenTheUnitMovesAway)
{
    test::TriggerRecorder triggers({Trigger::OnObstacleCollision, Trigger::OnCollisionEnd});
    Obstacle& wall = ObstacleOf(mWall);
    triggers.AttachTable(wall);
    Unit& unit = SpawnUnitNamed("Walker", Vector2(451, 500));
    triggers.AttachTable(unit);
    SetVelocity(unit, Vector2(300, 0));
    unit.UpdateLocomotion(kStep);
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].mTrigger, "OnObstacleCollision");
    EXPECT_EQ(triggers.Calls()[0].Field("Velocity"), "300");
    EXPECT_EQ(unit.mPreviousContacts.count(wall.mHandle), 1u);

    triggers.Clear();
    // The contact must survive a step without movement, or a unit resting against a wall would
    // raise OnCollisionEnd and then a fresh collision.
    unit.mPhysics->mVelocity = Vector2();
    unit.UpdateLocomotion(kStep);
    EXPECT_TRUE(triggers.Calls().empty()) << "standing still ends no contact";

    // -240 per second moves the unit 4 units away from the wall in one step, which ends the
    // contact.
    SetVelocity(unit, Vector2(-240, 0));
    unit.UpdateLocomotion(kStep);
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].mTrigger, "OnCollisionEnd");
    EXPECT_TRUE(unit.mPreviousContacts.empty());
}

TEST_F(UnitLocomotionTest, APlayerUnitStartsAndStopsWithItsTriggers)
{
    test::TriggerRecorder triggers({Trigger::OnPlayerMoveStarted, Trigger::OnPlayerMoveStopped});
    Unit& hero = SpawnUnitNamed("Hero", Vector2(1000, 2000));
    // With slow-movement halting on, the slow velocities below could be stopped before they reach
    // the start and stop thresholds.
    hero.mUnitData->mDef.mHaltOnSlowMovement = false;
    SetVelocity(hero, Vector2(300, 0));
    EXPECT_TRUE(hero.UpdateLocomotion(kStep));
    EXPECT_TRUE(hero.mIsMoving);
    EXPECT_EQ(triggers.Texts(), std::vector<std::string>{"OnPlayerMoveStarted"});

    // Between the two thresholds the state holds.
    SetVelocity(hero, Vector2(60, 0));
    // 60 is too slow to start a unit but too fast to stop one, so the moving state and the
    // recorded triggers stay as they are; 20 then falls below the stop threshold.
    EXPECT_TRUE(hero.UpdateLocomotion(kStep));
    EXPECT_TRUE(hero.mIsMoving);

    SetVelocity(hero, Vector2(20, 0));
    EXPECT_FALSE(hero.UpdateLocomotion(kStep));
    EXPECT_FALSE(hero.mIsMoving);
    EXPECT_EQ(triggers.Texts(), (std::vector<std::string>{"OnPlayerMoveStarted", "OnPlayerMoveStopped"}));

    // In editing mode nothing moves by its velocity, and a moving unit stops.
    SetVelocity(hero, Vector2(300, 0));
    // The hero has to be moving again first, since OnPlayerMoveStopped is raised on the change
    // from moving to stopped.
    hero.UpdateLocomotion(kStep);
    triggers.Clear();
    ConfigOptions::EditingMode = true;
    const Vector2 before = hero.GetLocation();
    EXPECT_FALSE(hero.UpdateLocomotion(kStep));
    EXPECT_EQ(hero.GetLocation(), before);
    EXPECT_EQ(triggers.Texts(), std::vector<std::string>{"OnPlayerMoveStopped"});
}

TEST_F(UnitLocomotionTest, SkipCollisionCheckLetsThePlayerUnitThroughWalls)
{
    test::TriggerRecorder triggers({Trigger::OnObstacleCollision});
    ConfigOptions::SkipCollisionCheck = true;
    Unit& hero = SpawnUnitNamed("Hero", Vector2(440, 500));
    triggers.AttachTable(hero);
    SetVelocity(hero, Vector2(600, 0));
    for (int32_t i = 0; i < 10; ++i)
        hero.UpdateLocomotion(kStep);
    // Ten steps of 10 units lead from 440 to 540, right through the wall that spans 468 to 532.
    EXPECT_NEAR(hero.GetLocation().x, 540.0f, 1e-2f);
    EXPECT_TRUE(triggers.Calls().empty());

    Unit& walker = SpawnUnitNamed("Walker", Vector2(440, 520));
    SetVelocity(walker, Vector2(600, 0));
    walker.UpdateLocomotion(kStep);
    EXPECT_LT(walker.GetLocation().x, 453.0f) << "other units still collide";
}

TEST_F(UnitLocomotionTest, ASlowMoveOrderOfAGroundedUnitIsHaltedBeforeItMoves)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(1000, 2000));
    // Half the move amount gives half the Walker's speed of 200. UpdateLocomotion then halts the
    // unit before applying that velocity, so it returns false and the location stays exact.
    unit.MoveInDirection(0.0f, 0.5f, false, 1.0f);
    EXPECT_EQ(unit.mPhysics->mVelocity, Vector2(100, 0));
    EXPECT_EQ(unit.mMoveAmount, 0.5f);
    EXPECT_FALSE(unit.UpdateLocomotion(kStep));
    EXPECT_EQ(unit.GetLocation(), Vector2(1000, 2000));

    unit.MoveInDirection(0.0f, 1.0f, false, 1.0f);
    unit.UpdateLocomotion(kStep);
    EXPECT_NEAR(unit.GetLocation().x, 1000.0f + 200.0f * kStep, 1e-3f);
}

TEST_F(UnitLocomotionTest, MoveCommandsTurnAndSetTheVelocity)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(1000, 2000));
    unit.MoveToward(Vector2(1000.005f, 2000), 1.0f, false, 1.0f);
    EXPECT_EQ(unit.mGoalAngle, 0.0f) << "a target closer than 0.01 changes nothing";
    EXPECT_EQ(unit.mPhysics->mVelocity, Vector2());

    unit.MoveToward(Vector2(1000, 1900), 1.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(unit.mGoalAngle, kHalfPi) << "up the screen";
    EXPECT_NEAR(unit.mPhysics->mVelocity.y, -200.0f, 1e-3f);

    unit.mPhysics->mVelocity = Vector2();
    unit.SnapToAngle(0.0f);
    unit.mUnitData->mDef.mCanOnlyMoveForward = true;
    // The body still faces 0, so with mCanOnlyMoveForward the order sets the goal a quarter turn
    // away while the velocity keeps pointing along +x.
    unit.MoveInDirection(kHalfPi, 1.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(unit.mGoalAngle, kHalfPi) << "it turns toward the asked angle";
    EXPECT_NEAR(unit.mPhysics->mVelocity.x, 200.0f, 1e-3f) << "but moves where it faces";
    EXPECT_NEAR(unit.mPhysics->mVelocity.y, 0.0f, 1e-3f);
}

TEST_F(UnitLocomotionTest, TheBodyTurnsAtItsRotationSpeedTowardAnUnwrappedGoal)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(1000, 2000));
    unit.mUnitData->mDef.mRotationSpeed = 2.0f;
    unit.SetTargetAngle(1.0f);
    // 2 per second for 0.25 seconds turns the body by 0.5, half way to the goal of 1; the second
    // call arrives there.
    unit.UpdateRotation(0.25f);
    EXPECT_FLOAT_EQ(unit.GetAngle(), 0.5f);
    EXPECT_FALSE(unit.IsFacingTargetAngle());
    unit.UpdateRotation(0.25f);
    EXPECT_TRUE(unit.IsFacingTargetAngle());

    // -90 degrees is reached, but the body keeps its angle wrapped while the goal does not.
    unit.mUnitData->mDef.mRotationSpeed = 99999.0f;
    unit.SetTargetAngle(-kHalfPi);
    for (int32_t i = 0; i < 3; ++i)
        unit.UpdateRotation(kStep);
    EXPECT_FLOAT_EQ(unit.GetAngle(), 3.0f * kHalfPi);
    EXPECT_FALSE(unit.IsFacingTargetAngle());
}

TEST_F(UnitLocomotionTest, NonFiniteAnglesAndDestinationsAreReportedAndTheOldValuesKept)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(1000, 2000));
    unit.SetTargetAngle(1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        test::AssertRecorder asserts;
        unit.SetTargetAngle(nan);
        unit.SnapToAngle(std::numeric_limits<float>::infinity());
        EXPECT_EQ(asserts.Count(), 2u);
        EXPECT_TRUE(asserts.Saw("Walker is invalid"));
    }
    // The goal is still the 1 set before the bad calls. The body stays at 0 because UpdateRotation
    // never ran.
    EXPECT_EQ(unit.mGoalAngle, 1.0f);
    EXPECT_EQ(unit.GetAngle(), 0.0f);

    // Written straight into the field, so the bad value first shows up in the destination worked
    // out by UpdateLocomotion. That destination is dropped as a whole, not just its x.
    unit.mPhysics->mVelocity = Vector2(nan, 0);
    {
        test::AssertRecorder asserts;
        unit.UpdateLocomotion(kStep);
        EXPECT_TRUE(asserts.Saw("invalid value at"));
    }
    EXPECT_EQ(unit.GetLocation(), Vector2(1000, 2000));
}

}  // namespace
}  // namespace vel
