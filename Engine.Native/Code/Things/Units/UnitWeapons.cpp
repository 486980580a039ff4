/*
 * Keeps a unit's carried weapons and the controlled subset in step while weapons are added,
 * removed, swapped and fired. Adding creates linked weapons recursively, and removing can follow
 * the same links back out. Swaps move control between weapons already carried, passing along a
 * held fire request and the link to the weapon the swap began from. Update drives the weapons and
 * may re-enter the other methods through what a fire triggers, so membership is checked again
 * before each weapon in its main walk.
 */
#include "Code/Things/Units/UnitWeapons.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Things/Units/Unit.h"

#include <algorithm>

namespace vel
{

namespace
{

// Compares addresses and never reads the weapon, so Update can ask about one that has since been
// disposed.
bool ContainsWeapon(const std::vector<Weapon*>& weapons, const Weapon* weapon)
{
    return std::find(weapons.begin(), weapons.end(), weapon) != weapons.end();
}

// Keeps the order of the remaining weapons. A null or absent weapon leaves the list as it was,
// which SwapWeapon relies on when `from` is null.
void EraseWeapon(std::vector<Weapon*>& weapons, const Weapon* weapon)
{
    weapons.erase(std::remove(weapons.begin(), weapons.end(), weapon), weapons.end());
}

}  // namespace

void UnitWeapons::Init(Unit* owner)
{
    // The lists are emptied without disposing of anything, so weapons still held here must have
    // been released beforehand.
    mOwner = owner;
    mWeaponList.clear();
    mControlledWeapons.clear();
}

void UnitWeapons::Update(float dt)
{
    if (ConfigOptions::EditingMode)
        return;
    // Fires raise script triggers that may add or remove weapons: walk a copy, and skip a weapon
    // that has left the list (and so may be disposed and rebound) since the walk began.
    const std::vector<Weapon*> snapshot = mWeaponList;
    // The priority weapon is compared by pointer below, so it runs once. With A, B, C carried and
    // B the priority, the order is B, A, C; if A's update removes C, C is skipped, and a weapon
    // added during the walk waits for the next Update.
    Weapon* priority = mOwner != nullptr ? GetWeapon(mOwner->mUnitData->mDef.mPriorityWeapon) : nullptr;
    if (priority != nullptr)
        priority->Update(dt);
    for (Weapon* weapon : snapshot)
        if (weapon != priority && ContainsWeapon(mWeaponList, weapon))
            weapon->Update(dt);
    // Runs after the weapons' own updates, so a window opened during this pass already loses this
    // step: 0.5 with a dt of 0.1 ends the pass at 0.4.
    for (Weapon* weapon : mControlledWeapons)
        if (weapon->GetWeaponData().mDef.mControlWindow > 0.0f)
            weapon->mControlTime -= dt;
}

void UnitWeapons::Destroy()
{
    for (Weapon* weapon : mWeaponList)
        weapon->Dispose();
    mWeaponList.clear();
    mWeaponList.shrink_to_fit();
    mControlledWeapons.clear();
    mControlledWeapons.shrink_to_fit();
}

void UnitWeapons::HotLoad(const char* path)
{
    for (Weapon* weapon : mWeaponList)
        weapon->HotLoad(path);
}

void UnitWeapons::ReloadOnCreation()
{
    for (Weapon* weapon : mWeaponList)
    {
        if (!weapon->GetWeaponData().mDef.mReloadOnCreation)
            continue;
        weapon->StartReload();
        weapon->CancelCharge();
    }
}

void UnitWeapons::CancelAllCharges()
{
    for (Weapon* weapon : mWeaponList)
        weapon->CancelCharge();
}

void UnitWeapons::ForceCooldownAll(float seconds)
{
    for (Weapon* weapon : mWeaponList)
        weapon->ForceCooldown(seconds);
}

Weapon* UnitWeapons::GetWeapon(HashGuid name) const
{
    if (name.empty())
        return nullptr;
    for (Weapon* weapon : mWeaponList)
        if (weapon->GetName() == name)
            return weapon;
    return nullptr;
}

bool UnitWeapons::HasWeapon(HashGuid name) const
{
    return GetWeapon(name) != nullptr;
}

Weapon* UnitWeapons::AddWeaponByName(HashGuid name)
{
    if (HasWeapon(name))
        return nullptr;
    Weapon* weapon = Weapon::Create(name, mOwner);
    if (weapon == nullptr)
        return nullptr;
    return AddWeapon(weapon, false);
}

Weapon* UnitWeapons::AddWeapon(Weapon* weapon, bool noControl)
{
    if (weapon == nullptr)
        return nullptr;
    // Must come before the control test at the end, which reads mControl.
    weapon->RefreshControl();
    // The weapon joins the list before its links are followed, so a link back to it is found by
    // HasWeapon and the recursion ends. If A links B and C, and B links C, the list becomes A, B,
    // C with C created once.
    mWeaponList.push_back(weapon);
    for (HashGuid linked : weapon->GetLinkedWeaponNames())
    {
        if (HasWeapon(linked))
            continue;
        if (Weapon* created = Weapon::Create(linked, mOwner))
            AddWeapon(created, true);
    }
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    // A weapon with a control window gets no control by default; it has to gain it through
    // SwapWeapon, SwapIn or AddControl.
    if (weapon->mControl != nullptr && def.mDefaultControl && def.mControlWindow <= 0.0f && !noControl &&
        !ContainsWeapon(mControlledWeapons, weapon))
        mControlledWeapons.push_back(weapon);
    return weapon;
}

void UnitWeapons::RemoveWeaponByName(const char* name, bool removeLinked)
{
    RemoveWeapon(GetWeapon(HashGuid::Intern(name != nullptr ? name : "")), removeLinked);
}

// The weapon leaves the lists first, then is cancelled, and is disposed of last because its linked
// names are still read in between. Linked weapons go by name, even if another carried weapon links
// to them too.
void UnitWeapons::RemoveWeapon(Weapon* weapon, bool removeLinked)
{
    if (weapon == nullptr || !RemoveFromLists(weapon))
        return;
    weapon->Cancel();
    // A weapon already removed is no longer found, so cycles of links end.
    if (removeLinked)
        for (HashGuid linked : weapon->GetLinkedWeaponNames())
            RemoveWeapon(GetWeapon(linked), true);
    weapon->Dispose();
}

// Only unlinks: the caller still has to dispose of the weapon, as RemoveWeapon does.
bool UnitWeapons::RemoveFromLists(Weapon* weapon)
{
    if (!ContainsWeapon(mWeaponList, weapon))
        return false;
    EraseWeapon(mWeaponList, weapon);
    EraseWeapon(mControlledWeapons, weapon);
    weapon->mSwappedFromWeapon = nullptr;
    // The removed weapon goes back to its pool and may be rebound: no weapon may still lead to it.
    for (Weapon* other : mWeaponList)
        if (other->mSwappedFromWeapon == weapon)
            other->mSwappedFromWeapon = nullptr;
    return true;
}

Weapon* UnitWeapons::SwapWeapon(Weapon* from, HashGuid name)
{
    if (name.empty())
        return nullptr;
    // Looked up before anything changes, so an unknown name leaves `from` in control.
    Weapon* to = GetWeapon(name);
    if (to == nullptr)
        return nullptr;
    EraseWeapon(mControlledWeapons, from);
    if (!ContainsWeapon(mControlledWeapons, to))
        mControlledWeapons.push_back(to);
    if (ConfigOptions::DebugPrintWeapons)
    {
        if (from != nullptr)
            DebugPrintf(kDebugPrintCategoryDefault, "Swapped Out: %s", from->GetDebugName());
        DebugPrintf(kDebugPrintCategoryDefault, "Swapped In: %s", to->GetDebugName());
    }
    if (from == nullptr)
        return to;
    const WeaponData::Def& fromDef = from->GetWeaponData().mDef;
    if (from->mPendingRequest)
    {
        // A held request moves to the new weapon, is dropped, or stays with `from` when neither
        // flag is set. It is copied first and cleared only after being handed over.
        if (fromDef.mLockTriggerTransferFromOnSwap)
        {
            const FireRequest request = *from->mPendingRequest;
            to->RequestFire(request.Angle, request.TargetLocation, request.Target.Get(), true, Vector2());
            from->mPendingRequest.reset();
        }
        if (fromDef.mClearFireRequestOnSwap)
            from->mPendingRequest.reset();
    }
    // The link keeps the start of a chain of swaps: after A to B and B to C, C points to A, not B.
    to->mSwappedFromWeapon = from->mSwappedFromWeapon != nullptr ? from->mSwappedFromWeapon : from;
    const WeaponData::Def& toDef = to->GetWeaponData().mDef;
    if (toDef.mControlWindow > 0.0f)
        to->mControlTime = toDef.mControlWindow;
    if (fromDef.mForceReleaseOnSwap)
        from->mRequireControlRelease = true;
    if (toDef.mForceReleaseOnSwap)
        to->mRequireControlRelease = true;
    return to;
}

// Unlike SwapWeapon, this leaves the swap link and pending requests alone and ignores its first
// argument. A weapon already controlled is not listed twice, but its control window restarts.
Weapon* UnitWeapons::SwapIn(Weapon*, HashGuid name)
{
    Weapon* weapon = GetWeapon(name);
    if (weapon == nullptr)
        return nullptr;
    if (!ContainsWeapon(mControlledWeapons, weapon))
        mControlledWeapons.push_back(weapon);
    if (ConfigOptions::DebugPrintWeapons)
        DebugPrintf(kDebugPrintCategoryDefault, "Swapped In: %s", weapon->GetDebugName());
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    if (def.mControlWindow > 0.0f)
        weapon->mControlTime = def.mControlWindow;
    if (def.mForceReleaseOnSwap)
        weapon->mRequireControlRelease = true;
    return weapon;
}

void UnitWeapons::AddControl(Weapon* weapon)
{
    // Only a carried weapon: a disposed one may already belong to another unit.
    if (weapon == nullptr || ContainsWeapon(mControlledWeapons, weapon) || !ContainsWeapon(mWeaponList, weapon))
        return;
    mControlledWeapons.push_back(weapon);
    if (ConfigOptions::DebugPrintWeapons)
        DebugPrintf(kDebugPrintCategoryDefault, "Control of weapon gained: %s", weapon->GetDebugName());
}

void UnitWeapons::RemoveControl(Weapon* weapon)
{
    if (weapon == nullptr)
        return;
    EraseWeapon(mControlledWeapons, weapon);
    // The weapon stays in mWeaponList, where IsMoveInputBlocked and IsStrafing would otherwise go
    // on counting the request.
    weapon->mPendingRequest.reset();
    if (weapon->GetWeaponData().mDef.mCancelChargeOnControlRemoved)
        weapon->CancelCharge();
    if (ConfigOptions::DebugPrintWeapons)
        DebugPrintf(kDebugPrintCategoryDefault, "Control of weapon lost: %s", weapon->GetDebugName());
}

// Compares control records by address; a null `control` matches a controlled weapon without one,
// since the swaps and AddControl do not check mControl.
Weapon* UnitWeapons::GetControlledWeapon(const Control* control) const
{
    for (Weapon* weapon : mControlledWeapons)
        if (weapon->mControl == control)
            return weapon;
    return nullptr;
}

bool UnitWeapons::IsMoveInputBlocked() const
{
    // Walks all carried weapons, not just the controlled ones; CanFire is asked last, only for
    // weapons that block movement and hold a request.
    for (Weapon* weapon : mWeaponList)
        if (weapon->GetWeaponData().mDef.mBlockMoveInput && weapon->mPendingRequest && weapon->CanFire())
            return true;
    return false;
}

bool UnitWeapons::IsStrafing(const Weapon* skip) const
{
    for (const Weapon* weapon : mWeaponList)
        if (weapon != skip && weapon->GetWeaponData().mDef.mStrafe && weapon->mPendingRequest && !weapon->IsReloading())
            return true;
    return false;
}

void UnitWeapons::OverrideFire(HashGuid weaponName, HashGuid overrideName)
{
    // The override name is stored without checking that the unit carries such a weapon.
    if (Weapon* weapon = GetWeapon(weaponName))
        weapon->mOverrideWeaponFire = overrideName.c_str();
}

}  // namespace vel
