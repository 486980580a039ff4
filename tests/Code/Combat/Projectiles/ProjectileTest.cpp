/*
 * Covers a projectile's life from launch to death: flight, fuses and delays, hits and their
 * damage, penetration, jumps, reflection, allegiance, and access to its fields by name. Most tests
 * adjust a record, fire it, step the world at 60 Hz and then read the projectile or the script
 * calls recorded by the fixture. A dart moves 10 px a step, which is where the step counts come
 * from. A projectile that dies goes back to its pool, so tests that outlive one keep its id and
 * look it up again.
 */
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Units/UnitManager.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ProjectileTest : public test::ProjectileFixture
{
};

TEST_F(ProjectileTest, AStraightProjectileFliesAtItsSpeedAndDiesPastItsRange)
{
    Projectile* dart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    ASSERT_NE(dart, nullptr);
    // Copied while the dart is alive, since the pointer must not be read once the dart is back in
    // its pool.
    const int32_t id = dart->mId;
    Step(2);
    EXPECT_NEAR(dart->GetLocation().x, 100.0f + 2.0f * kDartSpeed * kStep, 0.01f);
    EXPECT_NEAR(dart->GetLocation().y, 500.0f, 0.01f);
    // 300 px at 10 px a step: it passes its range in the 31st step and dies in it.
    Step(28);
    // After 30 steps it has covered exactly 300 px, which is at its range but not past it.
    EXPECT_NE(ProjectileManager::GetProjectile(id), nullptr);
    Step(2);
    EXPECT_EQ(ProjectileManager::GetProjectile(id), nullptr);
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u);
    EXPECT_EQ(ProjectileManager::sProjectilePool.GetNumUsed(), 0u);
}

TEST_F(ProjectileTest, ATotalFuseEndsTheFlightAndNoneMeansForever)
{
    // 0.5 s is 30 steps; the checks at 29 and 31 leave a step on each side for rounding in the
    // summed time.
    const int32_t fused = Fire("Fused", Vector2(100.0f, 500.0f), 0.0f)->mId;
    ProjectileData& endless = AddDart("Endless");
    // Without this the dart's range of 300 would end the flight, and the missing fuse would not be
    // what is tested.
    endless.mDef.mRange = 0.0f;
    endless.mDef.mSpeed = 10.0f;
    const int32_t forever = Fire("Endless", Vector2(100.0f, 900.0f), 0.0f)->mId;
    Step(29);
    EXPECT_NE(ProjectileManager::GetProjectile(fused), nullptr);
    Step(2);
    EXPECT_EQ(ProjectileManager::GetProjectile(fused), nullptr);
    Step(60);
    EXPECT_NE(ProjectileManager::GetProjectile(forever), nullptr) << "a total fuse of 0 is no fuse";
}

TEST_F(ProjectileTest, AStartDelayHoldsTheProjectileHiddenAndStill)
{
    ProjectileData& late = AddDart("Late");
    // 30 steps of waiting, checked at 29 and again at 31.
    late.mDef.mStartDelay = 0.5f;
    Projectile* dart = Fire("Late", Vector2(100.0f, 500.0f), 0.0f);
    EXPECT_FALSE(dart->mVisible);
    Step(29);
    EXPECT_FALSE(dart->mHasStarted);
    EXPECT_FLOAT_EQ(dart->GetLocation().x, 100.0f);
    Step(2);
    EXPECT_TRUE(dart->mHasStarted);
    EXPECT_TRUE(dart->mVisible);
    EXPECT_GT(dart->GetLocation().x, 100.0f);
}

TEST_F(ProjectileTest, AHitDealsTheScaledDamageThroughTheVictimsLife)
{
    SpawnVictim(Vector2(200.0f, 500.0f));
    // The record's factor and the one given to the projectile multiply: 10 x 2 x 1.5 = 30.
    Record("Dart").mDef.mDamageMultiplier = 2.0f;
    Projectile* dart = Fire("Dart", Vector2(150.0f, 500.0f), 0.0f);
    dart->MultiplyDamage(1.5f);
    Step(10);
    EXPECT_EQ(HitDamages(), (std::vector<std::string>{"30"}));
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u) << "it stops on the unit";
}

