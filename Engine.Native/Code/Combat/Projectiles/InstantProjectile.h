#pragma once
// A projectile of the kind InstantProjectile. Present so far: the type its pool holds (108 objects, a
// warning above 80 %, owned by the projectile manager), a Projectile of mask 0x2211; flight and
// hits come with combat.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class InstantProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x2211;

    InstantProjectile() : Projectile(kType) {}
};

template <>
struct PoolName<InstantProjectile>
{
    static constexpr const char* kName = "InstantProjectile";
};

}  // namespace vel
