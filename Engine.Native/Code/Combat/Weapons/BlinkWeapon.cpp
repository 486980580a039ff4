#include "Code/Combat/Weapons/BlinkWeapon.h"

namespace vel
{

BlinkWeapon::PoolType BlinkWeapon::sPool;

void BlinkWeapon::InitPool()
{
    sPool.Init();
}

void BlinkWeapon::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

BlinkWeapon* BlinkWeapon::Create(WeaponData* data, Unit* owner)
{
    return CreateFromPool<BlinkWeapon>(sPool, data, owner);
}

void BlinkWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

void BlinkWeapon::Reset()
{
    Weapon::Reset();
}

}  // namespace vel