TEST_F(ProjectileTest, FalloffScalesDamageWithTheDistanceTravelled)
{
    struct Case
    {
        // The factor reached at full range; a value above 1 makes the damage grow with distance.
        float edge;
        float travelled;
        float expected;
    };
    // The factor runs in a straight line from 1 at the muzzle to the edge value at the range and
    // stays there. With an edge of 0.5, 150 of 300 px gives 1 - 0.5 x 0.5 = 0.75, and 600 px still
    // gives 0.5.
    const Case cases[] = {{0.5f, 0.0f, 1.0f}, {0.5f, 150.0f, 0.75f}, {0.5f, 300.0f, 0.5f}, {0.5f, 600.0f, 0.5f},
                          {2.0f, 150.0f, 1.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Projectile::Falloff(c.edge, Vector2(), Vector2(c.travelled, 0.0f), kDartRange), c.expected)
            << c.edge << " at " << c.travelled;
}

TEST_F(ProjectileTest, AnImmunityWindowLetsOneHitOfAKeyThroughPerWindow)
{
    Unit& victim = SpawnVictim(Vector2(200.0f, 500.0f));
    Record("Dart").mDef.mImmunityDuration = 0.5f;
    Projectile* first = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    Projectile* second = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    // Takes both darts to x 110, well short of the victim at 200, so the windows below are opened
    // by the direct calls and not by a hit.
    Step();
    // The check is not a pure query: when it finds no open window it answers false and opens one,
    // so the order of these calls matters.
    EXPECT_FALSE(first->CheckImmunity(victim.mEntity)) << "opens the window";
    EXPECT_TRUE(second->CheckImmunity(victim.mEntity)) << "same key, inside the window";
    Record("Dart").mDef.mImmunityKey = HashGuid("Other");
    // The second dart is already in flight, so its own data is changed along with the record.
    second->mProjectileData.mDef.mImmunityKey = HashGuid("Other");
    EXPECT_FALSE(second->CheckImmunity(victim.mEntity)) << "another key has its own window";
    Record("Dart").mDef.mImmunityDuration = 0.0f;
    first->mProjectileData.mDef.mImmunityDuration = 0.0f;
    // No time has passed since the windows were opened, so this answer comes from the zero
    // duration and not from a window running out.
    EXPECT_FALSE(first->CheckImmunity(victim.mEntity)) << "no duration, no window";
}

TEST_F(ProjectileTest, APenetratingProjectilePassesTwoUnitsAndStopsOnTheThird)
{
    for (float x : {200.0f, 260.0f, 320.0f})
        SpawnVictim(Vector2(x, 500.0f));
    Fire("Piercer", Vector2(150.0f, 500.0f), 0.0f);
    // 30 steps stay within the range of 300 px, so the single death has to come from the third
    // unit.
    Step(30);
    EXPECT_EQ(HitDamages().size(), 3u);
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u);
}

TEST_F(ProjectileTest, AUnitThatCannotBePenetratedStopsThePiercerAtOnce)
{
    Unit& wall = SpawnVictim(Vector2(200.0f, 500.0f));
    wall.mLife->GetData()->mProjectilesCanPenetrate = false;
    // Stands behind the wall in the line of flight; a second hit would show that the piercer got
    // through.
    SpawnVictim(Vector2(260.0f, 500.0f));
    Fire("Piercer", Vector2(150.0f, 500.0f), 0.0f);
    Step(30);
    EXPECT_EQ(HitDamages().size(), 1u);
}

