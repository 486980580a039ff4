#pragma once
// The registry of 64 seedable random generators addressed by id, which the game scripts seed and
// draw from, and a second bank of 64 that serves only the normally distributed draws.
//
// A draw is valid only for an id from 0 to 63 whose slot has been seeded (by Create or Seed);
// any other id reports "id is out of range" and yields 0 without touching a generator. Slots are
// never released. Seeding a slot restarts its uniform sequence from the seed and restarts its
// Gaussian generator from the default start-up state (cache cleared), so after Seed(s, id) every
// draw of that id, Gaussian ones included, is a pure function of s and the draws since.
//
// Not thread-safe: the application shell and the scripts use it from the thread that runs them.
#include <cstdint>
#include <string>

namespace vel
{
namespace RandomNumberGenerator
{
constexpr int32_t kMaxGenerators = 64;
constexpr int32_t kCreateId = -1;

// id -1 takes the first unused slot ("Exceeded max number of random number generators" and 0 when
// all 64 are taken); 0..63 reseeds that slot. Returns the slot. Seeding id 1 also records the
// seed for bug and crash reports.
int32_t Seed(int32_t seed, int32_t id);
int32_t Create(int32_t seed);

// In [min, max], both inclusive; the full 32-bit range returns min without drawing.
int32_t RandomInt(int32_t min, int32_t max, int32_t id);
// In [0, bound); 0 when bound is 0.
int32_t RandomBelow(uint32_t bound, int32_t id);
// In [0, 1).
double Random(int32_t id);
double RandomGaussian(int32_t id);

// "Not yet seeded." until id 1 has been seeded, else the seed last given to id 1.
std::string GetRunSeedText();

// Reseeds the calling thread's own generator (the one behind RandomFloat and its companions).
void SeedThread(uint32_t seed);

// Introspection: slots taken, and draws from a slot since its last seeding.
int32_t GetGeneratorCount();
uint32_t GetDrawCount(int32_t id);

// Back to the start-up state (every slot free and default-seeded). For tests.
void ResetRegistry();
}  // namespace RandomNumberGenerator
}  // namespace vel
