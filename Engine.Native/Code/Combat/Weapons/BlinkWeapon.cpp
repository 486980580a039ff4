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
    BlinkWeapon* weapon = sPool.Allocate();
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

void BlinkWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

void BlinkWeapon::Reset()
{
    Weapon::Reset();
}

}  // namespace vel
