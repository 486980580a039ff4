#pragma once
// A combat effect (a status or damage-over-time a hit applies). Present so far: its fixed pool (256
// objects, one slot never handed out, a warning above 90 %), which the gameplay layer initialises
// when it is created and empties when the world exits; the effect itself comes with combat. Main
// thread only.
#include "Code/Helpers/Pool.h"

namespace vel
{

class Effect
{
public:
    using PoolType = Pool<Effect, 256, 90>;
    static PoolType sPool;

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
};

template <>
struct PoolName<Effect>
{
    static constexpr const char* kName = "Effect";
};

}  // namespace vel
