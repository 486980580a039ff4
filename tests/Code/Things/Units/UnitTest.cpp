/*
 * Exercises whole units in a small world: setup from a data record, move orders, death,
 * allegiance, speed, permissions, collision queries, property access, hot loading and teardown. A
 * test usually spawns a unit by record name, changes that unit's private data, status or
 * animation, and then calls one method or runs single update steps. Units also appear in shared
 * state such as the record registry, the grid, the auto-lock list and the player manager, so
 * several tests check that this state agrees with the unit. Grid changes become visible after the
 * grid's own update.
 */
#include "Code/Things/Units/Unit.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"
#include "UnitTestSupport.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// One full turn in radians, used as the exclusive upper bound for a random facing.
constexpr float kTurn = 6.2831855f;

class UnitTest : public test::UnitFixture
{
};

TEST_F(UnitTest, InitGivesTheUnitAPrivateDataCopyAnIdALifeAndItsFacing)
{
    // This is the registry's own record, not a copy, so the angle has to be set before spawning:
    // the unit takes its facing from the record during Init.
    UnitData& walker = *GameDataManager::GetUnitData(HashGuid("Walker"));
    walker.mDef.mDefaultAngle = 90.0f;
    Unit& placed = SpawnUnitNamed("Walker", Vector2(500, 500));
    Unit* spawned =
        static_cast<Unit*>(UnitManager::CreateEnemyUnit(&walker, Vector2(600, 500), nullptr, {}, kGroup, false, nullptr));
    ASSERT_NE(spawned, nullptr);

    EXPECT_EQ(placed.mId, 101) << "a map unit keeps its map thing's id";
    EXPECT_EQ(spawned->mId, 1000001) << "other units take ids from 1000001";
    EXPECT_NE(placed.mUnitData.get(), &walker);
    EXPECT_EQ(placed.GetData(), placed.mUnitData->GetThingData());
    EXPECT_EQ(placed.GetName(), HashGuid("Walker"));
    // Changing the registry after the spawn proves the copy is separate: the unit still has the
    // speed of 200 it was created with.
    walker.mDef.mSpeed = 1.0f;
    EXPECT_EQ(placed.mUnitData->mDef.mSpeed, 200.0f) << "the registry's record is not the unit's";
    ASSERT_NE(placed.mLife, nullptr);
    EXPECT_FALSE(placed.mLife->mPlayerControlled);
    EXPECT_TRUE(SpawnUnitNamed("Hero", Vector2(900, 500)).mLife->mPlayerControlled);
    EXPECT_TRUE(placed.mAllowAnyFire);
    // The record gives degrees while units hold radians: 90 becomes about 1.5708. The product is
    // formed in double and narrowed once.
    const float quarter = static_cast<float>(90.0 * 0.017453292519943295);
    EXPECT_FLOAT_EQ(placed.GetAngle(), quarter);
    EXPECT_EQ(placed.mGoalAngle, placed.GetAngle());
    EXPECT_EQ(placed.mCosmeticAngle, placed.GetAngle());
    ASSERT_NE(placed.mAI.mMoveAI, nullptr) << "every record carries move-AI settings";
    EXPECT_EQ(placed.mAI.mMoveAI->mUnit, &placed);
    // Exactly one entry is expected, so registering the unit twice would fail here just as not
    // registering it would.
    EXPECT_EQ(std::count(ThingEntityMap::sAutoLockables.begin(), ThingEntityMap::sAutoLockables.end(), &placed), 1);
}

TEST_F(UnitTest, ARandomDefaultAngleComesFromTheSeededThreadGenerator)
{
    GameDataManager::GetUnitData(HashGuid("Walker"))->mDef.mRandomDefaultAngle = true;
    // Seeding again with the same value right before the second spawn must reproduce the angle. A
    // generator other than this thread's would ignore the seed.
    RandomNumberGenerator::SeedThread(5);
    const float first = SpawnUnitNamed("Walker", Vector2(500, 500)).GetAngle();
    RandomNumberGenerator::SeedThread(5);
    const float again = SpawnUnitNamed("Walker", Vector2(600, 500)).GetAngle();
    EXPECT_EQ(first, again);
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, kTurn);
}

