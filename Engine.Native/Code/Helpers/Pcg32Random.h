#pragma once
// One PCG32 generator (the PCG-XSH-RR variant: 64-bit state, 32-bit output), a plain value
// record. Every owner seeds it explicitly; kDefault is the start-up seeding that generators not
// seeded by their user begin from. Seed leaves the Gaussian cache alone: callers that reseed
// clear it first (ClearGaussian) so no value of the old sequence leaks into the new one.
#include <cstdint>

namespace vel
{

struct Pcg32Random
{
    static constexpr uint64_t kMultiplier = 0x5851F42D4C957F2Dull;
    static constexpr uint64_t kDefaultState = 0x853C49E6748FEA9Bull;
    static constexpr uint64_t kDefaultSequence = 0xDA3E39CB94B95BDBull;

    uint64_t state;
    uint64_t increment;  // always odd: selects the stream
    double cachedGaussian;
    bool hasCachedGaussian;

    constexpr void Seed(uint64_t initState, uint64_t sequence)
    {
        state = 0;
        increment = (sequence << 1) | 1u;
        Next();
        state += initState;
        Next();
    }

    constexpr void ClearGaussian()
    {
        cachedGaussian = 0.0;
        hasCachedGaussian = false;
    }

    constexpr uint32_t Next()
    {
        const uint64_t old = state;
        state = old * kMultiplier + increment;
        const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
        const uint32_t rotation = static_cast<uint32_t>(old >> 59);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    // Uniform in [0, bound) without modulo bias. A bound of 0 gives 0 without drawing.
    uint32_t Bounded(uint32_t bound);
    // Uniform in [0, 1): the next value times 2^-32.
    double Uniform();
    // Standard normal (mean 0, deviation 1), Marsaglia's polar method; every second call returns
    // the cached partner of the previous pair.
    double Gaussian();

    // A generator in the default start-up state, Gaussian cache clear.
    static constexpr Pcg32Random Default()
    {
        Pcg32Random generator{0, 0, 0.0, false};
        generator.Seed(kDefaultState, kDefaultSequence);
        return generator;
    }
};

}  // namespace vel
