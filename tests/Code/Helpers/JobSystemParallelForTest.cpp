/*
 * Checks how ParallelFor and ParallelForSpan cut a range, in what order the pieces run and what
 * names their jobs get. The functors log the bounds they receive in sPieces and add one to the
 * items, so a test can tell a wrong cut from an item skipped or visited twice. The fixture empties
 * that log and starts the job system before a test and cleans it up afterwards.
 */
#include "Code/Helpers/JobSystemParallelFor.h"

#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
using Piece = std::pair<uint64_t, uint64_t>;
std::vector<Piece> sPieces;

struct RecordRange
{
    void operator()(int* items, uint64_t begin, uint64_t end) const
    {
        sPieces.emplace_back(begin, end);
        for (uint64_t i = begin; i < end; ++i)
            items[i] += 1;
    }
};

struct RecordSpan
{
    const int* mBase;
    void operator()(Span<int> piece) const
    {
        // Turns the piece back into indices of the whole array, so mBase must point at that
        // array's first item: a piece of 26 items at mBase + 75 is logged as {75, 101}.
        const uint64_t begin = static_cast<uint64_t>(piece.Data() - mBase);
        sPieces.emplace_back(begin, begin + piece.Size());
        for (int& item : piece)
            item += 1;
    }
};

// No worker threads, so the jobs are created in a fixed order on this thread's slice: the root,
// its two children, then the children of the right child (the newest job runs first).
class JobSystemParallelForTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sPieces.clear();
        JobSystem::Initialize(0, 2);
    }
    void TearDown() override { JobSystem::Cleanup(); }

    static void RunAndWait(Job* root)
    {
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }
    // Relies on job records lying side by side in creation order, so root + i is the i-th job made
    // after the root. That holds as long as the slice hasn't come round to its start.
    static std::vector<std::string> NamesFrom(Job* root, int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(JobSystem::GetJobName(root + i));
        return names;
    }
};

TEST_F(JobSystemParallelForTest, ARangeNoLargerThanTheMinimumRunsOnceInTheRoot)
{
    std::vector<int> items(50, 0);
    RunAndWait(JobSystem::ParallelFor(items.data(), items.size(), RecordRange{}, 50, "Small"));
    EXPECT_EQ(sPieces, (std::vector<Piece>{{0, 50}}));
    sPieces.clear();
    // An empty range still calls the functor once, with begin equal to end.
    RunAndWait(JobSystem::ParallelFor(items.data(), 0, RecordRange{}, 50, "Empty"));
    EXPECT_EQ(sPieces, (std::vector<Piece>{{0, 0}}));
}

TEST_F(JobSystemParallelForTest, ARangeIsHalvedUntilEveryPieceFits)
{
    std::vector<int> items(101, 0);
    Job* root = JobSystem::ParallelFor(items.data(), items.size(), RecordRange{}, 50, "World Anim Gather");
    RunAndWait(root);
    // 101 splits at 50; the right half has 51 items, one too many, and splits again at 50 + 25 =
    // 75. The newest job runs first, so the pieces come from the back.
    EXPECT_EQ(sPieces, (std::vector<Piece>{{75, 101}, {50, 75}, {0, 50}}));
    EXPECT_EQ(NamesFrom(root, 5),
              (std::vector<std::string>{"World Anim Gather", "World Anim Gather 0000-0050",
                                        "World Anim Gather 0050-0101", "World Anim Gather 0050-0075",
                                        "World Anim Gather 0075-0101"}));
    for (int item : items)
        EXPECT_EQ(item, 1);
}

TEST_F(JobSystemParallelForTest, AMinimumOfZeroStillEndsAtSingleItems)
{
    std::vector<int> items(3, 0);
    RunAndWait(JobSystem::ParallelFor(items.data(), items.size(), RecordRange{}, 0, "Tiny"));
    EXPECT_EQ(sPieces.size(), 3u);
    EXPECT_EQ(items, (std::vector<int>{1, 1, 1}));
}

TEST_F(JobSystemParallelForTest, SpanPiecesAreNamedFromTheStartOfTheirParent)
{
    std::vector<int> items(101, 0);
    const Span<int> span{items.data(), items.size()};
    Job* root = JobSystem::ParallelForSpan(span, RecordSpan{items.data()}, 50, "PrepLayer");
    RunAndWait(root);
    EXPECT_EQ(sPieces, (std::vector<Piece>{{75, 101}, {50, 75}, {0, 50}}));
    // The second split is named relative to 50, where its parent begins: 50-75 becomes 0000-0025
    // and 75-101 becomes 0025-0051. The logged pieces keep their absolute bounds.
    EXPECT_EQ(NamesFrom(root, 5),
              (std::vector<std::string>{"PrepLayer", "PrepLayer 0000-0050", "PrepLayer 0050-0101",
                                        "PrepLayer 0000-0025", "PrepLayer 0025-0051"}));
    for (int item : items)
        EXPECT_EQ(item, 1);
}

TEST_F(JobSystemParallelForTest, ARootCanJoinALargerJob)
{
    std::vector<int> items(1000);
    std::iota(items.begin(), items.end(), 0);
    Job* frame = JobSystem::CreateJob(&JobSystem::EmptyJob, "Draw Root");
    Job* root = JobSystem::ParallelFor(items.data(), items.size(), RecordRange{}, 2, "Sort");
    // Has to come before root runs, since AddChild refuses a completed job. The wait on frame then
    // covers the whole sort too.
    JobSystem::AddChild(frame, root);
    JobSystem::Run(root);
    RunAndWait(frame);
    EXPECT_TRUE(JobSystem::HasJobCompleted(root));
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i], static_cast<int>(i) + 1);
    for (const Piece& piece : sPieces)
        EXPECT_LE(piece.second - piece.first, 2u);
}
}  // namespace
}  // namespace vel