TEST_F(UnitTest, AMoveOrderOfAUnitWithoutMoveAIFinishesOnTheNextStep)
{
    Unit& unit = SpawnUnitNamed("Turret", Vector2(500, 500));
    // The unit would otherwise keep a dangling pointer, so the field is nulled straight after the
    // delete; null is how the unit knows it has no move AI.
    VEL_DELETE(unit.mAI.mMoveAI);
    unit.mAI.mMoveAI = nullptr;
    test::TriggerRecorder triggers({Trigger::OnFinishedPath});
    unit.Move(Vector2(), 0, ScriptActionArgs());
    EXPECT_FALSE(unit.mMoveOrderPending) << "a move to (0, 0) is no order";
    unit.Move(Vector2(900, 900), 0, ScriptActionArgs());
    EXPECT_TRUE(unit.mMoveOrderPending);
    // With no move AI there is nothing to steer, so the pending order completes in this step and
    // fires the finished trigger once. The false result means the unit itself stays in the world.
    EXPECT_FALSE(unit.Update(kStep));
    EXPECT_FALSE(unit.mMoveOrderPending);
    EXPECT_EQ(triggers.Calls().size(), 1u);
}

TEST_F(UnitTest, AMoveOrderFinishesWithinTheSuccessDistanceOfItsTarget)
{
    Unit& unit = SpawnUnitNamed("Turret", Vector2(500, 500));
    Unit& target = SpawnUnitNamed("Turret", Vector2(700, 500));
    unit.mAI.mMoveAI->mData.mDef.mSuccessDistance = 100.0f;
    // Both a point and a thing id are given; the id takes precedence, so the point (1, 1) is
    // ignored.
    unit.Move(Vector2(1, 1), target.mId, ScriptActionArgs());
    EXPECT_EQ(unit.mAI.mMoveAI->mTarget.GetLocation(), target.GetLocation()) << "the target thing wins";
    EXPECT_FALSE(unit.HasReachedMoveTarget());
    // The limit is 100 + 8 = 108 units and is exclusive: from x = 500, a target at 607.9 is 107.9
    // away and counts as reached, while one at 608.0 is exactly 108 away and does not.
    target.SetLocation(Vector2(607.9f, 500));
    EXPECT_TRUE(unit.HasReachedMoveTarget()) << "inside the success distance plus 8";
    target.SetLocation(Vector2(608.0f, 500));
    EXPECT_FALSE(unit.HasReachedMoveTarget());

    unit.mAI.mMoveAI->mFollowIds = {target.mId};
    unit.mAI.mMoveAI->mLookAheadScale = 3.0f;
    // Stopping also clears the follow list and the look-ahead scale, so a later order does not
    // start with leftovers. The target returns to (0, 0), the value that stands for no target.
    unit.Stop(false, true);
    EXPECT_EQ(unit.mAI.mMoveAI->mTarget.GetLocation(), Vector2());
    EXPECT_TRUE(unit.mAI.mMoveAI->mFollowIds.empty());
    EXPECT_EQ(unit.mAI.mMoveAI->mLookAheadScale, 1.0f);
    EXPECT_TRUE(unit.HasReachedMoveTarget()) << "no target is reached";
}

TEST_F(UnitTest, AUnitWithoutScriptTableIsReportedEveryStepAndStillUpdates)
{
    Unit& unit = SpawnUnitNamed("Turret", Vector2(500, 500));
    // The fixture marks the live editor as set up so that units may lack script tables. Turning
    // that off brings the report back, once per step rather than once per unit.
    LiveEditor::INITIALIZED = false;
    test::AssertRecorder asserts;
    EXPECT_FALSE(unit.Update(kStep));
    EXPECT_FALSE(unit.Update(kStep));
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("Unit Id = 101, Name = Turret, Groups = (Things) ) is missing a Lua definition!"));
    EXPECT_FLOAT_EQ(unit.mStatus.mMoveDisableTime, -1.0f) << "no block started";
}

