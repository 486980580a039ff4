/*
 * Checks the generator's raw output, then the bounded, uniform and Gaussian draws built on it.
 * Many tests copy a generator and advance the copy with Next by hand, so that equal state proves
 * how many raw values a draw used. Seeds are fixed, which makes even the statistical test
 * repeatable.
 */
#include "Code/Helpers/Pcg32Random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
// Every field gets a value before Seed runs, so the Gaussian cache starts out empty.
Pcg32Random Seeded(uint64_t state, uint64_t sequence)
{
    Pcg32Random generator{0, 0, 0.0, false};
    generator.Seed(state, sequence);
    return generator;
}

TEST(Pcg32RandomTest, MatchesThePublishedReferenceSequence)
{
    // The reference generator's demo output for initial state 42 and sequence 54.
    Pcg32Random generator = Seeded(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t value : expected)
        EXPECT_EQ(generator.Next(), value);
}

TEST(Pcg32RandomTest, DefaultIsTheStartupSeedingWithAClearCache)
{
    constexpr Pcg32Random fromDefault = Pcg32Random::Default();
    Pcg32Random seeded = Seeded(Pcg32Random::kDefaultState, Pcg32Random::kDefaultSequence);
    EXPECT_EQ(fromDefault.state, seeded.state);
    EXPECT_EQ(fromDefault.increment, seeded.increment);
    // The increment must be odd for the generator to run through all 2^64 states.
    EXPECT_EQ(fromDefault.increment & 1u, 1u);
    EXPECT_FALSE(fromDefault.hasCachedGaussian);
}

TEST(Pcg32RandomTest, BoundedOfOneIsZeroAndConsumesOneDraw)
{
    Pcg32Random generator = Pcg32Random::Default();
    Pcg32Random reference = generator;
    EXPECT_EQ(generator.Bounded(1), 0u);
    reference.Next();
    EXPECT_EQ(generator.state, reference.state);
}

TEST(Pcg32RandomTest, BoundedRejectsTheBiasedLowValues)
{
    // For this bound the threshold is 2^31 - 1, so about half of the raw values are redrawn.
    const uint32_t bound = 0x80000001u;
    // The unsigned subtraction wraps to 2^32 - bound. From the threshold up there are exactly
    // 0x80000001 raw values, one for each remainder; accepting lower ones would favour some
    // results.
    const uint32_t threshold = (0u - bound) % bound;
    ASSERT_EQ(threshold, 0x7FFFFFFFu);
    Pcg32Random generator = Seeded(7, 11);
    Pcg32Random raw = generator;
    int rejected = 0;
    for (int i = 0; i < 200; ++i)
    {
        uint32_t value = raw.Next();
        while (value < threshold)
        {
            ++rejected;
            value = raw.Next();
        }
        ASSERT_EQ(generator.Bounded(bound), value % bound);
        // Equal state shows that each rejected value cost one draw, no more and no fewer.
        ASSERT_EQ(generator.state, raw.state);
    }
    EXPECT_GT(rejected, 50);
}

TEST(Pcg32RandomTest, BoundedOfZeroDrawsNothing)
{
    Pcg32Random generator = Pcg32Random::Default();
    const uint64_t before = generator.state;
    // A bound of 0 has no valid remainder, so it must return before any modulo, unlike a bound of
    // 1, which still draws.
    EXPECT_EQ(generator.Bounded(0), 0u);
    EXPECT_EQ(generator.state, before);
}

TEST(Pcg32RandomTest, UniformIsTheNextValueScaledByTwoToTheMinus32)
{
    Pcg32Random generator = Seeded(3, 5);
    Pcg32Random raw = generator;
    // Exact equality holds because a double stores any 32-bit value exactly and dividing by 2^32
    // only changes the exponent. The largest result stays below 1.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(generator.Uniform(), static_cast<double>(raw.Next()) / 4294967296.0);
}

TEST(Pcg32RandomTest, GaussianPairsShareOneAcceptedDrawAndCacheTheSecond)
{
    Pcg32Random generator = Seeded(99, 1);
    generator.Gaussian();
    ASSERT_TRUE(generator.hasCachedGaussian);
    const double cached = generator.cachedGaussian;
    const uint64_t stateAfterPair = generator.state;
    // The second call only empties the cache; the third has to draw again.
    EXPECT_EQ(generator.Gaussian(), cached);
    EXPECT_EQ(generator.state, stateAfterPair);
    EXPECT_FALSE(generator.hasCachedGaussian);
    generator.Gaussian();
    EXPECT_NE(generator.state, stateAfterPair);
}

TEST(Pcg32RandomTest, GaussianDrawsAreStandardNormal)
{
    Pcg32Random generator = Seeded(2024, 17);
    constexpr int kDraws = 200000;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    int withinOne = 0;
    for (int i = 0; i < kDraws; ++i)
    {
        const double value = generator.Gaussian();
        sum += value;
        sumOfSquares += value * value;
        withinOne += std::fabs(value) < 1.0 ? 1 : 0;
    }
    const double mean = sum / kDraws;
    // The standard error of the mean is 1 / sqrt(200000), about 0.0022, so 0.01 leaves more than
    // four of them. A normal distribution has about 68.27% of its values within one deviation.
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_NEAR(sumOfSquares / kDraws - mean * mean, 1.0, 0.02);
    EXPECT_NEAR(static_cast<double>(withinOne) / kDraws, 0.6827, 0.01);
}
}  // namespace
}  // namespace vel