TEST_F(ProjectileTest, AReflectedProjectileTurnsBackAndSwapsWhomItAffects)
{
    Unit& shield = SpawnVictim(Vector2(200.0f, 500.0f));
    // It reflects from every side, always.
    shield.mLife->mReflection = 1.0f;
    shield.mLife->mArmorCoverage = 7.0f;
    shield.mLife->GetData()->mReflectionChance = 1.0f;
    Projectile* mirror = Fire("Mirror", Vector2(150.0f, 500.0f), 0.0f);
    Step(8);
    // Stops the test here if nothing was reflected, since the checks below only make sense
    // afterwards.
    ASSERT_TRUE(mirror->mReflected);
    EXPECT_EQ(mirror->mReflector, &shield);
    EXPECT_TRUE(mirror->AffectsFriends());
    EXPECT_FALSE(mirror->AffectsEnemies());
    // Flying straight on for 8 steps would have brought it to x 230.
    EXPECT_LT(mirror->GetLocation().x, 200.0f);
    EXPECT_TRUE(HitDamages().empty());
}

TEST_F(ProjectileTest, AJumpingProjectileOfUnitsOnlyStopsWhenNoTargetIsLeft)
{
    SpawnVictim(Vector2(200.0f, 500.0f));
    Fire("Hopper", Vector2(150.0f, 500.0f), 0.0f);
    // 100 px of flight, far less than the range, so the death comes from the hit with no unit left
    // to jump to.
    Step(10);
    EXPECT_EQ(HitDamages().size(), 1u);
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u);
}

TEST_F(ProjectileTest, AJumpingProjectileTurnsToTheNearestFreshUnitAndHitsIt)
{
    SpawnVictim(Vector2(200.0f, 500.0f));
    // 200 px from the first unit, where the third is 400 px away, so the jump has to choose this
    // one.
    SpawnVictim(Vector2(200.0f, 700.0f));
    SpawnVictim(Vector2(200.0f, 900.0f));
    Record("Hopper").mDef.mJumpDamageMultiplier = 2.0f;
    Fire("Hopper", Vector2(150.0f, 500.0f), 0.0f);
    // 400 px of flight, enough for the 50 px to the first unit and the 200 px to the second.
    Step(40);
    EXPECT_EQ(HitDamages(), (std::vector<std::string>{"10", "20"})) << "the jump doubles the damage";
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u) << "no jump left: it stops on the second unit";
}

TEST_F(ProjectileTest, AGoneOwnerIsReplacedByTheUnitThatSpawnedIt)
{
    Unit& spawner = SpawnUnitNamed("Walker", Vector2(400.0f, 400.0f));
    Unit& owner = SpawnUnitNamed("Walker", Vector2(500.0f, 400.0f));
    // Set before firing, because the launch copies this id into the projectile.
    owner.mSpawnedBy = spawner.mId;
    Projectile* dart = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f, &owner);
    EXPECT_EQ(dart->Owner(), &owner);
    EXPECT_EQ(dart->mOwnerSpawnedById, spawner.mId);
    // An id that no unit here has stands for an owner that is gone; the lookup then falls back to
    // the spawner's id.
    dart->mOwnerId = 999;
    EXPECT_EQ(dart->Owner(), &spawner);
    // With neither id leading to a unit there is no owner, and callers get null.
    dart->mOwnerSpawnedById = 0;
    EXPECT_EQ(dart->Owner(), nullptr);
}

TEST_F(ProjectileTest, AllegianceDecidesWhomAProjectileAffects)
{
    Unit& owner = SpawnUnitNamed("Walker", Vector2(400.0f, 400.0f));
    Unit& ally = SpawnUnitNamed("Walker", Vector2(500.0f, 400.0f));
    Unit& hero = SpawnVictim(Vector2(600.0f, 400.0f));
    Projectile* dart = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f, &owner);
    // The two facts the rest relies on: both walkers are on one side, and the victim, which has no
    // allegiance, is not on it.
    ASSERT_TRUE(owner.IsSameAllegiance(&ally));
    ASSERT_FALSE(owner.IsSameAllegiance(&hero));
    EXPECT_FALSE(dart->CanAffect(&owner));
    EXPECT_FALSE(dart->CanAffect(&ally));
    EXPECT_TRUE(dart->CanAffect(&hero));
    EXPECT_FALSE(dart->CanAffect(nullptr));
    // Reflection alone reverses all three answers; the owner stays the same.
    dart->mReflected = true;
    EXPECT_TRUE(dart->CanAffect(&owner));
    EXPECT_TRUE(dart->CanAffect(&ally));
    EXPECT_FALSE(dart->CanAffect(&hero));
}

