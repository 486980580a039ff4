/*
 * Tests the free random functions, which draw from the calling thread's generator. Tests that need
 * a repeatable sequence seed the thread first; the others check bounds that hold for any sequence,
 * or tallies with wide margins. Integer ranges leave out their upper end, while float ranges are
 * checked with it included.
 */
#include "Code/Helpers/Random.h"

#include "Code/Helpers/RandomNumberGenerator.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
TEST(RandomTest, SeedingTheThreadRepeatsItsSequence)
{
    RandomNumberGenerator::SeedThread(4711);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(RandomFraction());
    RandomNumberGenerator::SeedThread(4711);
    for (float value : first)
        EXPECT_EQ(RandomFraction(), value);
}

TEST(RandomTest, IntegerRangesExcludeTheirUpperEnd)
{
    RandomNumberGenerator::SeedThread(1);
    // An empty range has no value to pick and returns its lower end; an index into nothing is 0.
    EXPECT_EQ(RandomIntRange(5, 5), 5);
    EXPECT_EQ(RandomIndex(0), 0u);
    for (int i = 0; i < 200; ++i)
    {
        // The range from -4 up to but not including -3 holds one value, so an upper end wrongly
        // included would soon appear.
        ASSERT_EQ(RandomIntRange(-4, -3), -4);
        const int32_t value = RandomIntRange(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        ASSERT_LT(RandomIndex(7), 7u);
    }
}

TEST(RandomTest, FloatRangesScaleOneUniformDraw)
{
    for (int i = 0; i < 200; ++i)
    {
        const float fraction = RandomFraction();
        ASSERT_GE(fraction, 0.0f);
        // One is allowed because a double just below 1 can round up to 1.0f when narrowed to
        // float.
        ASSERT_LE(fraction, 1.0f);
        const float scaled = RandomFloat(10.0f);
        ASSERT_GE(scaled, 0.0f);
        ASSERT_LE(scaled, 10.0f);
        const float ranged = RandomFloatRange(-1.0f, -0.5f);
        ASSERT_GE(ranged, -1.0f);
        ASSERT_LE(ranged, -0.5f);
    }
}

TEST(RandomTest, ChanceOfOneAlwaysSucceedsAndReportsItsDraw)
{
    RandomNumberGenerator::SeedThread(8);
    int halfSuccesses = 0;
    for (int i = 0; i < 1000; ++i)
    {
        // Starts outside the valid range, so the checks below fail if the draw is not written
        // back.
        float draw = -1.0f;
        ASSERT_TRUE(RandomChance(1.0, &draw));
        ASSERT_GE(draw, 0.0f);
        ASSERT_LE(draw, 1.0f);
        // Probability 0 succeeds only on a draw of exactly 0.
        ASSERT_EQ(RandomChance(0.0, &draw), draw == 0.0f);
        halfSuccesses += RandomChance(0.5) ? 1 : 0;
    }
    // For 1000 even chances the standard deviation is about 15.8, so a margin of 80 around 500 is
    // some five deviations.
    EXPECT_GT(halfSuccesses, 420);
    EXPECT_LT(halfSuccesses, 580);
}

TEST(RandomTest, CoinFlipsComeUpBothWays)
{
    int heads = 0;
    int altHeads = 0;
    for (int i = 0; i < 1000; ++i)
    {
        heads += RandomBool() ? 1 : 0;
        altHeads += RandomCoinFlip() ? 1 : 0;
    }
    // No seed is set in this test, so the margin is wider, about six deviations either way.
    EXPECT_GT(heads, 400);
    EXPECT_LT(heads, 600);
    EXPECT_GT(altHeads, 400);
    EXPECT_LT(altHeads, 600);
}
}  // namespace
}  // namespace vel
