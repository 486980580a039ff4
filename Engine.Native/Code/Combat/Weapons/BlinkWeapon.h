#pragma once
// A blink weapon: moves its owner. Present so far: the binding to its pool; the blink itself comes
// with the weapon kinds, and until then it fires the base fire.
// Objects live in a fixed pool (32 objects, one slot never handed out, a warning above 90 %), which
// the gameplay layer initialises when it is created and empties when the world exits. Main thread
// only.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Helpers/Pool.h"

#include <cstdint>

namespace vel
{

class BlinkWeapon : public Weapon
{
public:
    static constexpr uint32_t kType = 0x22;

    using PoolType = Pool<BlinkWeapon, 32, 90>;
    static PoolType sPool;

    BlinkWeapon() : Weapon(kType) {}

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
    // A pooled weapon bound to the record and owner; null when the pool is exhausted or the owner
    // is missing (the object then goes back).
    static BlinkWeapon* Create(WeaponData* data, Unit* owner);

    void ReleaseToPool(bool flag) override;
    void Reset() override;
};

template <>
struct PoolName<BlinkWeapon>
{
    static constexpr const char* kName = "BlinkWeapon";
};

}  // namespace vel
