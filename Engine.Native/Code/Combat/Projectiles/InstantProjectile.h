#pragma once
// A projectile of the kind InstantProjectile. Present so far: the type its pool holds (108 objects, a
// warning above 80 %, owned by the projectile manager); flight and hits come with combat.
#include "Code/Helpers/Pool.h"

namespace vel
{

class InstantProjectile
{
};

template <>
struct PoolName<InstantProjectile>
{
    static constexpr const char* kName = "InstantProjectile";
};

}  // namespace vel
