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

}  // namespace vel
