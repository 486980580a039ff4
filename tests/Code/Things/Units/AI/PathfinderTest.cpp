/*
 * Runs the path search and the path smoothing directly on a walker and checks the result code
 * together with the nodes left in the output list. Each test sets a few search settings, calls the
 * search towards a goal in the open or behind a wall, and reads the path, which is stored goal
 * first and thinned out. The output list is emptied even when no path is found. The search also
 * leaves static records behind, which are shared between tests.
 */
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vel::test
{
namespace
{

// A walker (a 32-pixel square) in an open field of the headless world, with a wall record that
// stops units and sight.
class PathfinderTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AddUnitRecords();
        AddObstacleData("Block", true, true, 128.0f);
        mUnit = &SpawnUnitNamed("Walker", kStart);
    }

    // Results land in mPath, which the next search overwrites, so a test that compares two
    // searches has to copy what it needs in between.
    PathResult Search(Vector2 goal, float successDistance, float scale = 4.0f)
    {
        return Pathfinder::CalcPath(*mUnit, goal, nullptr, successDistance, scale, mData, mPath);
    }

    // Both comparisons are strict: a node exactly on the border, such as x = 1280 for a centre of
    // 1200 and a half side of 80, counts as outside.
    static bool Inside(const PathNode& node, Vector2 centre, float half)
    {
        return std::abs(node.x - centre.x) < half && std::abs(node.y - centre.y) < half;
    }

    static constexpr Vector2 kStart{1000.0f, 1000.0f};
    Unit* mUnit = nullptr;
    MoveAIData mData;
    std::vector<PathNode> mPath;
};

TEST_F(PathfinderTest, AGoalWithinTheSuccessDistanceIsAlreadyReached)
{
    // A stale node goes in first, so that an empty list afterwards shows the search cleared it.
    // The goal is 30 away, within the 50 allowed, and no node is expanded.
    mPath.push_back(PathNode{});
    EXPECT_EQ(Search(kStart + Vector2(30.0f, 0.0f), 50.0f), PathResult::AlreadyThere);
    EXPECT_TRUE(mPath.empty());
    EXPECT_TRUE(Pathfinder::sCameFrom.empty());
}

TEST_F(PathfinderTest, AStraightPathKeepsTheEndAndEveryFifthNode)
{
    // Ten steps along the first direction: (64, 32) each with the default node distance.
    EXPECT_EQ(Search(kStart + Vector2(640.0f, 320.0f), 0.0f), PathResult::Found);
    // Step 10 is the end, 1000 + 10 * 64 = 1640 and 1000 + 10 * 32 = 1320. Step 5 is (1320, 1160).
    // The start itself is left out.
    ASSERT_EQ(mPath.size(), 2u);
    EXPECT_EQ(mPath[0].x, 1640);
    EXPECT_EQ(mPath[0].y, 1320);
    EXPECT_EQ(mPath[1].x, 1320);
    EXPECT_EQ(mPath[1].y, 1160);
}

TEST_F(PathfinderTest, APathGoesRoundAWall)
{
    const Vector2 wall(1200.0f, 1000.0f);
    Spawn("Block", wall);
    const Vector2 goal(1400.0f, 1000.0f);
    ASSERT_EQ(Search(goal, 16.0f), PathResult::Found);
    ASSERT_FALSE(mPath.empty());
    EXPECT_LE(Vector2Length(mPath[0].GetPosition() - goal), 16.0f);
    bool detours = false;
    for (const PathNode& node : mPath)
    {
        // The wall's half side plus the walker's.
        EXPECT_FALSE(Inside(node, wall, 64.0f + 16.0f)) << node.x << ", " << node.y;
        // A kept node further off the direct line than the wall's half side shows that the path
        // really went round.
        detours = detours || std::abs(node.y - 1000) > 64;
    }
    EXPECT_TRUE(detours);
}

TEST_F(PathfinderTest, AWalledInGoalStopsWithinTheBudget)
{
    // The goal is the wall's own centre. The walker cannot come nearer than about 80, so a success
    // distance of 16 is out of reach and the search has to give up by its limits.
    const Vector2 goal(1600.0f, 1000.0f);
    Spawn("Block", goal);
    const PathResult lastFilled = Search(goal, 16.0f);
    EXPECT_TRUE(lastFilled == PathResult::Partial || lastFilled == PathResult::BackwardsProgress);
    ASSERT_FALSE(mPath.empty());
    // Copied now because the second search overwrites mPath.
    const int32_t lastFilledEstimate = mPath[0].estimate;

    mData.mDef.mOnFailBehavior = MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL;
    const PathResult nearest = Search(goal, 16.0f);
    EXPECT_TRUE(nearest == PathResult::Partial || nearest == PathResult::BackwardsProgress);
    ASSERT_FALSE(mPath.empty());
    // Picking the node nearest to the goal can do no worse than the default choice, so its
    // estimate is at most equal.
    EXPECT_LE(mPath[0].estimate, lastFilledEstimate);
    EXPECT_FALSE(Inside(mPath[0], goal, 64.0f + 16.0f));
}

