#pragma once
// The weapon tests' world: the unit fixture with the controls registered, the projectile pools
// initialised (guns fire real projectiles) and a small armoury of weapon records (the registry owns
// them), and helpers that arm a unit and step it at 60 Hz.
//
//   "Pistol"   a gun on "Attack1": a clip of 3, cooldown 0.1 s, reload 0.5 s, fires "Bullet".
//   "Charger"  on "Attack2": charges for 0.5 s, fires only when full, a perfect window of 0.2 s
//              that doubles its velocity, self velocity 100 (1.5 times at full charge).
//   "Bow"      fires on the trigger's release at half charge or more (charge 0.3 s); released
//              earlier it cools down for 0.4 s and plays "BowDrop".
//   "ChainA"   swaps on fire to "ChainB", which swaps on fire to "ChainC"; B holds control for a
//              window of 0.5 s. A is on "Attack3".
//   "Priority" a gun whose requests block the others'.
//   "Oddity"   a record of an unknown "Type".
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Things/Units/UnitTestSupport.h"

namespace vel::test
{

class WeaponFixture : public UnitFixture
{
protected:
    void SetUp() override
    {
        UnitFixture::SetUp();
        Controls::Initialize();
        InitProjectilePools();
        AddWeaponRecords();
    }

    void TearDown() override
    {
        UnitFixture::TearDown();
        Controls::Shutdown();
        ProjectileManager::CleanUpProjectilePools();
    }

    static WeaponData& AddWeaponData(const char* name)
    {
        WeaponData* record = VEL_NEW(WeaponData);
        record->mName = HashGuid(name);
        GameDataManager::sWeaponDataMap[record->mName] = record;
        return *record;
    }

    static void AddWeaponRecords()
    {
        ProjectileData* bullet = VEL_NEW(ProjectileData);
        bullet->mName = HashGuid("Bullet");
        bullet->mDef.mRange = 400.0f;
        GameDataManager::sProjectileDataMap[bullet->mName] = bullet;

        WeaponData& pistol = AddWeaponData("Pistol");
        pistol.mDef.mControl = HashGuid("Attack1");
        pistol.mDef.mClipSize = 3;
        pistol.mDef.mCooldown = 0.1f;
        pistol.mDef.mReloadTime = 0.5f;
        pistol.mDef.mReloadOnCreation = false;
        pistol.mDef.mProjectile = bullet->mName;

        WeaponData& charger = AddWeaponData("Charger");
        charger.mDef.mControl = HashGuid("Attack2");
        charger.mDef.mChargeTime = 0.5f;
        charger.mDef.mPerfectChargeWindowDuration = 0.2f;
        charger.mDef.mPerfectChargeVelocityMultiplier = 2.0f;
        charger.mDef.mChargeVelocityMultiplier = 1.5f;
        charger.mDef.mSelfVelocity = 100.0f;
        charger.mDef.mReloadOnCreation = false;

        WeaponData& bow = AddWeaponData("Bow");
        bow.mDef.mFireOnRelease = true;
        bow.mDef.mChargeTime = 0.3f;
        bow.mDef.mMinChargeToFire = 0.5f;
        bow.mDef.mBelowMinChargeCooldown = 0.4f;
        bow.mDef.mTriggerReleaseGraphic = HashGuid("BowDrop");
        bow.mDef.mReloadOnCreation = false;

        WeaponData& chainA = AddWeaponData("ChainA");
        chainA.mDef.mControl = HashGuid("Attack3");
        chainA.mDef.mSwapOnFire = HashGuid("ChainB");
        chainA.mDef.mReloadOnCreation = false;
        WeaponData& chainB = AddWeaponData("ChainB");
        chainB.mDef.mControl = HashGuid("Attack3");
        chainB.mDef.mSwapOnFire = HashGuid("ChainC");
        chainB.mDef.mControlWindow = 0.5f;
        chainB.mDef.mReloadOnCreation = false;
        WeaponData& chainC = AddWeaponData("ChainC");
        chainC.mDef.mControl = HashGuid("Attack3");
        chainC.mDef.mReloadOnCreation = false;

        WeaponData& priority = AddWeaponData("Priority");
        priority.mDef.mPriorityFireRequest = true;
        priority.mDef.mReloadOnCreation = false;

        AddWeaponData("Oddity").mDef.mType = static_cast<WeaponType>(7);
        AddAnimationData("BowDrop");
    }

    // A turret (it does not walk away) at the location, carrying the named weapons.
    Unit& ArmedUnit(std::initializer_list<const char*> weapons, Vector2 location = Vector2(500, 500))
    {
        Unit& unit = SpawnUnitNamed("Turret", location);
        for (const char* name : weapons)
            unit.mWeapons.AddWeaponByName(HashGuid(name));
        return unit;
    }

    // The unit's weapon of that name.
    static Weapon& WeaponOf(Unit& unit, const char* name) { return *unit.mWeapons.GetWeapon(HashGuid(name)); }

    // A request along +x toward (1000, 500).
    static bool Request(Weapon& weapon)
    {
        return weapon.RequestFire(0.0f, Vector2(1000, 500), nullptr, true, Vector2());
    }

    // Steps the unit n times at 60 Hz (its weapons run in its step), advancing the world's clock
    // with it.
    void Step(Unit& unit, int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            mWorld->mWorldTime += kStep;
            unit.Update(kStep);
        }
    }
};

}  // namespace vel::test
