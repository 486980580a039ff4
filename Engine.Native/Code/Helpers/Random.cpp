/*
 * Maps draws of the calling thread's generators onto floats, integer ranges, yes-or-no answers and
 * directions. RandomCoinFlip and SeedCoinFlip use tRandomAlt, and the other functions use tRandom.
 */
#include "Code/Helpers/Random.h"

#include "Code/Helpers/Pcg32Random.h"
#include "Code/Helpers/RandomNumberGenerator.h"

#include <cmath>

namespace vel
{
namespace
{
constinit thread_local Pcg32Random tRandom = Pcg32Random::Default();
constinit thread_local Pcg32Random tRandomAlt = Pcg32Random::Default();

float DrawU()
{
    return static_cast<float>(tRandom.Uniform());
}
}  // namespace

float RandomFraction()
{
    return DrawU();
}

float RandomFloat(float max)
{
    return DrawU() * max;
}

float RandomFloatRange(float min, float max)
{
    return min + DrawU() * (max - min);
}

int32_t RandomIntRange(int32_t min, int32_t max)
{
    if (max == min)
        return min;
    // Unsigned arithmetic avoids signed overflow: from -2000000000 to 2000000000 the span is
    // 4000000000, which fits, and adding the minimum back wraps to the right value.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    return static_cast<int32_t>(static_cast<uint32_t>(min) + tRandom.Bounded(span));
}

uint32_t RandomIndex(uint32_t count)
{
    return count == 0 ? 0u : tRandom.Bounded(count);
}

bool RandomChance(double probability, float* outDraw)
{
    const float u = DrawU();
    if (outDraw)
        *outDraw = u;
    // Not the same as u <= probability: a NaN probability makes the comparison false and so counts
    // as success.
    return !(probability < u);
}

bool RandomBool()
{
    return tRandom.Bounded(2) == 1;
}

Vector2 RandomUnitVector()
{
    const float angle = static_cast<float>(static_cast<double>(tRandom.Next()) * 0x1p-32 * 6.2831855);
    return Vector2(std::cos(angle), std::sin(angle));
}

bool RandomCoinFlip()
{
    return tRandomAlt.Bounded(2) == 1;
}

void SeedCoinFlip(uint64_t seed)
{
    tRandomAlt.Seed(seed, Pcg32Random::kDefaultSequence);
}

void RandomNumberGenerator::SeedThread(uint32_t seed)
{
    tRandom.ClearGaussian();
    // The sequence is fixed, so threads given equal seeds draw equal values.
    tRandom.Seed(seed, Pcg32Random::kDefaultSequence);
}

}  // namespace vel
