#pragma once
// A gun weapon: fires volleys of projectiles. Present so far: the binding to its pool and its ring
// of volley marks: entry volley mod 4 is set once a projectile of that volley has hit, so that later
// hits of one volley know they are not the first. Its volleys come with the weapon kinds; until then
// it fires the base fire.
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

    GunWeapon() : Weapon(kType) {}

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
    // A pooled weapon bound to the record and owner; null when the pool is exhausted or the owner
    // is missing (the object then goes back).
    static GunWeapon* Create(WeaponData* data, Unit* owner);

    void ReleaseToPool(bool flag) override;
    void Reset() override;

    // The remainder keeps the volley's sign, so a negative volley number has no mark: false.
    bool HasVolleyHit(int32_t volley) const;
    void SetVolleyHit(int32_t volley, bool value);

private:
    std::array<bool, kVolleyMarks> mVolleyHits{};
};

template <>
struct PoolName<GunWeapon>
{
    static constexpr const char* kName = "GunWeapon";
};

}  // namespace vel
