/*
 * Runs the script actions that change properties and checks the C++ fields they are meant to
 * reach, along with the ones they must leave alone. A test writes the arguments as script text,
 * turns them into ScriptActionArgs with Call, runs the setter and then looks at the thing, weapon
 * or projectile directly. By default a change goes to the target's own copy of its data, so
 * several tests also read the shared record to see that it stayed the same. With DataValue = false
 * the change goes to a runtime field instead. Bad input is expected to be reported, which an
 * AssertRecorder created before the call picks up.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptPropertyFixture.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

class ScriptActionPropertySettersTest : public test::ScriptPropertyFixture
{
protected:
    // Returns a reference to the weapon the turret carries, so a write through it changes what the
    // next action sees.
    Weapon& Pistol() { return WeaponOf(*mTurret, "Pistol"); }
    WeaponData::Def& PistolDef() { return Pistol().GetWeaponData().mDef; }

    // The turret's pistol gets the change of "NumProjectiles" (an integer), "Cooldown" (a float)
    // or "FireOnRelease" (a bool).
    void SetPistol(const std::string& keys)
    {
        // The keys are pasted inside the braces, so they must be a comma-separated list without
        // braces of their own. Unless they say DataValue = false, the weapon's data is changed.
        ScriptActionArgs args = Call("{ DestinationId = TURRET, WeaponName = 'Pistol', " + keys + " }");
        ScriptAction::SetWeaponProperty(args);
    }

    static float DodgeChance(Unit& unit)
    {
        // Reads the runtime property and not the data. It dereferences mLife, so the unit needs a
        // life component.
        return ReflectionHelper::GetValue(unit.mLife->GetLifeProperty("DodgeChance")).ToFloat();
    }
};

// One change and what both fields must hold afterwards. The field that was not named is checked
// too, so a change that lands in the wrong place shows up.
struct ChangeCase
{
    const char* mKeys;
    int32_t mNumProjectiles;
    float mCooldown;
};

TEST_F(ScriptActionPropertySettersTest, ChangeKindsCombineWithTheCurrentValueByItsType)
{
    // The fields start at 7 and 0.5. Adding 2.9 gives 7 + 2 = 9, where rounding the addend would
    // give 10. Upper and lower case in the kind make no difference, and with no kind at all the
    // value simply replaces the old one.
    const ChangeCase cases[] = {
        // 7 x 1.5 = 10.5 rounds away from zero; an integer addend is truncated first.
        {"Property = 'NumProjectiles', ValueChangeType = 'Multiply', Value = 1.5", 11, 0.5f},
        {"Property = 'NumProjectiles', ValueChangeType = 'Add', Value = 2.9", 9, 0.5f},
        {"Property = 'NumProjectiles', ValueChangeType = 'multiply', Value = 2", 14, 0.5f},
        {"Property = 'NumProjectiles', Value = 3", 3, 0.5f},
        // Without a value a product is 0 and a sum keeps its value.
        {"Property = 'Cooldown', ValueChangeType = 'Multiply'", 7, 0.0f},
        {"Property = 'Cooldown', ValueChangeType = 'ADD'", 7, 0.5f},
    };
    for (const ChangeCase& change : cases)
    {
        SCOPED_TRACE(change.mKeys);
        // Both fields are put back for each row. Otherwise a row would start from the result of
        // the one before it.
        PistolDef().mNumProjectiles = 7;
        PistolDef().mCooldown = 0.5f;
        SetPistol(change.mKeys);
        EXPECT_EQ(PistolDef().mNumProjectiles, change.mNumProjectiles);
        EXPECT_FLOAT_EQ(PistolDef().mCooldown, change.mCooldown);
    }
    // Other types are set, whatever the kind.
    PistolDef().mFireOnRelease = false;
    SetPistol("Property = 'FireOnRelease', ValueChangeType = 'Add', Value = true");
    EXPECT_TRUE(PistolDef().mFireOnRelease);
    // The shared record keeps its value: the weapon changed its own copy.
    EXPECT_EQ(GameDataManager::GetWeaponData(HashGuid("Pistol"))->mDef.mNumProjectiles, 1);

    test::AssertRecorder asserts;
    // An unknown kind is reported and then treated as a plain set: the field held 7, and the
    // result is 4, not 11 or 28.
    SetPistol("Property = 'NumProjectiles', ValueChangeType = 'Double', Value = 4");
    EXPECT_TRUE(asserts.Saw("Unknown ValueChangeType enum value: Double"));
    EXPECT_EQ(PistolDef().mNumProjectiles, 4);
}

TEST_F(ScriptActionPropertySettersTest, AWeaponPropertyWithoutAWeaponNameIsReportedAndChangesNothing)
{
    // Differs from both the shared record's 1 and the 2 in the call, so an unwanted write can't go
    // unnoticed.
    PistolDef().mNumProjectiles = 7;
    test::AssertRecorder asserts;
    ScriptActionArgs args = Call("{ DestinationId = TURRET, Property = 'NumProjectiles', Value = 2 }");
    ScriptAction::SetWeaponProperty(args);
    EXPECT_TRUE(asserts.Saw("SetWeaponProperty has no WeaponName"));
    EXPECT_EQ(PistolDef().mNumProjectiles, 7);
}

TEST_F(ScriptActionPropertySettersTest, RuntimeWeaponFieldsAreReachedWithoutTheDataValue)
{
    // mVolley belongs to the weapon itself and not to its data, hence DataValue = false.
    SetPistol("Property = 'Volley', Value = 3, DataValue = false");
    EXPECT_EQ(Pistol().mVolley, 3);
    test::AssertRecorder asserts;
    SetPistol("Property = 'NoSuchField', Value = 3, DataValue = false");
    EXPECT_TRUE(asserts.Saw("Property does not exist: NoSuchField"));
}

TEST_F(ScriptActionPropertySettersTest, TheRawDestinationRoadEndsAtTheFirstEntryThatIsNoNumber)
{
    Unit& walker = SpawnUnitNamed("Walker", Vector2(2500.0f, 1000.0f));
    NameId("WALKER", walker.mId);
    ASSERT_NE(mTurret->mLife, nullptr);
    // The list is followed in order up to 'x'. The turret before it is changed, while the walker
    // after it keeps 0 although its id is valid.
    ScriptActionArgs args = Call("{ DestinationIds = { TURRET, 'x', WALKER }, Property = 'DodgeChance', Value = 0.25, "
                                 "DataValue = false }");
    ScriptAction::SetLifeProperty(args);
    EXPECT_FLOAT_EQ(DodgeChance(*mTurret), 0.25f);
    EXPECT_FLOAT_EQ(DodgeChance(walker), 0.0f);

    // A numeric text reads as the id; a name lookup is reported and ignored.
    test::AssertRecorder asserts;
    // Two targets are named on purpose. DestinationId decides, so the walker gets 0.5 and the
    // turret still has the 0.25 from the first call.
    args = Call("{ DestinationId = 'WALKER', Id = TURRET, Property = 'DodgeChance', Value = 0.5, "
                "DataValue = false }");
    ScriptAction::SetLifeProperty(args);
    EXPECT_TRUE(asserts.Saw("Unsupported SetLifeProperty lookup"));
    EXPECT_FLOAT_EQ(DodgeChance(walker), 0.5f);
    EXPECT_FLOAT_EQ(DodgeChance(*mTurret), 0.25f);
}

TEST_F(ScriptActionPropertySettersTest, UnitPropertiesChangeTheUnitsOwnDataCopy)
{
    // The turret starts at speed 0, so adding 50 gives 50 in its own copy while the shared record
    // stays at 0.
    ScriptActionArgs args = Call("{ DestinationIds = { TURRET }, Property = 'Speed', Value = 50, "
                                 "ValueChangeType = 'Add' }");
    ScriptAction::SetUnitProperty(args);
    EXPECT_FLOAT_EQ(mTurret->GetUnitDataValue("Speed").ToFloat(), 50.0f);
    EXPECT_FLOAT_EQ(GameDataManager::GetUnitData(HashGuid("Turret"))->mDef.mSpeed, 0.0f);
}

TEST_F(ScriptActionPropertySettersTest, SingleKindSettersSkipThingsOfOtherKinds)
{
    AddObstacleData("Wall", true, true);
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(3000.0f, 500.0f)));
    NameId("WALL", wall.mId);
    // The turret stands first but is no obstacle. It is passed over and does not end the list, so
    // the wall behind it is still changed.
    ScriptActionArgs args = Call("{ DestinationIds = { TURRET, WALL }, Property = 'CollisionBounce', Value = 0.5 }");
    ScriptAction::SetObstacleProperty(args);
    EXPECT_FLOAT_EQ(wall.mData.mDef.mCollisionBounce, 0.5f);

    // An interaction is made for a thing that has none.
    args = Call("{ DestinationIds = { TURRET, 999999 }, Property = 'HighlightOnAnimation', Value = 'WalkerStart' }");
    ScriptAction::SetInteractProperty(args);
    // The next line dereferences the interaction, which exists only if the setter made one.
    ASSERT_NE(mTurret->mInteract, nullptr);
    EXPECT_EQ(mTurret->mInteract->mData->mHighlightOnAnimation, HashGuid("WalkerStart"));

    // Placed in the weapon's own data, where the setter has to find it by name. Its duration of 3
    // times 2 gives 6.
    Pistol().GetWeaponData().mDef.mEffects.push_back(EffectRecord("Burn", EffectType::DAMAGE_OVER_TIME, 3.0f));
    args = Call("{ DestinationId = TURRET, WeaponName = 'Pistol', EffectName = 'Burn', Property = 'Duration', "
                "Value = 2, ValueChangeType = 'Multiply' }");
    ScriptAction::SetEffectProperty(args);
    EXPECT_FLOAT_EQ(Pistol().GetWeaponData().FindEffect(HashGuid("Burn"))->mDef.mDuration, 6.0f);
}

TEST_F(ScriptActionPropertySettersTest, AllNonPlayerProjectilesSkipsPlayerAndOwnerlessProjectilesWhateverItsValue)
{
    // One projectile for each kind of owner: a unit that is no player, a player, and nobody.
    Projectile* turrets = FireSpark(mTurret);
    Projectile* players = FireSpark(mPlayer);
    Projectile* ownerless = FireSpark(nullptr);
    ASSERT_TRUE(turrets != nullptr && players != nullptr && ownerless != nullptr);
    // The projectiles are made active before the action walks them.
    ActivateProjectiles();
    // AllNonPlayerProjectiles is false here and still filters, so its presence is what counts.
    ScriptActionArgs args = Call("{ AllProjectiles = true, AllNonPlayerProjectiles = false, DataValue = false, "
                                 "Property = 'ZLocation', Value = 25 }");
    ScriptAction::SetThingProperty(args);
    EXPECT_FLOAT_EQ(turrets->mZLocation, 25.0f);
    EXPECT_NE(players->mZLocation, 25.0f);
    EXPECT_NE(ownerless->mZLocation, 25.0f);

    // Without that key all three are reached. The new height differs from 25, so the turret's
    // projectile has to be written again to pass.
    args = Call("{ AllProjectiles = true, DataValue = false, Property = 'ZLocation', Value = 30 }");
    ScriptAction::SetThingProperty(args);
    for (const Projectile* projectile : {turrets, players, ownerless})
        EXPECT_FLOAT_EQ(projectile->mZLocation, 30.0f);
}

TEST_F(ScriptActionPropertySettersTest, ALiveProjectilesRangeChangesItsDataAndWhatItHasLeftToFly)
{
    Projectile* spark = FireSpark(mTurret);
    ASSERT_NE(spark, nullptr);
    // Taken before the change, because the range of a projectile in flight is kept apart from the
    // range in its data.
    const float flying = spark->mRange;
    NameId("SPARK", spark->mId);
    ScriptActionArgs args = Call("{ ProjectileId = SPARK, Property = 'Range', ValueChangeType = 'Multiply', Value = 2 }");
    ScriptAction::SetProjectileProperty(args);
    EXPECT_FLOAT_EQ(spark->mProjectileData.mDef.mRange, 600.0f);
    EXPECT_FLOAT_EQ(spark->mRange, flying * 2.0f);
    // The squared range is stored separately, so it has to be brought up to date whenever the
    // range changes.
    EXPECT_FLOAT_EQ(spark->mRangeSqrd, spark->mRange * spark->mRange);
    EXPECT_FLOAT_EQ(GameDataManager::GetProjectileData(HashGuid("Spark"))->mDef.mRange, 300.0f);
}

TEST_F(ScriptActionPropertySettersTest, AProjectileIdOfNoLiveProjectileEndsTheActionEvenWithAWeapon)
{
    ProjectileData* bullet = Pistol().GetProjectileData();
    ASSERT_NE(bullet, nullptr);
    // An id that matches no projectile stops the action. It does not fall back to the weapon, so
    // the bullet keeps its 400.
    ScriptActionArgs args = Call("{ ProjectileId = 999999, DestinationId = TURRET, WeaponName = 'Pistol', "
                                 "Property = 'Range', Value = 5 }");
    ScriptAction::SetProjectileProperty(args);
    EXPECT_FLOAT_EQ(bullet->mDef.mRange, 400.0f);

    // The same change without ProjectileId does reach the weapon's projectile data, which shows
    // that the id alone stopped the first call.
    args = Call("{ DestinationId = TURRET, WeaponName = 'Pistol', Property = 'Range', Value = 5 }");
    ScriptAction::SetProjectileProperty(args);
    EXPECT_FLOAT_EQ(bullet->mDef.mRange, 5.0f);
}

TEST_F(ScriptActionPropertySettersTest, AnimFreezeStopsAndRestartsTheAnimationsClock)
{
    ASSERT_NE(mPlayer->mAnimation, nullptr);
    // The freeze is kept in two places, the flag on the thing and a TimeFreeze component on the
    // animation's entity, and both are checked.
    const Entity animation = mPlayer->mAnimation->mEntity;
    ASSERT_TRUE(EntityManager::IsAlive(animation));
    EntityManager& entities = *EntityManager::ForEntity(animation);
    ScriptActionArgs args = Call("{ DestinationId = HERO, Property = 'AnimFreeze', Value = true, DataValue = false }");
    ScriptAction::SetThingProperty(args);
    EXPECT_TRUE(mPlayer->mAnimFreeze);
    EXPECT_TRUE(entities.HasComponent(animation, ComponentManager::TimeFreeze));
    // Setting the flag back to false has to remove the component as well.
    args = Call("{ DestinationId = HERO, Property = 'AnimFreeze', Value = false, DataValue = false }");
    ScriptAction::SetThingProperty(args);
    EXPECT_FALSE(entities.HasComponent(animation, ComponentManager::TimeFreeze));
}

TEST_F(ScriptActionPropertySettersTest, ComponentActionsWithoutANameReportAndChangeNothing)
{
    for (ScriptActionType action : {ScriptActionType::DisableComponent, ScriptActionType::EnableComponent})
    {
        const std::string name = ScriptAction::GetName(action);
        SCOPED_TRACE(name);
        // A new recorder for each action, so that a report from the first can't satisfy the check
        // for the second.
        test::AssertRecorder asserts;
        ScriptActionArgs args = Call("{ DestinationId = TURRET }");
        ScriptAction::RunNoResult(action, args);
        // The report begins with the action's own name, so the two actions are told apart by it.
        EXPECT_TRUE(asserts.Saw(name + " has no component name"));
    }
}

TEST_F(ScriptActionPropertySettersTest, SwitchActiveUnitTakesTheFirstPlayerUnitOfTheIds)
{
    PlayerUnit& second = SpawnPlayer(Vector2(1200.0f, 1000.0f));
    NameId("SECOND", second.mId);
    Player* player = PlayerManager::Instance().GetPlayer(0);
    // The turret is skipped because it is no player unit. SECOND comes before HERO, so the order
    // of the list decides.
    ScriptActionArgs args = Call("{ Ids = { TURRET, SECOND, HERO } }");
    ScriptAction::SwitchActiveUnit(args);
    EXPECT_EQ(player->mActiveUnit, &second);

    // With no player unit in the list, the active unit stays as it was.
    args = Call("{ Ids = { TURRET } }");
    ScriptAction::SwitchActiveUnit(args);
    EXPECT_EQ(player->mActiveUnit, &second);
}

}  // namespace
}  // namespace vel
