#pragma once
// A gun weapon: turns one fire into a volley of projectiles laid out in a fan (FanPlacement.h),
// possibly spread over time (queued projectiles, "ProjectileInterval") and repeated as waves.
// Projectiles due at the fire spawn in Fire; the rest spawn from Update. When anything is queued
// the gun snapshots its weapon and projectile records, so that a volley finishes as it was fired
// even if scripts change the live records meanwhile; the snapshots stay in use until the next
// fire, cancel or reset.
// Its ring of volley marks: entry volley mod 4 is set once a projectile of that volley has hit, so
// that later hits of one volley know they are not the first; firing volley v + 4 clears what volley
// v recorded.
// Objects live in a fixed pool (32 objects, one slot never handed out, a warning above 90 %), which
// the gameplay layer initialises when it is created and empties when the world exits. Main thread
// only.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Helpers/Pool.h"

#include <array>
#include <cstdint>

namespace vel
{

class GunWeapon : public Weapon
{
public:
    static constexpr uint32_t kType = 0x42;
    static constexpr int32_t kVolleyMarks = 4;

    using PoolType = Pool<GunWeapon, 32, 90>;
    static PoolType sPool;

    GunWeapon();
    ~GunWeapon() override;

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
    // A pooled weapon bound to the record and owner; null when the pool is exhausted or the owner
    // is missing (the object then goes back).
    static GunWeapon* Create(WeaponData* data, Unit* owner);

    bool Init(WeaponData* data, Unit* owner) override;
    void Update(float dt) override;
    void ReleaseToPool(bool flag) override;
    void Reset() override;
    bool Fire(FireRequest& request) override;

    // Spawns projectile `index` of the current wave.
    void SpawnProjectiles(int32_t index);
    // Drops every queued projectile and wave (the weapon named by "AddControlOnFireEnd" gets
    // control when anything was queued).
    void CancelQueuedProjectiles();
    // The snapshots while queued projectiles use them, else the live records.
    const ProjectileData& GetActiveProjectileData() const;
    const WeaponData& GetActiveWeaponData() const;
    // The request's angle moved by the current spread, or a random angle with "RandomFireAngle".
    float GetFireAngle(const Unit* owner, const FireRequest& request) const;

    // The remainder keeps the volley's sign, so a negative volley number has no mark: false.
    bool HasVolleyHit(int32_t volley) const;
    void SetVolleyHit(int32_t volley, bool value);

    int32_t mNextProjectileIndex = 0;
    int32_t mProjectilesPerWave = 0;
    int32_t mWavesRemaining = 0;
    float mProjectileTimer = 0.0f;
    bool mUseStoredData = false;
    FireRequest mStoredFireRequest;
    Vector2 mStoredFireLocation;
    float mStoredFireAngle = 0.0f;

private:
    // Pushes the owner back when the shot would start inside an invulnerable obstacle.
    void ApplyInvulnerableRecoil(Unit* owner, Vector2 location, float angle);
    // Kills the oldest live projectiles so that the new volley stays within "ActiveProjectileCap".
    void FizzleOldProjectiles(int32_t count);

    std::array<bool, kVolleyMarks> mVolleyHits{};
    // Owned; allocated once with the object.
    WeaponData* mStoredWeaponData = nullptr;
    ProjectileData* mStoredProjectileData = nullptr;
};

template <>
struct PoolName<GunWeapon>
{
    static constexpr const char* kName = "GunWeapon";
};

}  // namespace vel
