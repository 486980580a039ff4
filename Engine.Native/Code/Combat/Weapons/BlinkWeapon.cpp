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

}  // namespace vel
