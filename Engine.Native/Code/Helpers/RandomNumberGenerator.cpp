/*
 * Hands out random numbers from a fixed table of slots, where every public draw first goes through
 * GeneratorFor to check the id and count the draw. Seed and Create both end in SeedSlot, which
 * resets the uniform generator, the Gaussian generator and the draw count of a slot together. The
 * state is file-wide and unlocked, so calls must not overlap.
 */
#include "Code/Helpers/RandomNumberGenerator.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Pcg32Random.h"

#include <array>
#include <cstdio>

namespace vel
{
namespace RandomNumberGenerator
{
namespace
{
using Bank = std::array<Pcg32Random, kMaxGenerators>;

constexpr Bank DefaultBank()
{
    Bank bank{};
    for (Pcg32Random& generator : bank)
        generator = Pcg32Random::Default();
    return bank;
}

// Constant initialisation makes the tables ready before any dynamic initialiser runs, so static
// start-up order does not matter.
constinit Bank sGenerators = DefaultBank();
constinit Bank sGaussianGenerators = DefaultBank();
constinit std::array<int32_t, kMaxGenerators> sUseCounts{};
constinit std::array<uint32_t, kMaxGenerators> sDrawCounts{};
constinit int32_t sGeneratorCount = 0;
constinit int32_t sRunSeed = 0;

// A slot may be drawn from once it has been seeded; the id doubles as the array index.
Pcg32Random* GeneratorFor(int32_t id)
{
    // The range tests come first because the use count is indexed with the same id.
    if (id < 0 || id >= kMaxGenerators || sUseCounts[id] <= 0)
    {
        VEL_ASSERT_FAIL_MSG("id is out of range");
        return nullptr;
    }
    ++sDrawCounts[id];
    return &sGenerators[id];
}

void SeedSlot(int32_t slot, int32_t seed)
{
    Pcg32Random& generator = sGenerators[slot];
    generator.ClearGaussian();
    // Widening through int64_t keeps the sign: seed -1 becomes 64 one bits, not
    // 0x00000000FFFFFFFF.
    generator.Seed(static_cast<uint64_t>(static_cast<int64_t>(seed)), Pcg32Random::kDefaultSequence);
    sGaussianGenerators[slot] = Pcg32Random::Default();
    sDrawCounts[slot] = 0;
    // Only the first seeding of a slot takes it; a reseed raises its use count but not the number
    // of slots taken.
    if (sUseCounts[slot] == 0)
        ++sGeneratorCount;
    ++sUseCounts[slot];
}
}  // namespace

int32_t Seed(int32_t seed, int32_t id)
{
    if (id == 1)
        sRunSeed = seed;
    if (id == kCreateId)
    {
        if (sGeneratorCount >= kMaxGenerators)
        {
            VEL_ASSERT_FAIL_MSG("Exceeded max number of random number generators");
            return 0;
        }
        int32_t slot = 0;
        // Needs no bound of its own: fewer than kMaxGenerators slots are taken here, so a free one
        // exists.
        while (sUseCounts[slot] > 0)
            ++slot;
        SeedSlot(slot, seed);
        return slot;
    }
    if (id < 0 || id >= kMaxGenerators)
    {
        VEL_ASSERT_FAIL_MSG("id is out of range");
        return 0;
    }
    SeedSlot(id, seed);
    return id;
}

int32_t Create(int32_t seed)
{
    return Seed(seed, kCreateId);
}

int32_t RandomInt(int32_t min, int32_t max, int32_t id)
{
    Pcg32Random* generator = GeneratorFor(id);
    if (!generator)
        return 0;
    // Unsigned arithmetic avoids signed overflow. For -3 to 3 the bound is 7 and the offset 0 to
    // 6; for the full 32-bit range it wraps to 0, which Bounded is never given.
    const uint32_t bound = static_cast<uint32_t>(max) + 1u - static_cast<uint32_t>(min);
    const uint32_t offset = bound == 0 ? 0u : generator->Bounded(bound);
    return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

int32_t RandomBelow(uint32_t bound, int32_t id)
{
    Pcg32Random* generator = GeneratorFor(id);
    if (!generator || bound == 0)
        return 0;
    return static_cast<int32_t>(generator->Bounded(bound));
}

double Random(int32_t id)
{
    Pcg32Random* generator = GeneratorFor(id);
    return generator ? generator->Uniform() : 0.0;
}

double RandomGaussian(int32_t id)
{
    // Called for its id check and draw count only; the number comes from the second bank, so the
    // uniform sequence does not advance.
    if (!GeneratorFor(id))
        return 0.0;
    return sGaussianGenerators[id].Gaussian();
}

std::string GetRunSeedText()
{
    if (sUseCounts[1] <= 0)
        return "Not yet seeded.";
    char text[16];
    snprintf(text, sizeof(text), "%d", sRunSeed);
    return text;
}

int32_t GetGeneratorCount()
{
    return sGeneratorCount;
}

uint32_t GetDrawCount(int32_t id)
{
    return id >= 0 && id < kMaxGenerators ? sDrawCounts[id] : 0u;
}

void ResetRegistry()
{
    sGenerators = DefaultBank();
    sGaussianGenerators = DefaultBank();
    sUseCounts.fill(0);
    sDrawCounts.fill(0);
    sGeneratorCount = 0;
    sRunSeed = 0;
}

}  // namespace RandomNumberGenerator
}  // namespace vel
