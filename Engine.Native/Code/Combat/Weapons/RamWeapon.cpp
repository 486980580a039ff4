#include "Code/Combat/Weapons/RamWeapon.h"

namespace vel
{

RamWeapon::PoolType RamWeapon::sPool;

void RamWeapon::InitPool()
{
    sPool.Init();
}

void RamWeapon::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

RamWeapon* RamWeapon::Create(WeaponData* data, Unit* owner)
{
    RamWeapon* weapon = sPool.Allocate();
    if (weapon == nullptr)
        return nullptr;
    if (!weapon->Init(data, owner))
    {
        weapon->mIsDisposed = true;
        sPool.Free(weapon);
        return nullptr;
    }
    return weapon;
}

void RamWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

void RamWeapon::Reset()
{
    Weapon::Reset();
    mRamming = false;
}

}  // namespace vel
