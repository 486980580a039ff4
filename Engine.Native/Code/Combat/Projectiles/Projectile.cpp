#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/DataStructures/ProjectileData.h"

namespace vel
{

bool Projectile::IgnoresCoverage() const
{
    return mProjectileData != nullptr && mProjectileData->mDef.mIgnoreCoverageAngles;
}

bool Projectile::IgnoresCoverageSideOffset() const
{
    return mProjectileData != nullptr && mProjectileData->mDef.mIgnoreCoverageAngleAdjustment;
}

bool Projectile::RoundsDamageDown() const
{
    return mProjectileData != nullptr && mProjectileData->mDef.mRoundDamageDown;
}

bool Projectile::CanHitWithoutDamage() const
{
    return mProjectileData != nullptr && mProjectileData->mDef.mCanHitWithoutDamage;
}

bool Projectile::IsUndodgeable() const
{
    return mProjectileData != nullptr && mProjectileData->mDef.mIgnoreDodge;
}

}  // namespace vel
