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

}  // namespace vel
