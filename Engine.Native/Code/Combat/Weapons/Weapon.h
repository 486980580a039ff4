#pragma once
// Weapon: what a unit fires or swings. Present so far: the values the thing components and the
// scripts' triggers read of the weapon behind a hit: its name, its data record (not owned), its
// owner's id and name as cached when it fired, its volley number, whether its last shot was a
// perfect charge, its owner and target, its projectile data and its charge and cooldown state.
// Firing, charging and control come with combat; until then the state is whatever its creator (or
// a test) sets.
#include "Code/Helpers/HashGuid.h"
#include "Code/Things/ThingHandle.h"

namespace vel
{

class ProjectileData;
class Thing;
class WeaponData;

class Weapon
{
public:
    virtual ~Weapon() = default;

    HashGuid GetName() const { return mName; }
    // The unit that holds it; null once that unit is gone.
    Thing* Owner() const { return mOwner.Get(); }

    HashGuid mName;
    WeaponData* mData = nullptr;
    // -1: no owner.
    int32_t mOwnerId = -1;
    HashGuid mCachedOwnerName;
    int32_t mVolley = 0;
    bool mWasLastFirePerfectCharge = false;
    ThingHandle mOwner;
    // The thing it aims at; null when none or gone.
    ThingHandle mTarget;
    // The data of the projectiles it fires; null when its data names none that exists.
    ProjectileData* mProjectileData = nullptr;
    // 0 to 1.
    float mChargeFraction = 0.0f;
    bool mCoolingDown = false;
    bool mPerfectChargeWindowOpen = false;
};

}  // namespace vel
