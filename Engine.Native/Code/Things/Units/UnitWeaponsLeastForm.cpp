// Stand-ins of a unit's weapons until weapons are built. No weapon can be added yet, so there is
// nothing to advance, dispose of, reload or cancel: each operation reports through
// UnitWeapons::sCallRecorder ("Update", "Destroy", "HotLoad <path>", "ReloadOnCreation",
// "CancelAllCharges", "GetWeapon <name>", "OverrideFire <weapon> <override>") and GetWeapon
// answers null. Init is real (it binds the owner and empties the lists).
#include "Code/Things/Units/UnitWeapons.h"

#include <string>

namespace vel
{

LeastFormCallRecorder UnitWeapons::sCallRecorder;

namespace
{
void ReportWeaponsCall(const std::string& call)
{
    ReportLeastFormCall(UnitWeapons::sCallRecorder, "The unit's weapons", call);
}
}  // namespace

void UnitWeapons::Update(float dt)
{
    ReportWeaponsCall("Update");
}

void UnitWeapons::Destroy()
{
    ReportWeaponsCall("Destroy");
    mWeaponList.clear();
    mWeaponList.shrink_to_fit();
    mControlledWeapons.clear();
    mControlledWeapons.shrink_to_fit();
}

void UnitWeapons::HotLoad(const char* path)
{
    ReportWeaponsCall(std::string("HotLoad ") + (path != nullptr ? path : ""));
}

void UnitWeapons::ReloadOnCreation()
{
    ReportWeaponsCall("ReloadOnCreation");
}

void UnitWeapons::CancelAllCharges()
{
    ReportWeaponsCall("CancelAllCharges");
}

Weapon* UnitWeapons::GetWeapon(HashGuid name) const
{
    ReportWeaponsCall(std::string("GetWeapon ") + name.c_str());
    return nullptr;
}

void UnitWeapons::OverrideFire(HashGuid weaponName, HashGuid overrideName)
{
    ReportWeaponsCall(std::string("OverrideFire ") + weaponName.c_str() + " " + overrideName.c_str());
}

}  // namespace vel