TEST_F(PathfinderTest, ANodeCountLimitStopsTheSearch)
{
    // One node is used up by the start, so the search stops before any step. The path still holds
    // that node and is not empty.
    mData.mDef.mNodeCountLimit = 1;
    EXPECT_EQ(Search(kStart + Vector2(640.0f, 320.0f), 0.0f), PathResult::Partial);
    ASSERT_EQ(mPath.size(), 1u) << "the start alone";
    EXPECT_EQ(mPath[0].x, 1000);
    EXPECT_EQ(mPath[0].y, 1000);
}

TEST_F(PathfinderTest, AHugeLookAheadStillSearches)
{
    // The budget would leave the 32-bit range; it saturates instead of wrapping to a negative
    // limit that stops the search at the start.
    mData.mDef.mLookAheadMultiplier = 1e30f;
    EXPECT_EQ(Search(kStart + Vector2(640.0f, 320.0f), 0.0f), PathResult::Found);
    // The same two nodes as the straight path with default settings.
    EXPECT_EQ(mPath.size(), 2u);
}

TEST_F(PathfinderTest, AGoalThatIsNotFiniteFindsNothing)
{
    // Comparisons with NaN are false, so a plain distance check would neither accept nor reject
    // such a goal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vector2 goal : {Vector2(nan, 0.0f), Vector2(0.0f, inf), Vector2(-inf, nan)})
    {
        mPath.push_back(PathNode{});
        EXPECT_EQ(Search(goal, 16.0f), PathResult::Exhausted);
        EXPECT_TRUE(mPath.empty());
    }
}

TEST_F(PathfinderTest, WithSightRequiredAGoalBehindAWallIsSearchedFor)
{
    Spawn("Block", Vector2(1100.0f, 1000.0f));
    const Vector2 goal(1200.0f, 1000.0f);
    // The goal is 200 away, within 300, so distance alone settles it.
    EXPECT_EQ(Search(goal, 300.0f), PathResult::AlreadyThere);
    // The wall covers x from 1036 to 1164, right between the two. With sight required, being near
    // is no longer enough and a real search runs.
    mData.mDef.mRequiresLoS = true;
    EXPECT_EQ(Search(goal, 300.0f), PathResult::Found);
    EXPECT_FALSE(mPath.empty());
}

TEST_F(PathfinderTest, AlternateStepsAreTakenOnlyWhereShortStepsAreBlocked)
{
    // A distance above zero makes the longer alternate steps available. In an open field no short
    // step is blocked, so none of them may show up in the path.
    mData.mDef.mAlternateNodeDistance = 128.0f;
    ASSERT_EQ(Search(kStart + Vector2(640.0f, 320.0f), 0.0f), PathResult::Found);
    for (const PathNode& node : mPath)
        EXPECT_FALSE(node.alternate);
}

TEST_F(PathfinderTest, TheDebugOptionKeepsTheSearchedAndReturnedNodes)
{
    const bool saved = ConfigOptions::DebugDrawPathfinding;
    ConfigOptions::DebugDrawPathfinding = true;
    AddAnimationData("FadingCircle");
    const PathResult result = Search(kStart + Vector2(640.0f, 320.0f), 0.0f);
    // Restored before the ASSERT, which would leave the function on failure and keep the option on
    // for later tests.
    ConfigOptions::DebugDrawPathfinding = saved;
    ASSERT_EQ(result, PathResult::Found);
    std::vector<int32_t> onPath;
    size_t searched = 0;
    for (const Pathfinder::DebugRecord& record : Pathfinder::sDebugRecords)
    {
        if (record.mOnPath)
            onPath.push_back(record.mIndex);
        else
            ++searched;
    }
    // Path records are numbered from 1 in order, one for each of the two nodes the straight path
    // keeps.
    EXPECT_EQ(onPath, (std::vector<int32_t>{1, 2}));
    EXPECT_GE(searched, 10u) << "every expanded node";
    // The records are static, so they would otherwise still be there in the next test.
    Pathfinder::sDebugRecords.clear();
}

TEST_F(PathfinderTest, SmoothingKeepsTheEndsAndThePointsItCannotSweepPast)
{
    const auto node = [](int32_t x, int32_t y) {
        PathNode n;
        n.x = x;
        n.y = y;
        return n;
    };
    // The same list is reused throughout: each call replaces its contents, as the sizes 1, 2, 2
    // and 3 show.
    std::vector<PathNode> out;
    Pathfinder::Smooth(*mUnit, {node(1, 2)}, out, nullptr, true, true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 1);
    Pathfinder::Smooth(*mUnit, {node(1000, 1000), node(1100, 1000)}, out, nullptr, true, true);
    EXPECT_EQ(out.size(), 2u);

    // A zigzag in the open: the walker can sweep straight from the first point to the last, so
    // both points between them go.
    const std::vector<PathNode> open = {node(1000, 1000), node(1100, 1050), node(1200, 1000), node(1300, 1050)};
    Pathfinder::Smooth(*mUnit, open, out, nullptr, true, true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].x, 1300);

    // A wall across the line from the first to the third point keeps the corner between them.
    Spawn("Block", Vector2(1100.0f, 1000.0f));
    // The direct line to the third point is at y = 1051 where the wall begins (x = 1036), above
    // its lower edge at 1064. Both legs by way of the corner stay clear, so the corner has to
    // remain.
    const std::vector<PathNode> bent = {node(900, 1000), node(900, 1150), node(1300, 1150)};
    Pathfinder::Smooth(*mUnit, bent, out, nullptr, true, true);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].y, 1150);
}

}  // namespace
}  // namespace vel::test
