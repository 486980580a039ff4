#pragma once
// A projectile of the kind ArcProjectile. Present so far: the type its pool holds (81 objects, a
// warning above 80 %, owned by the projectile manager); flight and hits come with combat.
#include "Code/Helpers/Pool.h"

namespace vel
{

class ArcProjectile
{
};

template <>
struct PoolName<ArcProjectile>
{
    static constexpr const char* kName = "ArcProjectile";
};

}  // namespace vel
