/*
 * Tests a bank of generators addressed by a small id, which the whole process shares. Create takes
 * the first free slot, Seed fills or restarts a given one, and the draw functions refuse an id
 * that was never seeded. Errors are reported through asserts and answered with 0, which is also a
 * valid id and a possible draw, so the tests check the report along with the value. Seeding
 * restarts a slot's sequence, its draw count and its Gaussian state.
 */
#include "Code/Helpers/RandomNumberGenerator.h"

#include "Code/Helpers/Pcg32Random.h"
#include "Support/AssertRecorder.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
namespace Rng = RandomNumberGenerator;

class RandomNumberGeneratorTest : public testing::Test
{
protected:
    // The bank outlives a test, so it is emptied on both sides: before, to get slot 0 first, and
    // after, to leave nothing for other tests.
    void SetUp() override { Rng::ResetRegistry(); }
    void TearDown() override { Rng::ResetRegistry(); }

    static std::vector<double> Draws(int32_t id, int count)
    {
        std::vector<double> values;
        for (int i = 0; i < count; ++i)
            values.push_back(Rng::Random(id));
        return values;
    }
};

TEST_F(RandomNumberGeneratorTest, CreateTakesSlotsFromZeroAndReseedingRepeatsTheSequence)
{
    EXPECT_EQ(Rng::Create(1234), 0);
    EXPECT_EQ(Rng::Create(99), 1);
    EXPECT_EQ(Rng::GetGeneratorCount(), 2);
    const std::vector<double> first = Draws(0, 8);
    EXPECT_EQ(Rng::Seed(1234, 0), 0);
    EXPECT_EQ(Draws(0, 8), first);
    EXPECT_EQ(Rng::GetGeneratorCount(), 2);

    // The seed is sign-extended and paired with the standard stream.
    Pcg32Random reference{0, 0, 0.0, false};
    // Widened with its sign, -5 becomes 0xFFFFFFFFFFFFFFFB. Zero extension would give
    // 0x00000000FFFFFFFB and so a different seed.
    reference.Seed(static_cast<uint64_t>(int64_t{-5}), Pcg32Random::kDefaultSequence);
    Rng::Seed(-5, 1);
    EXPECT_EQ(Rng::Random(1), reference.Uniform());
}

TEST_F(RandomNumberGeneratorTest, DrawsFromAnIdThatWasNeverSeededReportAndYieldZero)
{
    test::AssertRecorder recorder;
    // The bank is empty, so ids 0 and 3 are in range but unseeded, while -1 and 64 lie outside the
    // slots 0 to 63. The four cases get the same report.
    EXPECT_EQ(Rng::Random(0), 0.0);
    EXPECT_EQ(Rng::RandomInt(1, 10, -1), 0);
    EXPECT_EQ(Rng::RandomGaussian(64), 0.0);
    EXPECT_EQ(Rng::RandomBelow(5, 3), 0);
    ASSERT_EQ(recorder.Count(), 4u);
    for (const test::AssertRecord& record : recorder.Records())
    {
        EXPECT_EQ(record.mExpression, "false");
        EXPECT_EQ(record.mMessage, "id is out of range");
    }
}

TEST_F(RandomNumberGeneratorTest, ASlotSeededOutOfOrderCanBeDrawnFrom)
{
    Rng::Create(1);
    EXPECT_EQ(Rng::Seed(77, 5), 5);
    // The count is of seeded slots, here 0 and 5, and not the highest id plus one.
    EXPECT_EQ(Rng::GetGeneratorCount(), 2);
    const double value = Rng::Random(5);
    // A refused draw yields 0, so a value above it shows that slot 5 really drew.
    EXPECT_GT(value, 0.0);
    test::AssertRecorder recorder;
    Rng::Random(3);  // between the two seeded slots, never seeded itself
    EXPECT_TRUE(recorder.Saw("id is out of range"));
    // The next creation takes the first free slot.
    EXPECT_EQ(Rng::Create(2), 1);
}

TEST_F(RandomNumberGeneratorTest, SeedingOutsideTheBankReportsAndChangesNothing)
{
    test::AssertRecorder recorder;
    EXPECT_EQ(Rng::Seed(5, 64), 0);
    EXPECT_EQ(Rng::Seed(5, -2), 0);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("id is out of range"));
    EXPECT_EQ(Rng::GetGeneratorCount(), 0);
}

