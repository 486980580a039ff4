#include "Code/Things/Units/UnitWeapons.h"

namespace vel
{

void UnitWeapons::Init(Unit* owner)
{
    mOwner = owner;
    mWeaponList.clear();
    mControlledWeapons.clear();
}

}  // namespace vel