TEST_F(UnitTest, ADeadUnitFinishesAtRestAndARagDollKeepsSlidingFirst)
{
    WeaponData* dagger = VEL_NEW(WeaponData);
    dagger->mName = HashGuid("Dagger");
    GameDataManager::sWeaponDataMap[dagger->mName] = dagger;
    Unit& walker = SpawnUnitNamed("Walker", Vector2(500, 500));
    Weapon* weapon = walker.mWeapons.AddWeaponByName(dagger->mName);
    ASSERT_NE(weapon, nullptr);
    weapon->mCooldownTimeRemaining = 1.0f;
    walker.mStatus.DisableAttack(1.0f, false);
    walker.MarkDead();
    // Update returns true when the unit is finished. Weapons and status are still stepped before
    // that, so both one-second timers have lost 1/60 in this single call.
    EXPECT_TRUE(walker.Update(kStep)) << "without RagDollOnDeath the first dead step finishes it";
    EXPECT_FLOAT_EQ(weapon->mCooldownTimeRemaining, 1.0f - kStep) << "a dead unit's weapons still run";
    EXPECT_FLOAT_EQ(walker.mStatus.mAttackDisableTime, 1.0f - kStep) << "a dead unit's status still runs";

    Unit& ragdoll = SpawnUnitNamed("Ragdoll", Vector2(1500, 500));
    ASSERT_NE(ragdoll.mPhysics, nullptr);
    // At 600 units per second one step covers about 10 units, enough to show that the body still
    // slides after death.
    SetVelocity(ragdoll, Vector2(600, 0));
    ragdoll.MarkDead();
    {
        test::AssertRecorder asserts;
        EXPECT_FALSE(ragdoll.Update(kStep));
    }
    EXPECT_GT(ragdoll.GetLocation().x, 1500.0f) << "the rag doll slides on";
    // Forcing the velocity to zero replaces waiting for the slide to end. The unit reports itself
    // finished only once it is at rest.
    ragdoll.mPhysics->mVelocity = Vector2();
    EXPECT_TRUE(ragdoll.Update(kStep));
}

TEST_F(UnitTest, AllegiancesFollowSidesCharmsAndTheirDataFlags)
{
    Player* first = PlayerManager::Instance().AddPlayer(0);
    Unit& a = SpawnUnitNamed("Turret", Vector2(100, 100));
    Unit& b = SpawnUnitNamed("Turret", Vector2(200, 100));
    Unit& hero = SpawnUnitNamed("Hero", Vector2(300, 100));
    // The side is assigned by hand so the test does not depend on how a hero would get one. Both
    // turrets keep a null allegiance, which counts as a shared side.
    hero.mAllegiance = first;
    EXPECT_FALSE(a.IsSameAllegiance(nullptr));
    EXPECT_TRUE(a.IsSameAllegiance(&b)) << "the world's own side";
    EXPECT_FALSE(a.IsSameAllegiance(&hero));

    // The flag is set on the other unit, not the caller, so the comparison has to look at the data
    // of both sides.
    b.mUnitData->mDef.mNoAllegiance = true;
    EXPECT_FALSE(a.IsSameAllegiance(&b));
    b.mUnitData->mDef.mNoAllegiance = false;

    a.mUnitData->mDef.mFriendlyToPlayer = true;
    b.mUnitData->mDef.mFriendlyToPlayer = true;
    EXPECT_TRUE(a.IsSameAllegiance(&hero));
    EXPECT_TRUE(a.IsSameAllegiance(&b));

    // Charm overrides everything set up above: the two turrets are still both friendly to players,
    // yet the charmed one matches nobody.
    a.mStatus.mCharmed = true;
    EXPECT_FALSE(a.IsSameAllegiance(&b));
    EXPECT_FALSE(a.IsSameAllegiance(&a)) << "a charmed unit sides with no one, itself included";
    PlayerManager::Instance().ShutDown();
}

