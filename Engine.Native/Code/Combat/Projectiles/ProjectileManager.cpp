#include "Code/Combat/Projectiles/ProjectileManager.h"

namespace vel
{

Pool<Projectile, 217, ProjectileManager::kWarningPercent> ProjectileManager::sProjectilePool;
Pool<HomingProjectile, 108, ProjectileManager::kWarningPercent> ProjectileManager::sHomingProjectilePool;
Pool<BeamProjectile, 81, ProjectileManager::kWarningPercent> ProjectileManager::sBeamProjectilePool;
Pool<LobProjectile, 81, ProjectileManager::kWarningPercent> ProjectileManager::sLobProjectilePool;
Pool<ArcProjectile, 81, ProjectileManager::kWarningPercent> ProjectileManager::sArcProjectilePool;
Pool<InstantProjectile, 108, ProjectileManager::kWarningPercent> ProjectileManager::sInstantProjectilePool;

namespace
{
template <typename PoolType>
void ClearPool(PoolType& pool)
{
    pool.PrintStats();
    pool.CleanUp();
}
}  // namespace

ProjectileManager::ProjectileManager(EntityManager& entityManager)
{
    mName = "ProjectileManager";
}

void InitProjectilePools()
{
    ProjectileManager::sProjectilePool.Init();
    ProjectileManager::sHomingProjectilePool.Init();
    ProjectileManager::sBeamProjectilePool.Init();
    ProjectileManager::sLobProjectilePool.Init();
    ProjectileManager::sArcProjectilePool.Init();
    ProjectileManager::sInstantProjectilePool.Init();
}

void ProjectileManager::CleanUpProjectilePools()
{
    ClearPool(sProjectilePool);
    ClearPool(sHomingProjectilePool);
    ClearPool(sBeamProjectilePool);
    ClearPool(sLobProjectilePool);
    ClearPool(sArcProjectilePool);
    ClearPool(sInstantProjectilePool);
}

}  // namespace vel
