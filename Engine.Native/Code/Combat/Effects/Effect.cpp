#include "Code/Combat/Effects/Effect.h"

namespace vel
{

Effect::PoolType Effect::sPool;

void Effect::InitPool()
{
    sPool.Init();
}

void Effect::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

}  // namespace vel
