#pragma once
// The engine's free random functions, drawing from the calling thread's own PCG32 generator.
// Every thread starts from the same default seeding, so threads other than the main one (which
// the application reseeds at start) draw the same sequence. No locking: each thread has its own.
//
// u below is a uniform draw in [0, 1) converted to float, which rounds the top 128 of the 2^32
// draws up to exactly 1.0; that is why the float results may reach their upper end.
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

// u, in [0, 1].
float RandomFraction();
// u * max.
float RandomFloat(float max);
// min + u * (max - min).
float RandomFloatRange(float min, float max);
// In [min, max): the upper end is excluded; min when max equals min.
int32_t RandomIntRange(int32_t min, int32_t max);
// In [0, count), for picking an element of a list; 0 when count is 0.
uint32_t RandomIndex(uint32_t count);
// True unless probability < u, so 1 always succeeds and 0 only when u is exactly 0. The draw u
// is stored in `outDraw` when given.
bool RandomChance(double probability, float* outDraw = nullptr);
// A fair coin: Bounded(2) gives 1.
bool RandomBool();
// (cos a, sin a) with a = draw * 2^-32 * 6.2831855.
Vector2 RandomUnitVector();
// The same coin on a second per-thread generator, used by the live editor so that its flips do
// not shift the sequence the game draws.
bool RandomCoinFlip();
// Reseeds the calling thread's coin generator, so that a test can fix the flips it sees.
void SeedCoinFlip(uint64_t seed);

}  // namespace vel
