/*
 * Checks what a weapon offers to scripts: methods run by name, properties read and set by name,
 * the search for nearby danger, and the recall and arming of shots. SetUp adds the "Loner", which
 * stands as the threatened unit in the danger tests. Shoot fires a pistol and hands back the live
 * projectile, whose own data the tests then edit to place and shape a threat. FindNearbyDanger
 * answers with the id of the unit behind the threat, or 0 when there is none.
 */
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Support/AssertRecorder.h"

#include <vector>

namespace vel
{
namespace
{

class WeaponScriptTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        WeaponFixture::SetUp();
        // A unit on no side, so that anyone's projectiles threaten it.
        UnitData& loner = AddUnitData("Loner");
        loner.mDef.mSpeed = 0.0f;
        loner.mDef.mNoAllegiance = true;
        loner.GetThingData()->mDef.mGrip = kUnitGrip;
    }

    // Fires the pistol once straight along +x and merges the shot into the active projectiles.
    Projectile& Shoot(Weapon& pistol)
    {
        FireRequest request;
        request.OwnerId = pistol.mOwnerId;
        pistol.Fire(request);
        // A fired shot is pending until its manager updates, and the lookup below is for active
        // ones. The helper expects this to be the weapon's only shot, so it is called once per
        // weapon.
        mWorld->mThingManagers[1]->Update(kStep);
        ProjectileManager::ProjectileSet shots;
        ProjectileManager::GetProjectilesFromWeapon(&pistol, shots);
        // An ASSERT cannot be used here, as it returns without a value and this function returns a
        // reference.
        EXPECT_EQ(shots.size(), 1u);
        return **shots.begin();
    }
};

TEST_F(WeaponScriptTest, MethodsRunByNameAndBadCallsChangeNothing)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    // A method without a result answers with a value of type None.
    EXPECT_EQ(pistol.RunScriptMethod("forceCooldown", {Value(0.5f)}).GetType(), TypeId::None);
    EXPECT_FLOAT_EQ(pistol.mCooldownTimeRemaining, 0.5f);
    EXPECT_FLOAT_EQ(pistol.RunScriptMethod("CalcVelocityMultiplier", {Value(0.5f)}).ToFloat(), 1.0f);
    pistol.RunScriptMethod("SetAimlineAlpha", {Value(0.25f)});
    EXPECT_FLOAT_EQ(pistol.mAimLineAlpha, 0.25f);

    test::AssertRecorder asserts;
    pistol.RunScriptMethod("fire", {});
    EXPECT_TRUE(asserts.Saw("Method Name Not Found: fire"));
    // The method exists but lacks its argument: the call asserts and returns before it changes the
    // window. The recorder keeps the assert for "fire" too, so this one is the second record.
    pistol.RunScriptMethod("setPerfectChargeWindow", {});
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[1].mExpression, "params.size() >= 1");
    EXPECT_FLOAT_EQ(pistol.mPerfectChargeWindowTimeRemaining, 0.0f);
    EXPECT_FLOAT_EQ(pistol.mCooldownTimeRemaining, 0.5f);
}

TEST_F(WeaponScriptTest, PropertiesAnswerByExactNameAndBookkeepingIsReadOnly)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    pistol.mVolley = 7;
    EXPECT_EQ(ReflectionHelper::GetValue(pistol.GetFieldByName("Volley")).ToInt32(), 7);
    EXPECT_EQ(pistol.GetFieldByName("volley").mType, TypeId::None) << "letter case counts";
    EXPECT_EQ(pistol.GetFieldByName("CachedOwnerName").mType, TypeId::StringId);
    // The two changes build on each other: 0.5 set, then doubled to 1.0.
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&pistol, "Scatter", Value(0.5f), ValueChangeType::Absolute, true));
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&pistol, "Scatter", Value(2.0f), ValueChangeType::Multiply, true));
    EXPECT_FLOAT_EQ(pistol.mScatter, 1.0f);
    // These names can be read but refuse a write. The checks after the loop read the members
    // themselves, to show that a refused write left no trace.
    for (const char* name : {"IsDisposed", "OwnerId", "ValidProjectileData", "ValidSpawnedProjectileData"})
        EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&pistol, name, Value(true), ValueChangeType::Absolute, true))
            << name;
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&pistol, "CachedOwnerName", Value(HashGuid("Other")),
                                                     ValueChangeType::Absolute, true));
    EXPECT_FALSE(pistol.IsDisposed());
    EXPECT_EQ(pistol.mOwnerId, unit.mId);
    EXPECT_TRUE(pistol.mValidProjectileData);
    EXPECT_EQ(pistol.mCachedOwnerName, HashGuid("Turret"));
}

TEST_F(WeaponScriptTest, AProjectileWithinItsDangerDistanceIsADangerNamedByItsOwner)
{
    Unit& shooter = ArmedUnit({"Pistol"});
    Unit& loner = SpawnUnitNamed("Loner", Vector2(900.0f, 500.0f));
    // The search is a method of a weapon and looks around that weapon's owner, so the threatened
    // unit needs one as well.
    loner.mWeapons.AddWeaponByName(HashGuid("Pistol"));
    Weapon& guard = WeaponOf(loner, "Pistol");
    EXPECT_EQ(guard.FindNearbyDanger(), 0);
    Projectile& shot = Shoot(WeaponOf(shooter, "Pistol"));
    // The shot carries its own projectile data, so this distance applies to this shot alone.
    shot.mProjectileData.mDef.mDangerDistance = 300.0f;
    EXPECT_EQ(guard.FindNearbyDanger(), 0) << "400 px away";
    // Now 200 px away, inside the 300.
    shot.SetLocation(Vector2(700.0f, 500.0f));
    EXPECT_EQ(guard.FindNearbyDanger(), shooter.mId);
}

