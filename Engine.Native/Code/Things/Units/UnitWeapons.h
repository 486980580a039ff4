#pragma once
// UnitWeapons: the weapons of one unit, embedded in it: every weapon it carries (mWeaponList, in
// the order they were added; owned: each goes back to its pool when removed or when the unit is
// destroyed) and the ones its controls drive (mControlledWeapons, in the order control was gained;
// a subset of mWeaponList). A weapon's identity within the unit is its name: lookups take the first
// weapon of that name. Weapons bring their linked weapons ("SwapOnFire", "AddOnFire",
// "SwapOnRelease") with them and hand control to one another when they swap.
//
// Script handlers run synchronously inside a weapon's fire, so the lists may change while Update
// walks them: Update walks a copy and skips weapons removed meanwhile. Removing a weapon clears
// every link other weapons hold to it. Main thread only.
#include "Code/Helpers/HashGuid.h"

#include <vector>

namespace vel
{

class Control;
class Unit;
class Weapon;

class UnitWeapons
{
public:
    // Binds the owner and empties both lists.
    void Init(Unit* owner);
    // The priority weapon first, then every other weapon, once each; the timed controls run down.
    // Nothing while the option EditingMode is on.
    void Update(float dt);
    // Disposes of every weapon and frees both lists (the unit's destruction).
    void Destroy();
    // Every weapon re-reads what came from the changed data file.
    void HotLoad(const char* path);
    // Weapons whose data says "ReloadOnCreation" start their reload (the unit joins the world).
    void ReloadOnCreation();
    void CancelAllCharges();
    void ForceCooldownAll(float seconds);
    // The first weapon of that name; null for the empty name and when there is none.
    Weapon* GetWeapon(HashGuid name) const;
    bool HasWeapon(HashGuid name) const;
    // Creates and adds the weapon of that name with control allowed; null when the unit has one of
    // that name already or the weapon cannot be made.
    Weapon* AddWeaponByName(HashGuid name);
    // Appends the weapon and, depth first, its linked weapons that the unit lacks (never given
    // control here); the weapon takes control by default unless noControl. Null for null.
    Weapon* AddWeapon(Weapon* weapon, bool noControl);
    void RemoveWeaponByName(const char* name, bool removeLinked);
    // Cancels, removes (with its linked weapons when asked) and disposes of the weapon; nothing for
    // null or a weapon the unit does not carry.
    void RemoveWeapon(Weapon* weapon, bool removeLinked);
    // Takes the weapon out of both lists and clears every link to it; false when not carried.
    bool RemoveFromLists(Weapon* weapon);
    // Control passes from `from` to the weapon of that name (which may take over a held request);
    // null, changing nothing, when there is none.
    Weapon* SwapWeapon(Weapon* from, HashGuid name);
    // The weapon of that name gains control without any losing it; null when there is none.
    Weapon* SwapIn(Weapon* caller, HashGuid name);
    // Control for a carried weapon; nothing for null, a weapon already controlled or one the unit
    // does not carry.
    void AddControl(Weapon* weapon);
    // Control ends; the weapon's pending request is cleared (even when it was not controlled).
    void RemoveControl(Weapon* weapon);
    // The first controlled weapon driven by that control record; null when none.
    Weapon* GetControlledWeapon(const Control* control) const;
    bool IsMoveInputBlocked() const;
    // Another weapon than `skip` strafes with a pending request and is not reloading.
    bool IsStrafing(const Weapon* skip) const;
    // The weapon of that name fires `overrideName` in its place on release; nothing when there is
    // none.
    void OverrideFire(HashGuid weaponName, HashGuid overrideName);

    Unit* mOwner = nullptr;
    std::vector<Weapon*> mWeaponList;
    std::vector<Weapon*> mControlledWeapons;
};

}  // namespace vel
