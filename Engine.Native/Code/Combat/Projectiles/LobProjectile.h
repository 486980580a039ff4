#pragma once
// A projectile of the kind LobProjectile. Present so far: the type its pool holds (81 objects, a
// warning above 80 %, owned by the projectile manager); flight and hits come with combat.
#include "Code/Helpers/Pool.h"

namespace vel
{

class LobProjectile
{
};

template <>
struct PoolName<LobProjectile>
{
    static constexpr const char* kName = "LobProjectile";
};

}  // namespace vel
