#pragma once
// A projectile of the kind LobProjectile. Present so far: the type its pool holds (81 objects, a
// warning above 80 %, owned by the projectile manager), a Projectile of mask 0x4211; flight and
// hits come with combat.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class LobProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x4211;

    LobProjectile() : Projectile(kType) {}
};

template <>
struct PoolName<LobProjectile>
{
    static constexpr const char* kName = "LobProjectile";
};

}  // namespace vel
