/*
 * Checks how the player's path follower plans a path, hands out waypoints and decides when a plan
 * is still good. Planning runs the path search with the player's own settings, then smooths the
 * result and stores it start first, the reverse of the order the search returns. Waypoint calls
 * shorten that path as the unit gets on. With a clear way the move target is simply the goal and
 * the follower is reset; with a wall between them it follows a path and searches again only once
 * the goal has moved far enough.
 */
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel::test
{
namespace
{

// The player unit at (1000, 1000) with its input's path follower, and a wall record that stops
// units and sight.
class PlayerPathFollowerTest : public PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        PlayerUnitFixture::SetUp();
        AddObstacleData("Block", true, true, 128.0f);
        mFollower = mPlayer->mInput.mPathFollower;
    }

    static PathNode Node(int32_t x, int32_t y)
    {
        PathNode node;
        node.x = x;
        node.y = y;
        return node;
    }

    PlayerPathFollower* mFollower = nullptr;
};

TEST_F(PlayerPathFollowerTest, TheSettingsAreThePlayersOwn)
{
    const MoveAIData::Def& def = mFollower->mData.mDef;
    EXPECT_EQ(def.mNodeDistance, 16.0f);
    EXPECT_EQ(def.mNodeSuccessDistance, 8.0f);
    EXPECT_EQ(def.mLookAheadDistance, 99999.0f);
    EXPECT_EQ(def.mNodeCountLimit, 768);
    EXPECT_EQ(def.mSuccessDistance, 100.0f) << "the rest keep the move-AI defaults";
    // An index of -1 means no place on the path is held.
    EXPECT_EQ(mFollower->mNodeIndex, -1);
}

TEST_F(PlayerPathFollowerTest, APlannedPathRoundAWallIsSmoothedAndWalkedNodeByNode)
{
    const Vector2 wall(1200.0f, 1000.0f);
    Spawn("Block", wall);
    // The default success distance of 100 would let the path end well short of the goal.
    mFollower->mData.mDef.mSuccessDistance = 16.0f;
    const Vector2 goal(1400.0f, 1000.0f);
    mFollower->PlanPath(goal);
    ASSERT_GE(mFollower->mPath.size(), 3u) << "start, a way round, the end";
    EXPECT_EQ(mFollower->mPath.front().x, 1000) << "start first";
    EXPECT_LE(Vector2Length(mFollower->mPath.back().GetPosition() - goal), 16.0f);
    EXPECT_TRUE(mFollower->HasPath());

    // Standing on the start node: it is reached and the next waypoint is a corner round the wall.
    const Vector2 corner = mFollower->GetNextWaypoint(goal);
    EXPECT_NE(corner, Vector2(1000.0f, 1000.0f));
    // Leaving the wall's band of 64 on either side of its centre line shows the waypoint is a real
    // corner, not a point on the blocked line.
    EXPECT_GT(std::abs(corner.y - wall.y), 64.0f);
}

TEST_F(PlayerPathFollowerTest, APlanWithinTheSuccessDistanceIsTheStartAlone)
{
    // The goal is 50 away, within the default success distance of 100. The plan still holds one
    // node here, although the search itself leaves its list empty in that case.
    mFollower->PlanPath(Vector2(1050.0f, 1000.0f));
    ASSERT_EQ(mFollower->mPath.size(), 1u);
    EXPECT_EQ(mFollower->mPath[0].x, 1000);
}

TEST_F(PlayerPathFollowerTest, OvertakenNodesAreDroppedAndAClearWayJumpsToTheLast)
{
    // The unit is past the first node (nearer the second than the first is).
    mFollower->mPath = {Node(900, 1000), Node(1100, 1000), Node(1200, 1000), Node(1300, 1000)};
    // The unit at 1000 is 100 from the second node, while the first is 200 from it, so the first
    // is dropped. The way to the last node is clear, so the ones between go too.
    const Vector2 waypoint = mFollower->GetNextWaypoint(Vector2(1300.0f, 1000.0f));
    EXPECT_EQ(waypoint, Vector2(1300.0f, 1000.0f));
    EXPECT_EQ(mFollower->mPath.size(), 1u);
    // The goal passed in is only a fallback for an empty path; while a node is left, that node is
    // the answer.
    EXPECT_EQ(mFollower->GetNextWaypoint(Vector2(5.0f, 5.0f)), Vector2(1300.0f, 1000.0f)) << "not reached yet";

    mFollower->mPath.clear();
    EXPECT_EQ(mFollower->GetNextWaypoint(Vector2(5.0f, 5.0f)), Vector2(5.0f, 5.0f)) << "no path: the goal";
}

