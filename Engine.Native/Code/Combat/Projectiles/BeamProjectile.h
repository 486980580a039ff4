#pragma once
// A projectile of the kind BeamProjectile. Present so far: the type its pool holds (81 objects, a
// warning above 80 %, owned by the projectile manager); flight and hits come with combat.
#include "Code/Helpers/Pool.h"

namespace vel
{

class BeamProjectile
{
};

template <>
struct PoolName<BeamProjectile>
{
    static constexpr const char* kName = "BeamProjectile";
};

}  // namespace vel
