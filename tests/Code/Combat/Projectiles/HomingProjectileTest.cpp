/*
 * Checks how a homing projectile turns and which unit it seeks. Victims stand at chosen distances,
 * a motionless projectile is fired, and the tests then call its steering and search methods
 * directly instead of flying it. SteerToward changes the turn rate and the heading, while Move
 * picks a target and stores its mId in mTargetId. The search tests refresh the grid after spawning
 * and before the first Move, and they provoke a new search by killing the target or raising
 * mRetarget.
 */
#include "Code/Combat/Projectiles/HomingProjectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/World/GridManager.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class HomingProjectileTest : public test::ProjectileFixture
{
protected:
    // A homing-eligible victim (the turrets share their life data).
    Unit& SpawnTarget(Vector2 location)
    {
        Unit& unit = SpawnVictim(location);
        unit.mLife->GetData()->mHomingEligible = true;
        return unit;
    }

    // A still homing projectile of range 600 that turns at up to 2 radians a second.
    HomingProjectile* FireHoming(const char* name, float acceleration, Vector2 location, Thing* owner)
    {
        ProjectileData& record = AddDart(name);
        record.mDef.mType = ProjectileType::HOMING;
        record.mDef.mRange = 600.0f;
        // Speed 0 keeps the projectile at its firing point, so the distances and bearings laid out
        // by a test hold through all its steps.
        record.mDef.mSpeed = 0.0f;
        record.mDef.mMaxAdjustRate = 2.0f;
        record.mDef.mAdjustRateAcceleration = acceleration;
        Projectile* projectile = Fire(name, location, 0.0f, owner);
        return projectile != nullptr ? projectile->cast<HomingProjectile>() : nullptr;
    }
};

TEST_F(HomingProjectileTest, TheTurnRateBuildsUpWithAccelerationAndIsFullWithout)
{
    // Without acceleration the rate starts at the full 2.0, and half a second turns the projectile
    // by 1.0 radian. With acceleration 1.0 it starts at 0 and grows by 1.0 x 0.5 to 0.5; the turn
    // uses the rate already raised, giving 0.5 x 0.5 = 0.25 radian.
    struct Case
    {
        const char* mName;
        float mAcceleration;
        float mStartRate;
        float mRateAfterHalfSecond;
    };
    // The target lies straight toward smaller y, and the heading expected for it is +pi/2, so
    // angles grow from the x axis toward smaller y.
    Unit& target = SpawnTarget(Vector2(1000.0f, 700.0f));
    for (const Case& c : {Case{"Quick", 0.0f, 2.0f, 2.0f}, Case{"Slow", 1.0f, 0.0f, 0.5f}})
    {
        HomingProjectile* homing = FireHoming(c.mName, c.mAcceleration, Vector2(1000.0f, 1000.0f), mShooter);
        ASSERT_NE(homing, nullptr);
        EXPECT_EQ(homing->mAdjustRate, c.mStartRate) << c.mName;
        homing->SteerToward(&target, 0.5f);
        EXPECT_FLOAT_EQ(homing->mAdjustRate, c.mRateAfterHalfSecond) << c.mName;
        EXPECT_FLOAT_EQ(homing->GetAngle(), c.mRateAfterHalfSecond * 0.5f) << c.mName << ": turned by rate x dt";
        // The slow case turns 0.25, 0.5 and 0.75 radian in its first three calls, 1.5 in all, so
        // the fourth must stop at pi/2. The remaining calls show that neither rate nor heading
        // overshoots.
        for (int32_t i = 0; i < 10; ++i)
            homing->SteerToward(&target, 0.5f);
        EXPECT_FLOAT_EQ(homing->mAdjustRate, 2.0f) << c.mName << ": capped at MaxAdjustRate";
        EXPECT_FLOAT_EQ(homing->GetAngle(), kPi / 2.0f) << c.mName << ": facing the target, not past it";
    }
}