TEST_F(UnitTest, ASpawnedUnitInheritsItsSpawnersSideAndCharm)
{
    Player* first = PlayerManager::Instance().AddPlayer(0);
    Player* second = PlayerManager::Instance().AddPlayer(1);
    Unit& spawner = SpawnUnitNamed("Turret", Vector2(100, 100));
    Unit& spawned = SpawnUnitNamed("Turret", Vector2(200, 100));
    spawner.mAllegiance = first;
    // A null spawner is accepted and leaves the spawner id at 0, meaning none.
    spawned.InheritAllegiance(nullptr);
    EXPECT_EQ(spawned.mSpawnedBy, 0);
    spawned.InheritAllegiance(&spawner);
    EXPECT_EQ(spawned.mSpawnedBy, spawner.mId);
    EXPECT_EQ(spawned.mAllegiance, first);

    spawner.mStatus.mCharmed = true;
    // While charmed, a unit's allegiance holds the charmer's side and the saved player its real
    // one. The spawned unit must take over both, plus the remaining time, or it would end up on
    // the wrong side when the charm runs out.
    spawner.mStatus.mCharmSavedPlayer = second;
    spawner.mStatus.mCharmTime = 4.0f;
    spawned.InheritAllegiance(&spawner);
    EXPECT_EQ(spawned.mStatus.GetOwnerPlayer(), second) << "the side from before the charm";
    EXPECT_EQ(spawned.mAllegiance, first) << "charmed toward the charmer's side";
    EXPECT_TRUE(spawned.mStatus.mCharmed);
    EXPECT_FLOAT_EQ(spawned.mStatus.mCharmTime, 4.0f);
    spawner.mStatus.mCharmed = false;
    PlayerManager::Instance().ShutDown();
}

TEST_F(UnitTest, SpeedEffectsAddFadeAndMultiplyByStacks)
{
    struct Case
    {
        const char* name;
        EffectChangeType change;
        float modifier;
        int32_t stacks;
        float slowModifier;
        float threshold;
        float falloff;
        float remaining;
        float expected;
    };
    // The Walker's base speed is 200. Two stacks of 0.5 add up to a factor of 1. A slow modifier
    // of 0.5 halves the lost half, giving 200 * 0.75 = 150. The fading bonus is 0.75 seconds past
    // its threshold of 1 and loses 100 per second, so 25 of its 100 remain: 225.
    const Case cases[] = {
        {"two stacks of 0.5 multiply by 1", EffectChangeType::MULTIPLY, 0.5f, 2, 1.0f, 0.0f, 0.0f, 5.0f, 200.0f},
        {"a speed-up ignores the slow modifier", EffectChangeType::MULTIPLY, 1.5f, 1, 0.5f, 0.0f, 0.0f, 5.0f, 300.0f},
        {"a slow is softened", EffectChangeType::MULTIPLY, 0.5f, 1, 0.5f, 0.0f, 0.0f, 5.0f, 150.0f},
        {"an expiring bonus fades", EffectChangeType::ADD, 100.0f, 1, 1.0f, 1.0f, 100.0f, 0.25f, 225.0f},
        {"a bonus before its threshold is whole", EffectChangeType::ADD, 100.0f, 1, 1.0f, 1.0f, 100.0f, 2.0f, 300.0f},
    };
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    for (const Case& c : cases)
    {
        Effect effect;
        effect.mData.mDef.mType = EffectType::SPEED;
        effect.mData.mDef.mChangeType = c.change;
        effect.mData.mDef.mModifier = c.modifier;
        effect.mData.mDef.mExpiringTimeThreshold = c.threshold;
        effect.mData.mDef.mExpiringModifierFalloff = c.falloff;
        // The field counts stacks beyond the first, so two stacks are stored as 1.
        effect.mExtraStacks = c.stacks - 1;
        effect.mTimeRemaining = c.remaining;
        unit.mUnitData->mDef.mSlowEffectModifier = c.slowModifier;
        // The local effect goes straight into the list, bypassing ApplyEffect and its checks.
        // Replacing the whole list drops the previous case's pointer before the speed is read.
        unit.mStatus.mEffects = {&effect};
        EXPECT_FLOAT_EQ(unit.GetSpeed(), c.expected) << c.name;
    }

    // Apart from its type this effect keeps its defaults, and its modifier is zero. The factor is
    // reported but still applied, so the speed drops to 0.
    Effect zero;
    zero.mData.mDef.mType = EffectType::SPEED;
    unit.mStatus.mEffects = {&zero};
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(unit.GetSpeed(), 0.0f) << "a zero factor is used";
        EXPECT_TRUE(asserts.Saw("Speed modifier cannot be 0, use DisableMove instead"));
    }
    // The list must not keep the address of a local object, because the unit outlives this scope.
    unit.mStatus.mEffects.clear();
}

