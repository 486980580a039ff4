#pragma once
// UnitWeapons: the weapons of one unit, embedded in it: every weapon it carries (mWeaponList, in
// the order they were added) and the ones its controls fire (mControlledWeapons). Weapons are not
// built yet: no weapon can be added, so both lists stay empty and the operations on them are
// stand-ins (UnitWeaponsLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

#include <vector>

namespace vel
{

class Unit;
class Weapon;

class UnitWeapons
{
public:
    // Binds the owner and empties both lists.
    void Init(Unit* owner);
    // Advances every weapon by dt (the unit's scaled step).
    void Update(float dt);
    // Disposes of every weapon and frees both lists (the unit's destruction).
    void Destroy();
    // Every weapon re-reads what came from the changed data file.
    void HotLoad(const char* path);
    // Weapons whose data says "ReloadOnCreation" start their reload (the unit joins the world).
    void ReloadOnCreation();
    void CancelAllCharges();
    // The first weapon of that name; null for the empty name and when there is none.
    Weapon* GetWeapon(HashGuid name) const;
    // The weapon of that name fires `overrideName` in its place; nothing when there is none.
    void OverrideFire(HashGuid weaponName, HashGuid overrideName);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    Unit* mOwner = nullptr;
    std::vector<Weapon*> mWeaponList;
    std::vector<Weapon*> mControlledWeapons;
};

}  // namespace vel
