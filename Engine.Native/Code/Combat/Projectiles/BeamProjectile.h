#pragma once
// A projectile of the kind BeamProjectile. Present so far: the type its pool holds (81 objects, a
// warning above 80 %, owned by the projectile manager), a Projectile of mask 0xa11; flight and
// hits come with combat.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class BeamProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0xa11;

    BeamProjectile() : Projectile(kType) {}
};

template <>
struct PoolName<BeamProjectile>
{
    static constexpr const char* kName = "BeamProjectile";
};

}  // namespace vel
