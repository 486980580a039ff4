#pragma once
// A projectile of the kind HomingProjectile. Present so far: the type its pool holds (108 objects, a
// warning above 80 %, owned by the projectile manager); flight and hits come with combat.
#include "Code/Helpers/Pool.h"

namespace vel
{

class HomingProjectile
{
};

template <>
struct PoolName<HomingProjectile>
{
    static constexpr const char* kName = "HomingProjectile";
};

}  // namespace vel
