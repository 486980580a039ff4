#pragma once
// The projectile manager: the world's ThingManager of projectiles, one per world, over the world's
// entity manager. It owns six fixed pools (one per kind; a record's Type picks the pool and an
// object always goes back to the pool it came from), fires projectiles into a pending map, and
// once per step merges the pending ones, reports the projectile budgets (reports only: nothing is
// culled), updates every active projectile in order, frees those that finished (compacting the
// list in place) and rebalances the opacity of the kinds that fade when many fly. A projectile
// fired during a step waits for the next one. An exhausted pool creates nothing and the shot is
// not fired. All state is static and main-thread only; the pools guard their own free lists.
#include "Code/Combat/Projectiles/ArcProjectile.h"
#include "Code/Combat/Projectiles/BeamProjectile.h"
#include "Code/Combat/Projectiles/HomingProjectile.h"
#include "Code/Combat/Projectiles/InstantProjectile.h"
#include "Code/Combat/Projectiles/LobProjectile.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Things/ThingManager.h"

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <string>
#include <vector>

namespace vel
{

class EntityManager;
class Weapon;

class ProjectileManager : public ThingManager
{
public:
    static constexpr uint32_t kWarningPercent = 80;
    static constexpr size_t kActiveReserve = 174;
    static constexpr size_t kRoleReserve = 87;
    // Active projectiles above these counts are reported every step while they stay above.
    static constexpr int32_t kEncounterBudget = 65;
    static constexpr int32_t kPlayerBudget = 22;
    static constexpr float kOpacityTransitionSeconds = 0.3f;

    using ProjectileMap = tsl::robin_map<uint32_t, Projectile*>;
    using ProjectileSet = tsl::robin_set<Projectile*>;

    explicit ProjectileManager(EntityManager& entityManager);
    // Lets go of the entity manager, so the next world's manager starts clean.
    ~ProjectileManager() override;

    void Update(float dt) override;
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;

    // An object of the record's kind with the record copied into it; null when that pool is
    // exhausted (the pool has reported).
    static Projectile* CreateProjectile(const ProjectileData& data);
    // Gives the projectile an entity, launches it and files it as pending. With no entity to give
    // the fire is refused and the projectile goes back to its pool; false then.
    static bool FireProjectile(Projectile* projectile, Weapon* weapon, Vector2 location, const FireRequest& request,
                               int32_t fireIndex, int32_t volley, Thing* spawner);
    // Returns the projectile to its pool and destroys the entity.
    static void FreeProjectile(Entity entity, Projectile* projectile);
    static void AddPendingProjectile(Projectile* projectile);

    static const std::vector<Projectile*>& GetActiveProjectiles() { return sActiveProjectiles; }
    // Active, then pending, by thing id; null for -1 or an unknown id.
    static Projectile* GetProjectile(int32_t id);
    static void GetProjectilesFromWeapon(const Weapon* weapon, ProjectileSet& projectiles);
    static void GetPendingProjectilesFromWeapon(const Weapon* weapon, ProjectileSet& projectiles);
    static void GetProjectilesByName(std::string name, ProjectileSet& projectiles);
    static uint32_t CountProjectilesFromWeapon(const Weapon* weapon);
    static uint32_t CountProjectilesFromWeaponName(HashGuid weaponName);
    static uint32_t CountProjectilesByName(HashGuid name);
    // The first active projectile that the weapon fired; null when it has none.
    static Projectile* GetFirstLiveProjectile(const Weapon* weapon);
    static bool IsTargetedByHomingProjectile(int32_t id);
    static bool HasPendingSpawnsForGroup(HashGuid groupName);
    // The barrel tip at `length` along `angle` (isometric), or (0, 0) when the owner cannot see
    // it; without an owner the offset is returned untested.
    static Vector2 GetBarrelOffset(Thing* owner, float length, float angle, bool checkLineOfSight);

    static EntityManager* sEntityManagerPtr;
    static std::vector<Projectile*> sActiveProjectiles;
    static ProjectileMap sPendingProjectiles;
    static ProjectileMap sProjectilesById;
    static std::vector<Projectile*> sReflectableProjectiles;
    static std::vector<Projectile*> sCollisionLayerProjectiles;
    static std::vector<Projectile*> sZoneProjectiles;
    static bool sOpacityDirty;

    static Pool<Projectile, 217, kWarningPercent> sProjectilePool;
    static Pool<HomingProjectile, 108, kWarningPercent> sHomingProjectilePool;
    static Pool<BeamProjectile, 81, kWarningPercent> sBeamProjectilePool;
    static Pool<LobProjectile, 81, kWarningPercent> sLobProjectilePool;
    static Pool<ArcProjectile, 81, kWarningPercent> sArcProjectilePool;
    static Pool<InstantProjectile, 108, kWarningPercent> sInstantProjectilePool;

    // Logs each pool's usage and cleans it up, in the order the pools are initialised, releases
    // the lists' memory and empties the maps.
    static void CleanUpProjectilePools();

private:
    static void MergePending();
    static void ReportBudgets();
    static void RebalanceOpacity();
    static void FinishProjectile(Projectile* projectile);
};

// Initialises the six projectile pools: Projectile, HomingProjectile, BeamProjectile,
// LobProjectile, ArcProjectile, InstantProjectile. A pool already initialised stays as it is.
void InitProjectilePools();

}  // namespace vel
