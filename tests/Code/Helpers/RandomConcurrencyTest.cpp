/*
 * Checks that the random state belongs to the thread: two new threads draw four values each, and
 * both must match a default generator run alongside.
 */
#include "Code/Helpers/Random.h"

#include "Code/Helpers/Pcg32Random.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
std::vector<float> FirstDraws()
{
    std::vector<float> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(RandomFraction());
    return draws;
}

TEST(RandomConcurrencyTest, EveryNewThreadStartsFromTheDefaultSequence)
{
    Pcg32Random reference = Pcg32Random::Default();
    std::vector<float> expected;
    // The reference yields doubles, so each is narrowed to float first to make the exact
    // comparison valid.
    for (int i = 0; i < 4; ++i)
        expected.push_back(static_cast<float>(reference.Uniform()));
    std::vector<float> first;
    std::vector<float> second;
    std::thread a([&] { first = FirstDraws(); });
    std::thread b([&] { second = FirstDraws(); });
    // The joins must precede the checks, since the threads write to these vectors.
    a.join();
    b.join();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}
}  // namespace
}  // namespace vel
