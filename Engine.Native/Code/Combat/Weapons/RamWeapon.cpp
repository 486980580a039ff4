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
    return CreateFromPool<RamWeapon>(sPool, data, owner);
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
