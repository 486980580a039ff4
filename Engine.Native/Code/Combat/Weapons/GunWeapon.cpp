#include "Code/Combat/Weapons/GunWeapon.h"

namespace vel
{

GunWeapon::PoolType GunWeapon::sPool;

void GunWeapon::InitPool()
{
    sPool.Init();
}

void GunWeapon::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

GunWeapon* GunWeapon::Create(WeaponData* data, Unit* owner)
{
    return CreateFromPool<GunWeapon>(sPool, data, owner);
}

void GunWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

void GunWeapon::Reset()
{
    Weapon::Reset();
}

bool GunWeapon::HasVolleyHit(int32_t volley) const
{
    const int32_t index = volley % kVolleyMarks;
    return index >= 0 && mVolleyHits[index];
}

void GunWeapon::SetVolleyHit(int32_t volley, bool value)
{
    const int32_t index = volley % kVolleyMarks;
    if (index >= 0)
        mVolleyHits[index] = value;
}

}  // namespace vel
