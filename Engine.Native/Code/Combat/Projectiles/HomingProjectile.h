#pragma once
// A projectile of the kind HomingProjectile. Present so far: the type its pool holds (108 objects, a
// warning above 80 %, owned by the projectile manager), a Projectile of mask 0x1211; flight and
// hits come with combat.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class HomingProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x1211;

    HomingProjectile() : Projectile(kType) {}
};

template <>
struct PoolName<HomingProjectile>
{
    static constexpr const char* kName = "HomingProjectile";
};

}  // namespace vel
