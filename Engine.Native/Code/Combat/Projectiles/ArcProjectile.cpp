#include "Code/Combat/Projectiles/ArcProjectile.h"

#include "Code/DataStructures/ProjectileData.h"

namespace vel
{

float ArcProjectile::GetStartArcAngle() const
{
    return mProjectileData.mDef.mArcStart;
}

float ArcProjectile::GetTargetArcAngle() const
{
    return mProjectileData.mDef.mArcEnd;
}

}  // namespace vel
