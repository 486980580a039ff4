#pragma once
// A ram weapon: lets its owner charge forward for a time ("Duration") or a distance
// ("RamTotalDistance"), dropping projectiles on a timer ("ProjectileInterval") or every so many
// units of travel ("RamDistanceInterval"), and ends with an optional push ("RamEndVelocity"). The
// base fire does not run for a ram: Fire applies the fire effects and the self velocity itself.
// The ram ends by time or distance (EndRam false), when the owner dies (EndRam true) or when a
// handled fire request asks for it ("EndRamWeaponOnRelease"). Its distance counter adds, every
// update, the distance from the last interval point, so it grows faster the farther the owner gets
// from that point; it is not the length of the path.
// Objects live in a fixed pool (32 objects, one slot never handed out, a warning above 90 %), which
// the gameplay layer initialises when it is created and empties when the world exits. Main thread
// only.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Helpers/Pool.h"

#include <cstdint>

namespace vel
{

class RamWeapon : public Weapon
{
public:
    static constexpr uint32_t kType = 0x82;
    // The end-of-ram warning flash: white, pulsing at this rate between these values.
    static constexpr float kFlashRate = 8.0f;
    static constexpr float kFlashMin = 0.0f;
    static constexpr float kFlashMax = 0.8f;

    using PoolType = Pool<RamWeapon, 32, 90>;
    static PoolType sPool;

    RamWeapon() : Weapon(kType) {}

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
    // A pooled weapon bound to the record and owner; null when the pool is exhausted or the owner
    // is missing (the object then goes back).
    static RamWeapon* Create(WeaponData* data, Unit* owner);

    void Update(float dt) override;
    void ReleaseToPool(bool flag) override;
    void Reset() override;
    bool HandleFireRequest(float dt, FireRequest& request) override;
    bool Fire(FireRequest& request) override;

    // Ends a ram in progress; nothing when idle.
    void EndRam(bool interrupted);
    // Fires the weapon's projectile from the owner (or refreshes the live ones with
    // "RefreshProjectileOnFire") when `spawn`; "RamReappliesVelocity" pushes the owner again.
    void SpawnProjectile(Unit* owner, FireRequest& request, bool spawn);

    bool mRamming = false;
    float mRamTimeRemaining = 0.0f;
    float mProjectileTimer = 0.0f;
    float mRamDistance = 0.0f;
    bool mFlashStarted = false;
    Vector2 mIntervalLocation;
};

template <>
struct PoolName<RamWeapon>
{
    static constexpr const char* kName = "RamWeapon";
};

}  // namespace vel
