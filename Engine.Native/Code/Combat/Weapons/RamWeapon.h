#pragma once
// A ram weapon: charges its owner forward. Present so far: the binding to its pool and the ramming
// flag that other weapons' requests end; the ram itself comes with the weapon kinds, and until then
// it fires the base fire (its ending is a stand-in, RamWeaponLeastForm.cpp).
// Objects live in a fixed pool (32 objects, one slot never handed out, a warning above 90 %), which
// the gameplay layer initialises when it is created and empties when the world exits. Main thread
// only.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Pool.h"

#include <cstdint>

namespace vel
{

class RamWeapon : public Weapon
{
public:
    static constexpr uint32_t kType = 0x82;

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

    void ReleaseToPool(bool flag) override;
    void Reset() override;

    // Ends a ram in progress: the ramming flag and the paused reload clear; nothing when idle.
    void EndRam(bool interrupted);

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    bool mRamming = false;
};

template <>
struct PoolName<RamWeapon>
{
    static constexpr const char* kName = "RamWeapon";
};

}  // namespace vel