TEST_F(UnitTest, PermissionsFollowSpeedsAnimationFlagsAndHeight)
{
    Unit& turret = SpawnUnitNamed("Turret", Vector2(500, 500));
    // A speed of zero blocks movement by itself but not turning, which suits a unit that only
    // aims.
    EXPECT_EQ(turret.GetSpeed(), 0.0f);
    EXPECT_FALSE(turret.CanMove()) << "no speed, no movement, whatever the status says";
    EXPECT_TRUE(turret.CanRotate());

    Unit& walker = SpawnUnitNamed("Walker", Vector2(700, 500));
    EXPECT_TRUE(walker.CanMove());
    EXPECT_TRUE(walker.CanInteract());
    walker.SetZLocation(2.5f);
    EXPECT_FALSE(walker.CanInteract()) << "above MaxUseZ";
    walker.SetZLocation(0.0f);

    AnimationData frozen;
    frozen.mDef.mOwnerImmobile = true;
    frozen.mDef.mDisableOwnerRotation = true;
    frozen.mDef.mDisableOwnerWeapons = true;
    frozen.mDef.mDisableOwnerInteract = true;
    test::TestAnimation animation(HashGuid("Frozen"), Vector2());
    animation.pData = &frozen;
    // The unit's real animation is kept aside and put back at the end; otherwise the unit would be
    // left pointing at a local object.
    Animation* own = walker.mAnimation;
    walker.mAnimation = &animation;
    EXPECT_FALSE(walker.CanMove());
    EXPECT_FALSE(walker.CanRotate());
    // Passing true lets a weapon ignore the status timers, but not the animation's ban on weapons.
    EXPECT_FALSE(walker.CanAttack(true));
    EXPECT_FALSE(walker.AnimationAllowsWeapons());
    EXPECT_FALSE(walker.CanInteract());
    walker.mAnimation = own;
}

TEST_F(UnitTest, UnitCollisionFollowsDataAnimationFlagsAndEffects)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    EXPECT_TRUE(unit.ShouldCollideWithUnits(true));
    AnimationData passing;
    passing.mDef.mOwnerHasNoUnitCollision = true;
    test::TestAnimation animation(HashGuid("Pass"), Vector2());
    animation.pData = &passing;
    Animation* own = unit.mAnimation;
    unit.mAnimation = &animation;
    // The argument decides whether the animation's flag is considered: with true the flag switches
    // unit collision off, with false it is ignored. The effect further down counts even with
    // false.
    EXPECT_FALSE(unit.ShouldCollideWithUnits(true));
    EXPECT_TRUE(unit.ShouldCollideWithUnits(false));
    unit.mAnimation = own;

    Effect ghost;
    ghost.mData.mDef.mNoUnitCollision = true;
    unit.mStatus.mEffects = {&ghost};
    EXPECT_FALSE(unit.ShouldCollideWithUnits(false));
    unit.mStatus.mEffects.clear();
}

