#pragma once
// The projectile manager: the world's ThingManager of projectiles, created by the world over the
// world's entity manager, with its six projectile pools. Firing, flight, hits and the lists of
// active projectiles come with combat; until then its update, clear and gather steps are
// stand-ins (ProjectileManagerLeastForm.cpp). Main thread only.
#include "Code/Combat/Projectiles/ArcProjectile.h"
#include "Code/Combat/Projectiles/BeamProjectile.h"
#include "Code/Combat/Projectiles/HomingProjectile.h"
#include "Code/Combat/Projectiles/InstantProjectile.h"
#include "Code/Combat/Projectiles/LobProjectile.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Things/ThingManager.h"

namespace vel
{

class EntityManager;
class Weapon;

class ProjectileManager : public ThingManager
{
public:
    static constexpr uint32_t kWarningPercent = 80;

    explicit ProjectileManager(EntityManager& entityManager);

    void Update(float dt) override;
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;

    // The first live projectile that the weapon fired; null when it has none.
    static Projectile* GetFirstLiveProjectile(const Weapon* weapon);
    // Active projectiles fired by that weapon.
    static uint32_t CountProjectilesFromWeapon(const Weapon* weapon);
    // Active projectiles fired by a weapon of that name.
    static uint32_t CountProjectilesFromWeaponName(HashGuid weaponName);
    // Active projectiles of that name.
    static uint32_t CountProjectilesByName(HashGuid name);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    static Pool<Projectile, 217, kWarningPercent> sProjectilePool;
    static Pool<HomingProjectile, 108, kWarningPercent> sHomingProjectilePool;
    static Pool<BeamProjectile, 81, kWarningPercent> sBeamProjectilePool;
    static Pool<LobProjectile, 81, kWarningPercent> sLobProjectilePool;
    static Pool<ArcProjectile, 81, kWarningPercent> sArcProjectilePool;
    static Pool<InstantProjectile, 108, kWarningPercent> sInstantProjectilePool;

    // Logs each pool's usage and cleans it up, in the order the pools are initialised, and empties
    // the lists of active projectiles.
    static void CleanUpProjectilePools();
};

// Initialises the six projectile pools: Projectile, HomingProjectile, BeamProjectile,
// LobProjectile, ArcProjectile, InstantProjectile. A pool already initialised stays as it is.
void InitProjectilePools();

}  // namespace vel
