#pragma once
// A projectile of the kind HomingProjectile. Present so far: the type its pool holds (108 objects, a
// warning above 80 %, owned by the projectile manager), a Projectile of mask 0x1211 that remembers the
// thing it was fired at; until its own flight comes it flies as the base projectile.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class HomingProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x1211;

    HomingProjectile() : Projectile(kType) {}

    // The thing id it homes on; -1 for none.
    int32_t mHomingTargetId = -1;
};

template <>
struct PoolName<HomingProjectile>
{
    static constexpr const char* kName = "HomingProjectile";
};

}  // namespace vel