TEST_F(UnitTest, LocationTestsTellClearFromUnitsFromBlockingObstacles)
{
    // Wall stops units and Rug does not. Placing each thing in a spot of its own lets every query
    // below meet at most one of them.
    AddObstacleData("Wall", true, false);
    AddObstacleData("Rug", false, false);
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    SpawnUnitNamed("Turret", Vector2(500, 100));
    Spawn("Wall", Vector2(900, 100));
    Spawn("Rug", Vector2(1300, 100));
    // Fixes all arguments but place and height, so the expectations differ in nothing else.
    const auto test = [&](Vector2 location, float height) {
        return unit.TestLocation(location, height, false, true, true, CollisionCheckType::Polygon,
                                 CollisionCheckType::Polygon, true);
    };
    EXPECT_EQ(test(Vector2(100, 400), 0.0f), Unit::kLocationClear);
    EXPECT_EQ(test(Vector2(510, 100), 0.0f), Unit::kLocationUnitsOnly);
    EXPECT_EQ(test(Vector2(910, 100), 0.0f), Unit::kLocationBlocked);
    EXPECT_EQ(test(Vector2(1300, 100), 0.0f), Unit::kLocationClear) << "an obstacle that stops no unit";
    EXPECT_EQ(test(Vector2(100, 100), 0.0f), Unit::kLocationClear) << "the unit ignores itself";

    // Raising the unit's own height limit far above 150 rules it out as the cause: the other unit
    // is ignored because of a limit that does not come from this data.
    unit.mUnitData->mDef.mMaxCollisionZ = 1000.0f;
    EXPECT_EQ(test(Vector2(510, 100), 150.0f), Unit::kLocationClear) << "a fixed height limit for units";
    // MoveTo answers whether the place is free and leaves the unit where it is; the caller has to
    // set the location itself.
    EXPECT_TRUE(unit.MoveTo(Vector2(100, 400), CollisionCheckType::Polygon, CollisionCheckType::Polygon, true, true,
                            true));
    EXPECT_FALSE(unit.MoveTo(Vector2(910, 100), CollisionCheckType::Polygon, CollisionCheckType::Polygon, true, true,
                             true));
    EXPECT_EQ(unit.GetLocation(), Vector2(100, 100)) << "MoveTo moves nothing";
    EXPECT_FALSE(unit.MoveTo(Vector2(505, 100), CollisionCheckType::Polygon, CollisionCheckType::PolygonContainsPoint,
                             true, true, false))
        << "units count for a unit's placement, tested at the location itself";

    // The parameters are built once and reused for each path query, which spares a path search
    // from rebuilding them at every point.
    CollisionParameters path = unit.MakePathCollisionParameters();
    EXPECT_EQ(unit.TestPathLocation(path, Vector2(910, 100), nullptr), Unit::kLocationBlocked);
    EXPECT_EQ(unit.TestPathLocation(path, Vector2(100, 400), nullptr), Unit::kLocationClear);
}

TEST_F(UnitTest, SetLocationRefilesOnACellChangeAndBringsAttachedThingsAlong)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    Unit& rider = SpawnUnitNamed("Turret", Vector2(100, 100));
    rider.AttachTo(&unit, Vector2(10, 0));
    const uint32_t id = static_cast<uint32_t>(unit.mId);
    // The cell range is copied as a value, because the entry is looked up again after the move and
    // would then show the new cells.
    const uint32_t before = GridManager::FindEntry(id, GridIdKind::Unit)->mCellRange;
    unit.SetLocation(Vector2(3000, 2000));
    // The entry is compared after this update, with the range computed afresh from the moved
    // bounds.
    GridManager::Update();
    EXPECT_NE(GridManager::FindEntry(id, GridIdKind::Unit)->mCellRange, before);
    EXPECT_EQ(GridManager::FindEntry(id, GridIdKind::Unit)->mCellRange, GridManager::GetCellRange(unit.mBounds));
    EXPECT_EQ(unit.mBounds.GetCenter(), Vector2(3000, 2000));
    // The rider keeps its attachment offset of (10, 0), so moving its parent to (3000, 2000) puts
    // it at (3010, 2000) without a call of its own.
    EXPECT_EQ(rider.GetLocation(), Vector2(3010, 2000));
}

TEST_F(UnitTest, TheDebugNameNamesTheUnitAndItsGroupsAndFollowsGroupChanges)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    const char* first = unit.GetDebugName();
    EXPECT_STREQ(first, "Unit Id = 101, Name = Walker, Groups = (Things) )");
    // EXPECT_EQ on two char pointers compares addresses, so this proves that the text was not
    // built again. Adding a group must invalidate that cache, which the last check covers.
    EXPECT_EQ(unit.GetDebugName(), first) << "cached";
    unit.AddToGroup(HashGuid("Late"), false);
    EXPECT_STREQ(unit.GetDebugName(), "Unit Id = 101, Name = Walker, Groups = (Things, Late) )");
}

