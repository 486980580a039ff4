/*
 * Calls script actions directly with arguments built from Lua table text and reads the result off
 * the game objects. Firing from a unit is judged by the request left pending on the weapon,
 * blocking spawns by a flag on each projectile, and updating the attack target by the player's aim
 * point. The fixture's Call swaps placeholder words for live ids and lets Lua evaluate the table.
 * Requests stay pending between calls, so a test that fires twice clears the first one before it
 * looks at the second.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vel
{
namespace
{

// A turret carrying a pistol, a charger and a bow, a target beside it and the player's hero.
class ScriptActionWeaponFireFromUnitTest : public test::PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        test::PlayerUnitFixture::SetUp();
        // Needs the world from the base set-up above. The world's units are only pointed at here,
        // not owned.
        mUnit = &ArmedUnit({"Pistol", "Charger", "Bow"});
        mTarget = &SpawnUnitNamed("Walker", Vector2(800.0f, 500.0f));
    }

    // Arguments of a Lua table expression in which UNIT, TARGET and PLAYER stand for those ids.
    ScriptActionArgs Call(std::string expression)
    {
        // The ids are read at each call, so the units must have been spawned before Call is used.
        const std::map<std::string, int32_t> ids = {
            {"UNIT", mUnit->mId}, {"TARGET", mTarget->mId}, {"PLAYER", mPlayer->mId}};
        for (const auto& [word, id] : ids)
        {
            // The search starts over after each replacement and still ends, because the digits put
            // in cannot contain the word. With unit id 12, "{ Id = UNIT }" becomes "{ Id = 12 }".
            // Words inside quotes are replaced too, so no name in a table may contain one of the
            // three.
            for (size_t at = expression.find(word); at != std::string::npos; at = expression.find(word))
                expression.replace(at, word.size(), std::to_string(id));
        }
        // Running "return {...}" leaves the table on top of the Lua stack, where the LuaTable
        // below picks it up.
        EXPECT_EQ(luaL_dostring(mLua, ("return " + expression).c_str()), 0) << expression;
        return ScriptActionArgs(LuaTable(mLua));
    }

    // The weapon may be null, which gives a projectile that belongs to no weapon. The projectile
    // data must already be registered under this name.
    Projectile& FireProjectile(const char* name, Weapon* weapon)
    {
        Projectile* projectile =
            ProjectileManager::CreateProjectile(*GameDataManager::GetProjectileData(HashGuid(name)));
        EXPECT_NE(projectile, nullptr);
        FireRequest request;
        request.OwnerId = mUnit->mId;
        EXPECT_TRUE(
            ProjectileManager::FireProjectile(projectile, weapon, Vector2(600.0f, 600.0f), request, 0, 0, nullptr));
        return *projectile;
    }

    Unit* mUnit = nullptr;
    Unit* mTarget = nullptr;
};

TEST_F(ScriptActionWeaponFireFromUnitTest, FiresTheNamedWeaponAtTheDestinationFromItsLocationWhenAsked)
{
    // Without a destination the request carries neither a target nor an origin of its own.
    ScriptActionArgs plain = Call("{ Id = UNIT, Weapon = 'Pistol' }");
    ScriptAction::FireWeaponFromUnit(plain);
    Weapon& pistol = WeaponOf(*mUnit, "Pistol");
    ASSERT_TRUE(pistol.mPendingRequest.has_value());
    EXPECT_EQ(pistol.mPendingRequest->Target.Get(), nullptr);
    EXPECT_EQ(pistol.mPendingRequest->Origin, Vector2());

    // The first request is still pending; unless it is dropped, the checks below could be reading
    // the old one.
    pistol.mPendingRequest.reset();
    ScriptActionArgs fromTarget = Call("{ Id = UNIT, Weapon = 'Pistol', DestinationId = TARGET, FireFromTarget = true, "
                                       "Angle = 1.5 }");
    ScriptAction::FireWeaponFromUnit(fromTarget);
    ASSERT_TRUE(pistol.mPendingRequest.has_value());
    EXPECT_EQ(pistol.mPendingRequest->Target.Get(), mTarget);
    // FireFromTarget moves the origin of the shot to the target. The target travels as a thing, so
    // the separate target location stays at zero.
    EXPECT_EQ(pistol.mPendingRequest->Origin, mTarget->GetLocation());
    EXPECT_EQ(pistol.mPendingRequest->TargetLocation, Vector2());
    EXPECT_FLOAT_EQ(pistol.mPendingRequest->Angle, 1.5f);
}

struct FireCase
{
    const char* mTable;
    const char* mReport;
    bool mFires;  // the Bow holds a request afterwards
};

TEST_F(ScriptActionWeaponFireFromUnitTest, AMissingWeaponIsEquippedOnDemandOrReportedAndOtherLookupsAreUnsupported)
{
    // The fixture armed the unit with a bow, so it is taken away to create the missing weapon.
    mUnit->mWeapons.RemoveWeaponByName("Bow", false);
    // The order matters, since the second row leaves the bow equipped again. That row also shows
    // that an unsupported lookup by names is reported but does not stop the shot at the unit given
    // by Id.
    const FireCase cases[] = {
        {"{ Id = UNIT, Weapon = 'Bow' }", "trying to fire weapon that isn't equipped: Bow", false},
        {"{ Id = UNIT, Names = { 'Things' }, Weapon = 'Bow', AutoEquip = true }",
         "Unsupported FireWeaponFromUnit lookup", true},
    };
    for (const FireCase& fire : cases)
    {
        SCOPED_TRACE(fire.mTable);
        test::AssertRecorder asserts;
        ScriptActionArgs args = Call(fire.mTable);
        ScriptAction::FireWeaponFromUnit(args);
        EXPECT_EQ(asserts.Count(), 1u);
        EXPECT_TRUE(asserts.Saw(fire.mReport));
        const Weapon* bow = mUnit->mWeapons.GetWeapon(HashGuid("Bow"));
        // A bow that is not equipped counts as not firing, and the null test keeps the request
        // from being read in that case.
        EXPECT_EQ(bow != nullptr && bow->mPendingRequest.has_value(), fire.mFires);
    }
}

TEST_F(ScriptActionWeaponFireFromUnitTest, ClearingRequestsSparesWeaponsWithoutAControlAndAReloadLetsAnEmptyClipFire)
{
    Weapon& pistol = WeaponOf(*mUnit, "Pistol");
    Weapon& charger = WeaponOf(*mUnit, "Charger");
    Weapon& bow = WeaponOf(*mUnit, "Bow");
    ASSERT_TRUE(Request(charger));
    ASSERT_TRUE(Request(bow));
    // Imitates a charge that was also held in the previous update, so that clearing has two
    // requests to remove and not just one.
    charger.mPreviousRequest = charger.mPendingRequest;
    // An empty clip makes the first call fail, which proves that the later success comes from
    // ReloadInstantly.
    pistol.mClipShotsRemaining = 0;

    ScriptActionArgs empty = Call("{ Id = UNIT, Weapon = 'Pistol' }");
    ScriptAction::FireWeaponFromUnit(empty);
    EXPECT_FALSE(pistol.mPendingRequest.has_value()) << "an empty clip refuses the request";

    // One call does three things: it clears the charger's requests, refills the pistol and fires
    // it. The clearing must not swallow the new request.
    ScriptActionArgs args =
        Call("{ Id = UNIT, Weapon = 'Pistol', ClearAllFireRequests = true, ReloadInstantly = true }");
    ScriptAction::FireWeaponFromUnit(args);
    EXPECT_FALSE(charger.mPendingRequest.has_value());
    EXPECT_FALSE(charger.mPreviousRequest.has_value()) << "no release is left behind";
    EXPECT_TRUE(bow.mPendingRequest.has_value()) << "the bow has no control";
    EXPECT_TRUE(pistol.mPendingRequest.has_value());
    // Refilled from 0 to 3. The request is pending and has not yet cost a shot.
    EXPECT_EQ(pistol.mClipShotsRemaining, 3);
}

TEST_F(ScriptActionWeaponFireFromUnitTest, APlayerAimingWithTheMousePrefersTheThingUnderTheCursor)
{
    Arm("Pistol");
    Unit& hovered = SpawnUnitNamed("Walker", Vector2(1200.0f, 1000.0f));
    // Set directly in place of a real cursor hovering over the unit.
    mPlayer->mInput.mInputFocus = ThingHandle(&hovered);
    // Both halves use the same table, so the choice between the hovered unit and the DestinationId
    // rests on mUsingMouse alone.
    const char* table = "{ Id = PLAYER, Weapon = 'Pistol', PreferMouseOver = true, DestinationId = TARGET }";
    Weapon& pistol = WeaponOf(*mPlayer, "Pistol");

    mPlayer->mInput.mUsingMouse = false;
    ScriptActionArgs stick = Call(table);
    ScriptAction::FireWeaponFromUnit(stick);
    ASSERT_TRUE(pistol.mPendingRequest.has_value());
    EXPECT_EQ(pistol.mPendingRequest->Target.Get(), mTarget);

    pistol.mPendingRequest.reset();
    mPlayer->mInput.mUsingMouse = true;
    ScriptActionArgs mouse = Call(table);
    ScriptAction::FireWeaponFromUnit(mouse);
    ASSERT_TRUE(pistol.mPendingRequest.has_value());
    EXPECT_EQ(pistol.mPendingRequest->Target.Get(), &hovered);
}

TEST_F(ScriptActionWeaponFireFromUnitTest, BlockProjectileSpawnsSparesTheExcludedName)
{
    // Registered under its name before the first shot, because FireProjectile looks the data up by
    // that name. The map keeps the raw pointer.
    ProjectileData* spark = VEL_NEW(ProjectileData);
    spark->mName = HashGuid("Spark");
    GameDataManager::sProjectileDataMap[spark->mName] = spark;
    Projectile& bullet = FireProjectile("Bullet", &WeaponOf(*mUnit, "Pistol"));
    Projectile& loose = FireProjectile("Spark", nullptr);
    // Both projectiles go through one update of their manager before the action looks for them.
    mWorld->mThingManagers[1]->Update(kStep);

    // Each pair gives the expected flags for the bullet and the spark. An exclusion beats a name
    // in the list, a weapon name leaves out the spark fired without a weapon, and an exclusion on
    // its own blocks the rest.
    const std::pair<const char*, std::pair<bool, bool>> cases[] = {
        {"{ Names = { 'Bullet', 'Spark' }, ExcludeProjectileName = 'Spark' }", {true, false}},
        {"{ WeaponName = 'Pistol' }", {true, false}},
        {"{ ExcludeProjectileName = 'Bullet' }", {false, true}},
        {"{ Name = 'Nothing' }", {false, false}},
    };
    for (const auto& [table, blocked] : cases)
    {
        SCOPED_TRACE(table);
        // Both flags are put back for each row, or a projectile blocked by one row would still
        // look blocked in the next.
        bullet.mBlockSpawns = false;
        loose.mBlockSpawns = false;
        ScriptActionArgs args = Call(table);
        ScriptAction::BlockProjectileSpawns(args);
        EXPECT_EQ(bullet.mBlockSpawns, blocked.first);
        EXPECT_EQ(loose.mBlockSpawns, blocked.second);
    }
}

TEST_F(ScriptActionWeaponFireFromUnitTest, UpdateAttackTargetAimsAtTheRequestThenTheLockThenAhead)
{
    Weapon& pistol = Arm("Pistol");
    // With nothing to aim at, the aim point is expected this far ahead of the player.
    pistol.GetWeaponData().mDef.mManualAimingInitialOffset = 100.0f;
    Unit& locked = SpawnUnitNamed("Walker", Vector2(1300.0f, 1300.0f));
    mPlayer->mInput.mUsingMouse = false;
    auto update = [&](const char* table) {
        // A marker planted before each call: getting (1, 1) back means that the action left the
        // aim point alone.
        mPlayer->mInput.mAimPoint = TargetPoint(Vector2(1.0f, 1.0f), 7);
        ScriptActionArgs args = Call(table);
        ScriptAction::UpdateAttackTarget(args);
        return mPlayer->mInput.mAimPoint;
    };
    const char* table = "{ Id = PLAYER, WeaponName = 'Pistol' }";

    const TargetPoint ahead = update(table);
    EXPECT_EQ(ahead.mLocation, OffsetByAngle(mPlayer->GetLocation(), mPlayer->GetAngle(), 100.0f));
    EXPECT_EQ(ahead.mThingId, 0);

    // The lock stays set from here on, so the next step shows that a pending request outranks it.
    pistol.mOverrideFireRequestTarget = locked.mId;
    EXPECT_EQ(update(table).mLocation, locked.GetLocation());

    ASSERT_TRUE(pistol.RequestFire(0.0f, Vector2(), mTarget, true, Vector2()));
    EXPECT_EQ(update(table).mLocation, mTarget->GetLocation());

    EXPECT_EQ(update("{ Id = PLAYER, WeaponName = 'Bow' }").mLocation, Vector2(1.0f, 1.0f)) << "no such weapon";
    // The request and the lock are both still there, so it is the mouse alone that keeps the aim
    // point unchanged.
    mPlayer->mInput.mUsingMouse = true;
    EXPECT_EQ(update(table).mLocation, Vector2(1.0f, 1.0f)) << "the mouse aims for itself";
}

}  // namespace
}  // namespace vel
