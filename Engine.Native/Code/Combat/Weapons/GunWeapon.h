#pragma once
// A gun weapon. Present so far: its fixed pool (32 objects, one slot never handed out, a warning
// above 90 %), which the gameplay layer initialises when it is created and empties when the world
// exits, and its ring of volley marks: entry volley mod 4 is set once a projectile of that volley
// has hit, so that later hits of one volley know they are not the first. Firing comes with combat.
// Main thread only.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Helpers/Pool.h"

#include <array>
#include <cstdint>

namespace vel
{

class GunWeapon : public Weapon
{
public:
    static constexpr int32_t kVolleyMarks = 4;

    using PoolType = Pool<GunWeapon, 32, 90>;
    static PoolType sPool;

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();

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