TEST_F(ProjectileTest, ADefenseKillsTheEnemyProjectilesItCatchesAndSparesTheOthers)
{
    // The blocker stands still at (500, 500) for the shooter; the enemy fires two reflectable
    // projectiles, one through the defense and one far from it.
    Unit& enemy = SpawnVictim(Vector2(3000.0f, 500.0f));
    Fire("Blocker", Vector2(500.0f, 500.0f), 0.0f);
    ProjectileData& victim = AddDart("Victim");
    victim.mDef.mCanBeReflected = true;
    victim.mDef.mCanBeProjectileDefenseDestroyed = true;
    // It starts 200 px left of the blocker and reaches the edge of the defense, at x 400, after 10
    // steps.
    Projectile* caught = Fire("Victim", Vector2(300.0f, 500.0f), 0.0f, &enemy);
    Projectile* spared = Fire("Victim", Vector2(300.0f, 1500.0f), 0.0f, &enemy);
    const int32_t caughtId = caught->mId;
    const int32_t sparedId = spared->mId;
    // 200 px of flight is less than the range of 300, so the range cannot be what kills the caught
    // projectile.
    Step(20);
    EXPECT_EQ(ProjectileManager::GetProjectile(caughtId), nullptr);
    EXPECT_NE(ProjectileManager::GetProjectile(sparedId), nullptr);
    const std::vector<Projectile*>& reflectable = ProjectileManager::sReflectableProjectiles;
    // The freed pointer is only compared here, never followed.
    EXPECT_EQ(std::count(reflectable.begin(), reflectable.end(), caught), 0) << "freed projectiles leave the list";
    EXPECT_EQ(std::count(reflectable.begin(), reflectable.end(), spared), 1);
}

TEST_F(ProjectileTest, AMultiDetonatingFuseFasterThanEightASecondIsReported)
{
    struct Case
    {
        ProjectileType type;
        float fuse;
        bool reported;
    };
    // Eight a second is a fuse of 0.125 s: 0.1 s is too fast and 0.15 s is not. A beam has a
    // larger allowance, passing at 10 a second and reported at 12.5.
    const Case cases[] = {{ProjectileType::STRAIGHT, 0.1f, true},
                          {ProjectileType::STRAIGHT, 0.15f, false},
                          {ProjectileType::BEAM, 0.1f, false},
                          {ProjectileType::BEAM, 0.08f, true}};
    int32_t index = 0;
    for (const Case& c : cases)
    {
        // Each case needs its own name, because the records are registered under the hash of it.
        const std::string name = "Ticker" + std::to_string(index++);
        ProjectileData& ticker = AddProjectileData(name.c_str());
        ticker.mDef.mType = c.type;
        ticker.mDef.mMultiDetonate = true;
        ticker.mDef.mFuse = c.fuse;
        // A new recorder for each case, so that a report from one cannot count for the next.
        test::AssertRecorder asserts;
        Fire(name.c_str(), Vector2(100.0f, 100.0f), 0.0f);
        // 0.2 s, longer than the slowest fuse in the table.
        Step(12);
        EXPECT_EQ(asserts.Saw("exceeded tick rate budget"), c.reported) << name;
        // Removes this ticker from the manager that Step updates; otherwise it would go on ticking
        // under the next case's recorder.
        mWorld->mThingManagers[1]->Clear();
    }
}

TEST_F(ProjectileTest, ARunawaySpeedStillEndsItsWalkAtTheGoal)
{
    ProjectileData& fast = AddDart("Fast");
    fast.mDef.mRange = 0.0f;
    fast.mDef.mSpeed = 1.0e7f;
    // A dart's maximum is 600, so it has to be raised together with the speed.
    fast.mDef.mMaxSpeed = 1.0e7f;
    Projectile* dart = Fire("Fast", Vector2(100.0f, 500.0f), 0.0f);
    Step();
    // About 166667 px in a single step.
    EXPECT_NEAR(dart->GetLocation().x, 100.0f + 1.0e7f * kStep, 1.0f);
}

