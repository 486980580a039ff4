// Script actions that change the weapon set of one unit, named by "DestinationId", weapon by weapon
// of "Name" (or "Names").
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>
#include <string>

namespace vel
{
namespace
{

// The unit of "DestinationId"; null for a missing thing or one that is no unit. Other target keys
// are reported as unsupported and never used.
Unit* FindWeaponSetUnit(ScriptActionArgs& args, const char* action)
{
    const bool supported = !args.HasKey("Id") && !args.HasKey("Ids") && !args.HasKey("DestinationName") &&
                           !args.HasKey("DestinationNames") && !args.HasKey("DestinationIds");
    LuaAssert(args, supported, "Unsupported %s lookup", action);
    World* world = World::Instance();
    Thing* thing = world != nullptr ? world->GetThing(args.GetInt("DestinationId", 0)) : nullptr;
    return thing != nullptr ? thing->cast<Unit>() : nullptr;
}

// The weapon of that name on the unit; a name never interned names no weapon.
Weapon* FindUnitWeapon(const Unit& unit, const std::string& name)
{
    return unit.mWeapons.GetWeapon(HashGuid::FindString(name));
}

bool IsControlledWeapon(const Unit& unit, const Weapon* weapon)
{
    const std::vector<Weapon*>& controlled = unit.mWeapons.mControlledWeapons;
    return std::find(controlled.begin(), controlled.end(), weapon) != controlled.end();
}

// Package and bank names come from scripts and become file names: one that could leave its
// folder is refused.
bool IsWeaponPackageNameAllowed(ScriptActionArgs& args, const std::string& name)
{
    const bool allowed = name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
    return LuaAssert(args, allowed, "Refused weapon package name \"%s\": it must stay inside its folder",
                     name.c_str()) &&
           !name.empty();
}

// The texture package and the sound bank named like the weapon.
void LoadWeaponPackage(ScriptActionArgs& args, const std::string& name)
{
    if (!IsWeaponPackageNameAllowed(args, name))
        return;
    if (GameAssetManager::sInstance != nullptr)
        GameAssetManager::sInstance->LoadPackage(HashGuid::InternString(name),
                                                 static_cast<int32_t>(PackageGroup::Weapon));
    AudioManager::LoadBank(name, PackageGroup::Weapon);
}

void UnloadWeaponPackage(ScriptActionArgs& args, const std::string& name)
{
    if (!IsWeaponPackageNameAllowed(args, name) || GameAssetManager::sInstance == nullptr)
        return;
    // A name never interned was never loaded.
    const HashGuid package = HashGuid::FindString(name);
    if (!package.empty())
        GameAssetManager::sInstance->UnloadPackage(package);
}

}  // namespace

void ScriptAction::SwapWeapon(ScriptActionArgs& args)
{
    Unit* unit = FindWeaponSetUnit(args, "SwapWeapon");
    const HashGuid swapName = args.GetHashGuid("SwapWeaponName", HashGuid());
    const HashGuid gainedFrom = args.GetHashGuid("GainedControlFrom", HashGuid());
    const bool requireControl = args.GetBool("RequireCurrentControl", false);
    const bool clearFireRequest = args.GetBool("ClearFireRequest", false);
    const bool stompOrigin = args.GetBool("StompOriginalWeapon", false);
    const bool loadPackages = args.GetBool("LoadPackages", false);
    for (const std::string& name : args.GetNames())
    {
        if (loadPackages)
            LoadWeaponPackage(args, name);
        if (unit == nullptr)
            continue;
        Weapon* weapon = FindUnitWeapon(*unit, name);
        if (weapon == nullptr || (args.GetBool("RequireNotCharging", false) && weapon->mCharging))
            continue;
        if (requireControl && !IsControlledWeapon(*unit, weapon))
        {
            // The swap already happened: keep the swapped-in weapon in control for a full window.
            Weapon* swapped = unit->mWeapons.GetWeapon(swapName);
            if (args.GetBool("ExtendControlIfSwapActive", false) && swapped != nullptr &&
                IsControlledWeapon(*unit, swapped))
                swapped->mControlTime = swapped->GetWeaponData().mDef.mControlWindow;
            continue;
        }
        Weapon* result = swapName == weapon->GetName() ? weapon : unit->mWeapons.SwapWeapon(weapon, swapName);
        if (result == nullptr)
            continue;
        if (clearFireRequest)
        {
            // The previous request goes too: alone it reads as the trigger's release.
            weapon->mPendingRequest.reset();
            weapon->mPreviousRequest.reset();
        }
        if (stompOrigin)
        {
            result->mSwappedFromWeapon = nullptr;
        }
        else if (!gainedFrom.empty())
        {
            if (Weapon* origin = unit->mWeapons.GetWeapon(gainedFrom))
                result->mSwappedFromWeapon = origin;
        }
    }
}

void ScriptAction::AddWeaponControl(ScriptActionArgs& args)
{
    Unit* unit = FindWeaponSetUnit(args, "AddWeaponControl");
    if (unit == nullptr)
        return;
    for (const std::string& name : args.GetNames())
    {
        if (Weapon* weapon = FindUnitWeapon(*unit, name))
            unit->mWeapons.AddControl(weapon);
    }
}

void ScriptAction::ResetWeapon(ScriptActionArgs& args)
{
    Unit* unit = FindWeaponSetUnit(args, "ResetWeapon");
    if (unit == nullptr)
        return;
    for (const std::string& name : args.GetNames())
    {
        Weapon* weapon = FindUnitWeapon(*unit, name);
        if (weapon == nullptr)
            continue;
        // Without a stored record (reported by the look-up) the weapon keeps its own copy.
        const WeaponData* record = GameDataManager::GetWeaponData(weapon->GetName());
        if (record == nullptr)
            continue;
        weapon->GetWeaponData().CopyFrom(*record);
        weapon->RefreshProjectileData();
    }
}

void ScriptAction::EquipWeapon(ScriptActionArgs& args)
{
    Unit* unit = FindWeaponSetUnit(args, "EquipWeapon");
    const bool loadPackages = args.GetBool("LoadPackages", false);
    for (const std::string& name : args.GetNames())
    {
        if (loadPackages)
            LoadWeaponPackage(args, name);
        if (unit != nullptr)
            unit->mWeapons.AddWeaponByName(HashGuid::InternString(name));
    }
}

void ScriptAction::UnequipWeapon(ScriptActionArgs& args)
{
    Unit* unit = FindWeaponSetUnit(args, "UnequipWeapon");
    if (unit == nullptr)
        return;
    const bool unloadPackages = args.GetBool("UnloadPackages", true);
    const bool includeBundled = args.GetBool("IncludeBundled", true);
    for (const std::string& name : args.GetNames())
    {
        if (unloadPackages)
            UnloadWeaponPackage(args, name);
        unit->mWeapons.RemoveWeaponByName(name.c_str(), includeBundled);
    }
}

}  // namespace vel
