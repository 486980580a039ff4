#pragma once
// A projectile of the kind ArcProjectile. Present so far: the type its pool holds (81 objects, a
// warning above 80 %, owned by the projectile manager), a Projectile of mask 0x611, and the two
// ends of its sweep, its data's ArcStart and ArcEnd (radians, 0 without data); the sweep itself
// comes with combat.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class ArcProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x611;

    ArcProjectile() : Projectile(kType) {}

    float GetStartArcAngle() const;
    float GetTargetArcAngle() const;

    // The angle of its arc swept so far, in the unit of the data's ArcEnd.
    float mSweptArcAngle = 0.0f;
};

template <>
struct PoolName<ArcProjectile>
{
    static constexpr const char* kName = "ArcProjectile";
};

}  // namespace vel