TEST_F(HomingProjectileTest, ALostTargetIsReplacedByTheNextClosest)
{
    // The candidates are 300 and 500 away, both within the range of 600, so distance decides
    // between them.
    Unit& first = SpawnTarget(Vector2(1300.0f, 1000.0f));
    Unit& second = SpawnTarget(Vector2(1500.0f, 1000.0f));
    HomingProjectile* homing = FireHoming("Seeker", 0.0f, Vector2(1000.0f, 1000.0f), mShooter);
    ASSERT_NE(homing, nullptr);
    GridManager::Update();
    homing->Move(kStep);
    EXPECT_EQ(homing->mTargetId, first.mId);
    EXPECT_FALSE(homing->NeedsRetarget());
    first.mDead = true;
    EXPECT_TRUE(homing->NeedsRetarget());
    homing->Move(kStep);
    EXPECT_EQ(homing->mTargetId, second.mId);
    first.mDead = false;
    // This changes the projectile's own data, not the record. The flag outranks mRetarget, which
    // is raised next and would otherwise call for a search.
    homing->mProjectileData.mDef.mManuallySetTarget = true;
    homing->mRetarget = true;
    EXPECT_FALSE(homing->NeedsRetarget()) << "a target set by hand is kept";
}

TEST_F(HomingProjectileTest, ThingsAlreadyHitAreIgnoredWhenRetargetingUnlessRepeatsAreAllowed)
{
    Unit& first = SpawnTarget(Vector2(1300.0f, 1000.0f));
    Unit& second = SpawnTarget(Vector2(1500.0f, 1000.0f));
    HomingProjectile* homing = FireHoming("Picky", 0.0f, Vector2(1000.0f, 1000.0f), mShooter);
    ASSERT_NE(homing, nullptr);
    homing->mProjectileData.mDef.mAllowRepeatedJumpHit = true;
    GridManager::Update();
    // The hit list holds entity words while mTargetId holds an mId, so the two identifiers of a
    // unit can't be swapped.
    homing->mHitThings.push_back(first.mEntity.ToWord());
    homing->mRetarget = true;
    homing->Move(kStep);
    EXPECT_EQ(homing->mTargetId, first.mId) << "repeats allowed";
    homing->mProjectileData.mDef.mAllowRepeatedJumpHit = false;
    // The current target is alive, so without this flag Move would keep it and the changed rule
    // would not be tried.
    homing->mRetarget = true;
    homing->Move(kStep);
    EXPECT_EQ(homing->mTargetId, second.mId);
}

TEST_F(HomingProjectileTest, AReflectedProjectileSeeksTheOwnersNearestVisibleAllyElseTheOwner)
{
    Unit& owner = SpawnUnitNamed("Walker", Vector2(1000.0f, 1000.0f));
    Unit& nearAlly = SpawnUnitNamed("Walker", Vector2(1100.0f, 1000.0f));
    Unit& farAlly = SpawnUnitNamed("Walker", Vector2(1000.0f, 1300.0f));
    // This victim is 100 from the projectile and the near ally 400, so a search that ignored the
    // reflection would prefer the victim.
    SpawnTarget(Vector2(1600.0f, 1000.0f));
    HomingProjectile* homing = FireHoming("Returner", 0.0f, Vector2(1500.0f, 1000.0f), &owner);
    ASSERT_NE(homing, nullptr);
    // The unit manager's step makes the spawned units active.
    mWorld->mThingManagers[0]->Update(kStep);
    GridManager::Update();
    EXPECT_EQ(homing->FindClosestAllyOfOwner(&owner), &nearAlly);
    homing->Reflect(nullptr, true, Vector2(-1.0f, 0.0f));
    EXPECT_TRUE(homing->mRetarget);
    homing->Move(kStep);
    EXPECT_EQ(homing->mTargetId, nearAlly.mId);

    // Charmed units are of no side (the shooter is a walker too).
    for (Unit* unit : {&nearAlly, &farAlly, mShooter})
        unit->mStatus.mCharmed = true;
    EXPECT_EQ(homing->FindClosestAllyOfOwner(&owner), nullptr);
    // The ally search returns null here; falling back to the owner is the work of Move.
    homing->mRetarget = true;
    homing->Move(kStep);
    EXPECT_EQ(homing->mTargetId, owner.mId);
    for (Unit* unit : {&nearAlly, &farAlly, mShooter})
        unit->mStatus.mCharmed = false;
}

TEST_F(HomingProjectileTest, AJumpTargetThatIsNoUnitClearsTheTarget)
{
    HomingProjectile* homing = FireHoming("Jumper", 0.0f, Vector2(1000.0f, 1000.0f), mShooter);
    ASSERT_NE(homing, nullptr);
    // Starting from an id other than -1, the value for no target, makes the clearing visible.
    homing->mTargetId = 7;
    EXPECT_EQ(homing->FindJumpTarget(Vector2(1.0f, 0.0f)), nullptr) << "no jumps in the data";
    EXPECT_EQ(homing->mTargetId, -1);
}

}  // namespace
}  // namespace vel
