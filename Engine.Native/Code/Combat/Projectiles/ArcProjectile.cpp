#include "Code/Combat/Projectiles/ArcProjectile.h"

#include "Code/DataStructures/ProjectileData.h"

namespace vel
{

float ArcProjectile::GetStartArcAngle() const
{
    return mProjectileData != nullptr ? mProjectileData->mDef.mArcStart : 0.0f;
}

float ArcProjectile::GetTargetArcAngle() const
{
    return mProjectileData != nullptr ? mProjectileData->mDef.mArcEnd : 0.0f;
}

}  // namespace vel