TEST_F(UnitTest, TheUnitOffersThreePropertiesOfItsOwn)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    unit.mSpawnedBy = 7;
    unit.mUnappliedSpeed = 2.5f;
    EXPECT_EQ(ReflectionHelper::GetValue(unit.GetPropertyInfo("AllowAnyFire")).ToBool(), true);
    EXPECT_EQ(ReflectionHelper::GetValue(unit.GetPropertyInfo("SpawnedBy")).ToInt32(), 7);
    EXPECT_EQ(ReflectionHelper::GetValue(unit.GetPropertyInfo("UnappliedSpeed")).ToFloat(), 2.5f);
    // A type of None is the answer for an unknown name. Speed belongs to the data record and is
    // reached through SetUnitProperty and GetUnitDataValue instead; a null name is tolerated too.
    EXPECT_EQ(unit.GetPropertyInfo("Speed").mType, TypeId::None) << "data fields are not the unit's own";
    EXPECT_EQ(unit.GetPropertyInfo(nullptr).mType, TypeId::None);
}

TEST_F(UnitTest, SetUnitPropertyTriesTheDataThenBothMoveAIRecords)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    // Multiplies the unit's own copy: 200 * 2 = 400.
    unit.SetUnitProperty("Speed", Value(2.0f), ValueChangeType::Multiply);
    EXPECT_EQ(unit.mUnitData->mDef.mSpeed, 400.0f);
    EXPECT_EQ(unit.GetUnitDataValue("Speed").ToFloat(), 400.0f);
    {
        test::AssertRecorder asserts;
        // The unit's table reports the miss, then the search moves on to the running move AI and
        // the move-AI settings in the unit's data. Both are written, so the two stay in agreement,
        // and the Add is treated as a plain assignment of 40.
        unit.SetUnitProperty("SuccessDistance", Value(40.0f), ValueChangeType::Add);
        EXPECT_EQ(asserts.Count(), 1u) << "the unit's own table lacks it";
    }
    EXPECT_EQ(unit.mAI.mMoveAI->mData.mDef.mSuccessDistance, 40.0f) << "set as an absolute value";
    EXPECT_EQ(unit.mUnitData->mDef.mMoveAI->mDef.mSuccessDistance, 40.0f);
    {
        test::AssertRecorder asserts;
        unit.SetUnitProperty("NoSuchKey", Value(1.0f), ValueChangeType::Absolute);
        // An unknown key fails in the unit's table and in both move-AI records, hence three
        // reports.
        EXPECT_EQ(asserts.Count(), 3u) << "once per table";
        EXPECT_TRUE(asserts.Saw("Property does not exist: NoSuchKey"));
    }
}

TEST_F(UnitTest, HotLoadCopiesTheReloadedRecordOnlyForItsOwnFile)
{
    UnitData& record = *GameDataManager::GetUnitData(HashGuid("Walker"));
    // The organization names the file a record came from. The path given to HotLoad has the Game
    // folder in front of it, and only the matching path triggers a copy.
    record.mOrganization = HashGuid("Units\\Walkers.sjson");
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    record.mDef.mSpeed = 50.0f;
    unit.HotLoad("Game\\Units\\Other.sjson");
    EXPECT_EQ(unit.mUnitData->mDef.mSpeed, 200.0f);
    UnitData* const copy = unit.mUnitData.get();
    unit.HotLoad("Game\\Units\\Walkers.sjson");
    EXPECT_EQ(unit.mUnitData->mDef.mSpeed, 50.0f);
    // The contents are overwritten in place. Pointers into the copy, such as the one GetData
    // returns, therefore stay valid across a reload.
    EXPECT_EQ(unit.mUnitData.get(), copy) << "the copy keeps its identity";
    EXPECT_EQ(unit.GetData(), copy->GetThingData());

    // The map entry goes first, so the registry never holds a pointer to a deleted record. The
    // speed of 9 then acts as a marker that any copying would overwrite.
    GameDataManager::sUnitDataMap.erase(record.mName);
    VEL_DELETE(&record);
    unit.mUnitData->mDef.mSpeed = 9.0f;
    unit.HotLoad("Game\\Units\\Walkers.sjson");
    EXPECT_EQ(unit.mUnitData->mDef.mSpeed, 9.0f) << "a record that is gone changes nothing";
}

