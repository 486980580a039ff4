#pragma once
// Weapon: what a unit fires or swings. Present so far: the values the thing components read of the
// weapon behind a hit: its name and its data record (not owned). Firing, charging and control come
// with combat.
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
};

}  // namespace vel