TEST_F(PlayerPathFollowerTest, AClearWayToTheGoalResetsTheFollower)
{
    // Every value starts as the opposite of what is expected, so the checks below show that the
    // call itself resets them.
    mFollower->mFollowing = true;
    mFollower->mPath = {Node(1, 1)};
    bool repathed = true;
    bool alternate = true;
    const Vector2 goal(1300.0f, 1000.0f);
    EXPECT_EQ(mFollower->GetMoveTarget(0.1f, goal, nullptr, false, false, repathed, alternate), goal);
    EXPECT_FALSE(repathed);
    EXPECT_FALSE(alternate);
    EXPECT_FALSE(mFollower->mFollowing);
    EXPECT_TRUE(mFollower->mPath.empty());
    EXPECT_EQ(mFollower->mLastResult, static_cast<uint8_t>(PathResult::Found));
}

TEST_F(PlayerPathFollowerTest, TheAutomatedPathIsKeptWhileTheGoalStaysNear)
{
    // The goal is 180 away behind a wall; a unit within 200 of its goal keeps the path for goal
    // moves below 20, or below 32 for a sticky goal.
    Spawn("Block", Vector2(1090.0f, 1000.0f));
    // With the default of 100 the path could end far from the goal.
    mFollower->mData.mDef.mSuccessDistance = 16.0f;
    bool repathed = false;
    bool alternate = false;
    const Vector2 goal(1180.0f, 1000.0f);
    // The wall blocks the direct way, so this call has to plan and leaves the follower in its
    // following state.
    mFollower->GetMoveTarget(0.0f, goal, nullptr, false, false, repathed, alternate);
    ASSERT_TRUE(repathed);
    ASSERT_TRUE(mFollower->mFollowing);

    struct Case
    {
        const char* name;
        float shift;
        bool sticky;
        bool expectRepath;
    };
    // The values sit on both sides of each limit: a shift equal to the limit already searches.
    // Even the largest, 32, leaves the goal about 183 away, inside the 200 for which these limits
    // hold.
    const Case cases[] = {
        {"19 units keep the path", 19.0f, false, false},
        {"20 units search again", 20.0f, false, true},
        {"a sticky goal keeps it to 32", 31.0f, true, false},
        {"a sticky goal moved 32 searches again", 32.0f, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Plans afresh for the unshifted goal, so that each shift is measured from the same place
        // whatever the case before it did.
        mFollower->GetMoveTarget(0.0f, goal, nullptr, true, false, repathed, alternate);
        mFollower->GetMoveTarget(0.0f, goal + Vector2(0.0f, c.shift), nullptr, false, c.sticky, repathed, alternate);
        EXPECT_EQ(repathed, c.expectRepath);
    }
}

TEST_F(PlayerPathFollowerTest, ALookAheadPastTheEndGivesTheGoalCell)
{
    // The fractions are there to be cut off: the returned node is the whole-number cell (1500,
    // 1000).
    mFollower->mGoal = Vector2(1500.7f, 1000.2f);
    mFollower->mPath = {Node(1000, 1000), Node(1010, 1000)};
    mFollower->mRawPath = {Node(1, 1)};
    mFollower->mNodeIndex = 1;
    const PathNode node = mFollower->GetLookAheadNode(1.0f);
    EXPECT_EQ(node.x, 1500);
    EXPECT_EQ(node.y, 1000);
    // Running off the end also gives up the held place and the raw path, so a later call cannot go
    // on from old nodes.
    EXPECT_EQ(mFollower->mNodeIndex, -1);
    EXPECT_TRUE(mFollower->mRawPath.empty());
}

}  // namespace
}  // namespace vel::test