TEST_F(ProjectileTest, ANonFiniteDamageDealsNone)
{
    SpawnVictim(Vector2(200.0f, 500.0f));
    Projectile* dart = Fire("Dart", Vector2(150.0f, 500.0f), 0.0f);
    // NaN times the dart's damage is still NaN, so the bad value lasts until the hit.
    dart->SetDamageMultiplier(std::nanf(""));
    test::AssertRecorder asserts;
    Step(10);
    EXPECT_TRUE(asserts.Saw("invalid value at"));
    for (const std::string& damage : HitDamages())
        EXPECT_EQ(damage, "0");
}

TEST_F(ProjectileTest, TheReflectedFieldsAreFoundByName)
{
    Projectile* dart = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f);
    const struct
    {
        const char* name;
        TypeId type;
        // A known name gives the address of the member in this very projectile. An unknown one
        // gives no type and null, and so does a known name in the wrong case.
        const void* address;
    } fields[] = {{"HasStarted", TypeId::Bool, &dart->mHasStarted},
                  {"OwnerId", TypeId::Int32, &dart->mOwnerId},
                  {"RangeSqrd", TypeId::Float, &dart->mRangeSqrd},
                  {"SpawnAngle", TypeId::Float, &dart->mSpawnAngle},
                  {"Damage", TypeId::None, nullptr},
                  {"hasstarted", TypeId::None, nullptr}};
    for (const auto& field : fields)
    {
        const PropertyInfo info = dart->GetFieldByName(field.name);
        EXPECT_EQ(info.mType, field.type) << field.name;
        EXPECT_EQ(info.mAddress, field.address) << field.name;
    }
    // A null name is answered like an unknown one.
    EXPECT_EQ(dart->GetFieldByName(nullptr).mType, TypeId::None);
}

TEST_F(ProjectileTest, ArmingRaisesTheTriggerAndDetonatesWhenTheDataAsks)
{
    ProjectileData& mine = AddDart("Mine");
    mine.mDef.mDetonateWhenArmed = true;
    mine.mDef.mDamageRadius = 40.0f;
    Projectile* projectile = Fire("Mine", Vector2(100.0f, 100.0f), 0.0f);
    // Called directly with no step in between, so the trigger and the detonation have to happen
    // inside this call.
    projectile->Arm();
    EXPECT_TRUE(projectile->IsArmed());
    EXPECT_TRUE(projectile->mDetonated);
    EXPECT_EQ(projectile->mDetonationCount, 1);
    EXPECT_EQ(CountCalls("OnProjectileArm"), 1u);
}

TEST_F(ProjectileTest, ScriptsMayNotWriteTheOwnerOrTheSquaredRange)
{
    Projectile* dart = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f);
    Thing* thing = dart;
    const int32_t owner = dart->mOwnerId;
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(thing, "OwnerId", Value(int32_t{7}), ValueChangeType::Absolute, true));
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(thing, "RangeSqrd", Value(1.0f), ValueChangeType::Absolute, true));
    // A refused write must also leave the old value in place.
    EXPECT_EQ(dart->mOwnerId, owner);
    EXPECT_FLOAT_EQ(dart->mRangeSqrd, kDartRange * kDartRange);
    // The same call succeeds for a writable field, so the refusals above are due to the fields and
    // not to the way they are set.
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(thing, "Range", Value(50.0f), ValueChangeType::Absolute, true));
    EXPECT_FLOAT_EQ(dart->mRange, 50.0f);
}

TEST_F(ProjectileTest, TheDebugNameNamesTheDataAndTheOwner)
{
    Projectile* dart = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f);
    EXPECT_STREQ(dart->GetDebugName(), (std::string("Projectile = Dart, Owner = ") + mShooter->GetDebugName()).c_str());
    // The explicit null picks the overload that takes an owner; leaving it out would fire for the
    // shooter.
    Projectile* stray = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f, nullptr);
    EXPECT_STREQ(stray->GetDebugName(), "Projectile = Dart, Owner = null");
}

}  // namespace
}  // namespace vel