TEST_F(WeaponScriptTest, AGrowingBlastIsADangerFromItsEdgeOutAndNotInsideItsHollow)
{
    Unit& shooter = ArmedUnit({"Pistol"});
    Unit& loner = SpawnUnitNamed("Loner", Vector2(900.0f, 500.0f));
    loner.mWeapons.AddWeaponByName(HashGuid("Pistol"));
    Weapon& guard = WeaponOf(loner, "Pistol");
    Projectile& shot = Shoot(WeaponOf(shooter, "Pistol"));
    ProjectileData::Def& def = shot.mProjectileData.mDef;
    def.mDangerDistance = 50.0f;
    def.mBlastSpeed = 100.0f;
    def.mDamageRadius = 200.0f;
    // The blast is at half its damage radius, so it is still growing.
    shot.mBlastRadius = 100.0f;
    struct Case
    {
        float band;
        float distance;
        bool danger;
    };
    // The danger reaches 50 px beyond the blast's edge at 100, so 140 is inside and 160 is not.
    // With a band of 20 the middle is hollow and 30 px is no danger, while 120 still is. A band of
    // 150 is wider than the blast, which leaves no hollow.
    for (const Case& c : {Case{0.0f, 30.0f, true}, Case{0.0f, 140.0f, true}, Case{0.0f, 160.0f, false},
                          Case{20.0f, 30.0f, false}, Case{20.0f, 120.0f, true}, Case{150.0f, 30.0f, true}})
    {
        // The reference points into the live shot, so each case takes effect on the next search.
        def.mHollowBlastRadiusBand = c.band;
        shot.SetLocation(loner.GetLocation() - Vector2(c.distance, 0.0f));
        EXPECT_EQ(guard.FindNearbyDanger() == shooter.mId, c.danger) << "band " << c.band << " at " << c.distance;
    }
}

TEST_F(WeaponScriptTest, AUnitOfAnotherSideWithinItsAnimationsDangerDistanceIsADanger)
{
    AddAnimationData("Spikes").mDef.mDangerDistance = 100.0f;
    Unit& guard = SpawnUnitNamed("Loner", Vector2(500.0f, 500.0f));
    guard.mWeapons.AddWeaponByName(HashGuid("Pistol"));
    guard.SetAnimation(HashGuid("Spikes"));
    Weapon& pistol = WeaponOf(guard, "Pistol");
    EXPECT_EQ(pistol.FindNearbyDanger(), 0) << "its own spikes are no danger to it";
    // Neither unit has a side, so the two count as strangers to each other: at 60 px the second is
    // within the 100 px of its animation, at 200 px it is not.
    Unit& spiky = SpawnUnitNamed("Loner", Vector2(560.0f, 500.0f));
    spiky.SetAnimation(HashGuid("Spikes"));
    mWorld->mThingManagers[0]->Update(kStep);
    EXPECT_EQ(pistol.FindNearbyDanger(), spiky.mId);
    spiky.SetLocation(Vector2(700.0f, 500.0f));
    EXPECT_EQ(pistol.FindNearbyDanger(), 0);
}

TEST_F(WeaponScriptTest, RecallTurnsShotsHomeAndItsEndSendsThemOutAgain)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    Projectile& shot = Shoot(pistol);
    shot.mProjectileData.mDef.mRepeatHitOnReturn = true;
    // An id standing for an earlier hit, so that the clearing on recall can be seen.
    shot.mHitThings.push_back(12u);
    pistol.RunScriptMethod("RecallProjectiles", {});
    EXPECT_TRUE(shot.mForceOwnerReturn);
    EXPECT_TRUE(shot.mHitThings.empty()) << "it may hit again on its way back";
    const float angle = shot.GetAngle();
    pistol.RunScriptMethod("EndRecallProjectiles", {});
    EXPECT_FALSE(shot.mForceOwnerReturn);
    // The end of the recall turns the shot by half a circle. Both angles are wrapped, since the
    // same direction may differ by a full turn as a number.
    EXPECT_NEAR(WrapAngle(shot.GetAngle()), WrapAngle(angle + kPi), 1e-5f);
}

TEST_F(WeaponScriptTest, ArmingTakesTheNamedProjectilesOrTheLinkedWeaponsShots)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    Projectile& shot = Shoot(pistol);
    pistol.RunScriptMethod("ArmProjectiles", {});
    EXPECT_FALSE(shot.IsArmed()) << "no name and no linked weapons: nothing";
    pistol.GetWeaponData().mDef.mProjectileToArm = HashGuid("Bullet");
    FireRequest request;
    request.OwnerId = unit.mId;
    // No manager update follows, so this second shot stays pending while the first is active;
    // arming by name must reach both.
    pistol.Fire(request);
    pistol.RunScriptMethod("ArmProjectiles", {});
    EXPECT_TRUE(shot.IsArmed());
    for (const auto& [id, pending] : ProjectileManager::sPendingProjectiles)
        EXPECT_TRUE(pending->IsArmed()) << "pending shots too";
}

}  // namespace
}  // namespace vel
