#pragma once
// A gun weapon. Present so far: its fixed pool (32 objects, one slot never handed out, a warning
// above 90 %), which the gameplay layer initialises when it is created and empties when the world
// exits; the gun weapon itself comes with combat. Main thread only.
#include "Code/Helpers/Pool.h"

namespace vel
{

class GunWeapon
{
public:
    using PoolType = Pool<GunWeapon, 32, 90>;
    static PoolType sPool;

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
};

template <>
struct PoolName<GunWeapon>
{
    static constexpr const char* kName = "GunWeapon";
};

}  // namespace vel
