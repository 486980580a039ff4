#pragma once
// Weapon: what a unit fires or swings. Present so far: the values the thing components and the
// scripts' triggers read of the weapon behind a hit: its name, its data record (not owned), its
// owner's id and name as cached when it fired, its volley number and whether its last shot was a
// perfect charge. Firing, charging and control come with combat.
#include "Code/Helpers/HashGuid.h"

namespace vel
{

class WeaponData;

class Weapon
{
public:
    virtual ~Weapon() = default;

    HashGuid GetName() const { return mName; }

    HashGuid mName;
    WeaponData* mData = nullptr;
    // -1: no owner.
    int32_t mOwnerId = -1;
    HashGuid mCachedOwnerName;
    int32_t mVolley = 0;
    bool mWasLastFirePerfectCharge = false;
};

}  // namespace vel
