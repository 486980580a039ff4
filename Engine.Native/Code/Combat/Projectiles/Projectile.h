#pragma once
// A projectile of the kind Projectile. Present so far: the type its pool holds (217 objects, a
// warning above 80 %, owned by the projectile manager); flight and hits come with combat.
#include "Code/Helpers/Pool.h"

namespace vel
{

class Projectile
{
};

template <>
struct PoolName<Projectile>
{
    static constexpr const char* kName = "Projectile";
};

}  // namespace vel