TEST_F(RandomNumberGeneratorTest, TheSixtyFifthCreationReportsAndHandsBackIdZero)
{
    for (int i = 0; i < Rng::kMaxGenerators; ++i)
        ASSERT_EQ(Rng::Create(i), i);
    const std::vector<double> before = Draws(0, 1);
    // Slot 0 was created with seed 0, so seeding it again rewinds it to the draw just stored in
    // `before`. The comparison at the end then fails if the refused creation changed its state.
    Rng::Seed(0, 0);
    test::AssertRecorder recorder;
    EXPECT_EQ(Rng::Create(500), 0);
    EXPECT_TRUE(recorder.Saw("Exceeded max number of random number generators"));
    // Generator 0 was not reseeded by the refused creation.
    EXPECT_EQ(Draws(0, 1), before);
}

TEST_F(RandomNumberGeneratorTest, RandomIntCoversBothEndsAndTheFullRange)
{
    Rng::Create(42);
    EXPECT_EQ(Rng::RandomInt(7, 7, 0), 7);
    // A range of a single value still uses up a draw, unlike the full range below.
    EXPECT_EQ(Rng::GetDrawCount(0), 1u);

    // The full 32-bit range has bound 0: min comes back and no value is drawn.
    Rng::Seed(42, 0);
    // The bound is max - min + 1, which is 2^32 here and wraps to 0 in 32 bits. The next draw is
    // then compared with the first one after a fresh seed, to show the sequence did not move.
    EXPECT_EQ(Rng::RandomInt(INT_MIN, INT_MAX, 0), INT_MIN);
    const double afterFullRange = Rng::Random(0);
    Rng::Seed(42, 0);
    EXPECT_EQ(Rng::Random(0), afterFullRange);

    bool sawMin = false;
    bool sawMax = false;
    // With seven possible values, 2000 draws all but surely reach both ends, and the fixed seed
    // makes the outcome the same on every run.
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t value = Rng::RandomInt(-3, 3, 0);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        sawMin |= value == -3;
        sawMax |= value == 3;
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(Rng::RandomBelow(0, 0), 0);
}

TEST_F(RandomNumberGeneratorTest, RunSeedTextWaitsForGeneratorOne)
{
    Rng::Create(10);
    // Neither creating nor reseeding slot 0 sets the text. Slot 1 is then seeded directly, without
    // a Create.
    Rng::Seed(11, 0);
    EXPECT_EQ(Rng::GetRunSeedText(), "Not yet seeded.");
    Rng::Seed(-123, 1);
    EXPECT_EQ(Rng::GetRunSeedText(), "-123");
}

TEST_F(RandomNumberGeneratorTest, ReseedingRestartsTheGaussianSequenceAndDropsItsCache)
{
    Rng::Create(1);
    Pcg32Random reference = Pcg32Random::Default();
    const double first = reference.Gaussian();
    const double second = reference.Gaussian();

    // Gaussian values come in pairs: one is returned and the other kept for the next call. Without
    // dropping it, the draw after seeding would return `second`.
    EXPECT_EQ(Rng::RandomGaussian(0), first);  // leaves `second` cached
    Rng::Seed(2, 0);
    EXPECT_EQ(Rng::RandomGaussian(0), first);
    EXPECT_EQ(Rng::RandomGaussian(0), second);
    // Any seed restarts the same sequence: Gaussian draws do not depend on the seed's value.
    Rng::Seed(999, 0);
    EXPECT_EQ(Rng::RandomGaussian(0), first);
}

TEST_F(RandomNumberGeneratorTest, DrawCountsFollowDrawsAndRestartOnSeeding)
{
    Rng::Create(5);
    Rng::Random(0);
    Rng::RandomInt(0, 9, 0);
    Rng::RandomBelow(4, 0);
    // Each of the three kinds of draw adds one to the same counter.
    EXPECT_EQ(Rng::GetDrawCount(0), 3u);
    Rng::Seed(5, 0);
    EXPECT_EQ(Rng::GetDrawCount(0), 0u);
}
}  // namespace
}  // namespace vel