TEST_F(UnitTest, DestroyQueuesTheUnitForRemovalAndMarksItDead)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    // Removal is deferred: the unit is marked dead and queued at once but still exists, so it can
    // be inspected right after the call.
    unit.QueueRemoval();
    EXPECT_TRUE(unit.mDead);
    EXPECT_EQ(UNITS_TO_REMOVE.count(&unit), 1u);
}

TEST_F(UnitTest, DefaultsResetTheUnitsRuntimeState)
{
    Player* first = PlayerManager::Instance().AddPlayer(0);
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    // Each field first gets a value different from its default; without that, a reset that skipped
    // a field would go unnoticed.
    unit.mAllegiance = first;
    unit.mDamageOutputModifier = 3.0f;
    unit.mInputEnabled = false;
    unit.mIsMoving = true;
    unit.mGoalAngle = 1.0f;
    unit.mContacts.insert(5u);
    unit.mMoveOrderPending = true;
    unit.Defaults();
    EXPECT_EQ(unit.mAllegiance, nullptr);
    EXPECT_EQ(unit.GetDamageOutputMultiplier(), 1.0f);
    EXPECT_TRUE(unit.IsInputEnabled());
    EXPECT_FALSE(unit.mIsMoving);
    // The goal angle goes back to zero, not to the unit's current facing.
    EXPECT_EQ(unit.mGoalAngle, 0.0f);
    EXPECT_TRUE(unit.mContacts.empty());
    EXPECT_FALSE(unit.mMoveOrderPending);
    PlayerManager::Instance().ShutDown();
}

TEST_F(UnitTest, ALandingKeepsTheDataShareOfTheVelocity)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    unit.mUnitData->mDef.mTouchdownVelocityRetention = 0.25f;
    SetVelocity(unit, Vector2(400, 0));
    unit.OnTouchdown(0.0f, -50.0f);
    // A quarter of the velocity is kept on landing: 400 * 0.25 = 100.
    EXPECT_EQ(unit.mPhysics->mVelocity, Vector2(100, 0));
}

TEST_F(UnitTest, DisablingInputStopsTheTurn)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(100, 100));
    unit.SetTargetAngle(2.0f);
    unit.DisableInput();
    EXPECT_FALSE(unit.IsInputEnabled());
    // Disabling input pulls the goal back to the current facing. If the goal stayed at 2.0, the
    // unit would go on turning with no input allowed.
    EXPECT_EQ(unit.mGoalAngle, unit.GetAngle());
    unit.EnableInput();
    EXPECT_TRUE(unit.IsInputEnabled());
}

TEST_F(UnitTest, TheDestructorLeavesTheGridAndTheAutoLockList)
{
    // The test owns this unit itself, so it can pick the moment of destruction. It therefore has
    // to do the setup in order: Init, then registration, then a grid update before the entry can
    // be found.
    auto unit = std::make_unique<Unit>();
    unit->Init(mEntities.CreateEntity(), GameDataManager::GetUnitData(HashGuid("Walker")), nullptr, Vector2(100, 100));
    unit->RegisterInWorld();
    GridManager::Update();
    const uint32_t id = static_cast<uint32_t>(unit->mId);
    ASSERT_NE(GridManager::FindEntry(id, GridIdKind::Unit), nullptr);
    // Kept only for comparison with the list entries after the delete and never dereferenced. It
    // is taken as a Thing pointer while the unit is still alive.
    Thing* const address = unit.get();
    unit.reset();
    EXPECT_EQ(GridManager::FindEntry(id, GridIdKind::Unit), nullptr);
    EXPECT_EQ(std::count(ThingEntityMap::sAutoLockables.begin(), ThingEntityMap::sAutoLockables.end(), address), 0);
}

}  // namespace
}  // namespace vel
