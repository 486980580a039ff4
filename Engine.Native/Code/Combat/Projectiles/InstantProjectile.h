#pragma once
// A projectile that hits without flying (mask 0x2211): placed on or near its target when fired,
// it resolves its hit on the target, and its jumps, inside the fire itself; afterwards its update
// only runs the start delay, pause, blast and fuses. Pool: 108 objects, a warning above 80 %, owned
// by the projectile manager.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class InstantProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x2211;
    // The width of the sight line from the owner to the target.
    static constexpr float kInstantSightWidth = 12.0f;

    InstantProjectile() : Projectile(kType) {}

    // The projectile manager launches instants with their spawner through the overload below.
    using Projectile::Launch;
    // Places the projectile at the spawner, the target or the fire origin (scattered within the
    // data's SpawnRadius), launches it and resolves the hit: a Fuse of 0 or less detonates there
    // instead; without penetrations the owner must see the target (a projectile without an owner
    // sees nothing).
    void Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request, HashGuid groupName,
                Thing* spawner, int32_t fireIndex, int32_t volley);
    bool Update(float dt) override;

private:
    void ResolveHit(Vector2 location, const FireRequest& request);
};

template <>
struct PoolName<InstantProjectile>
{
    static constexpr const char* kName = "InstantProjectile";
};

}  // namespace vel
