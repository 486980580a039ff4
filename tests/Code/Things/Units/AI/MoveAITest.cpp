/*
 * Drives a walker's path-following move AI and checks when it searches for a path, when it keeps
 * the one it has, and how it turns, slows and stops. Most tests write the AI's settings and state
 * straight into its fields, run one or two updates and read back the status, path, timers and
 * velocity. A move order only raises a repath request; the next update serves it, and after that
 * the repath timer and the distance the goal has moved decide on a new search. The path is stored
 * goal first, so the unit walks it from the back.
 */
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vel::test
{
namespace
{

// A walker at (1000, 1000) with its own path-following move AI, and a wall record that stops
// units and sight. The live editor counts as set up, so the walker does without script tables.
class MoveAITest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The records have to be in place before anything is spawned by name.
        AddUnitRecords();
        AddObstacleData("Block", true, true, 128.0f);
        LiveEditor::INITIALIZED = true;
        mUnit = &SpawnUnitNamed("Walker", Vector2(1000.0f, 1000.0f));
        // The cast is unchecked, so the Walker record has to keep a move AI of type
        // MoveAIPathfind.
        mMove = static_cast<MoveAIPathfind*>(mUnit->mAI.mMoveAI);
    }

    void TearDown() override
    {
        // Both flags are static and outlive the fixture. Putting them back here also covers a test
        // that an ASSERT ends early.
        ConfigOptions::EditingMode = false;
        LiveEditor::INITIALIZED = false;
        WorldFixture::TearDown();
    }

    static PathNode Node(int32_t x, int32_t y)
    {
        PathNode node;
        node.x = x;
        node.y = y;
        return node;
    }

    Unit* mUnit = nullptr;
    MoveAIPathfind* mMove = nullptr;
};

TEST_F(MoveAITest, ATargetAtTheOriginIsNoTarget)
{
    ASSERT_NE(mMove, nullptr);
    // The zero vector stands for "no target", which is why a real goal at the origin cannot be
    // told from none.
    mMove->SetTarget(Vector2(), nullptr);
    EXPECT_EQ(mMove->Update(mUnit, 0.1f), MoveAI::kNoPath);
    EXPECT_FALSE(mMove->HasPath());
}

TEST_F(MoveAITest, AMoveSearchesAPathRoundAWall)
{
    const Vector2 wall(1200.0f, 1000.0f);
    Spawn("Block", wall);
    // A small success distance makes the path end close to the goal, 400 away, so it has to pass
    // the wall.
    mMove->mData.mDef.mSuccessDistance = 16.0f;
    mUnit->Move(Vector2(1400.0f, 1000.0f), 0, ScriptActionArgs());
    // The order by itself searches nothing. The request waits for the next update, which clears it
    // once the search has run.
    EXPECT_TRUE(mMove->mRepathRequested);
    EXPECT_EQ(mMove->Update(mUnit, 0.0f), MoveAI::kFollowing);
    EXPECT_FALSE(mMove->mRepathRequested);
    ASSERT_TRUE(mMove->HasPath());
    // A node is the walker's centre, so it keeps the wall's half side plus its own: 64 + 16 = 80.
    for (const PathNode& node : mMove->mPath)
        EXPECT_FALSE(std::abs(node.x - wall.x) < 80.0f && std::abs(node.y - wall.y) < 80.0f);
    // A search restarts the timer with a value from the minimum up to, but not including, the
    // maximum.
    EXPECT_GE(mMove->mRepathTimer, mMove->mData.mDef.mRepathDelayMin);
    EXPECT_LT(mMove->mRepathTimer, mMove->mData.mDef.mRepathDelayMax);
}

TEST_F(MoveAITest, ANearbyGoalKeepsThePathAndAFarMoveSearchesOnTheTimer)
{
    mMove->mData.mDef.mSuccessDistance = 16.0f;
    mMove->SetTarget(Vector2(1600.0f, 1000.0f), nullptr);
    mMove->Update(mUnit, 0.0f);
    ASSERT_TRUE(mMove->HasPath());

    // A marker node that a search would replace.
    mMove->mPath.insert(mMove->mPath.begin(), Node(7, 7));
    // With the timer already run out, only the short distance the goal moves (50) can hold the
    // search back.
    mMove->mRepathTimer = -5.0f;
    // The location is written directly because SetTarget would raise a repath request, and that
    // searches whatever the distance.
    mMove->mTarget.mLocation = Vector2(1650.0f, 1000.0f);
    EXPECT_EQ(mMove->Update(mUnit, 0.0f), MoveAI::kFollowing);
    EXPECT_EQ(mMove->mPath.front().x, 7) << "within RepathTargetMoveDistance the path stays";
    // The timer is still negative: no search took place to restart it.
    EXPECT_LT(mMove->mRepathTimer, 0.0f);

    // This goal is about 849 away from the last one, so the expired timer now leads to a search.
    mMove->mTarget.mLocation = Vector2(1000.0f, 1600.0f);
    EXPECT_EQ(mMove->Update(mUnit, 0.0f), MoveAI::kFollowing);
    EXPECT_NE(mMove->mPath.front().x, 7) << "a goal moved far searches once the timer ran out";
    EXPECT_EQ(mMove->mLastGoal, Vector2(1000.0f, 1600.0f));
}

TEST_F(MoveAITest, AMoveThatStaysBlockedRepathsAfterTheTimeout)
{
    // The first check at 1.0 starts the blocked time. At 2.5 only 1.5 seconds have passed; at 3.5
    // it is 2.5, beyond the timeout of 2, so a repath is requested.
    mMove->mData.mDef.mRepathTimeout = 2.0f;
    const float times[] = {1.0f, 2.5f, 3.5f};
    const bool requested[] = {false, false, true};
    for (size_t i = 0; i < 3; ++i)
    {
        mWorld->mWorldTime = times[i];
        mMove->CheckRepath();
        EXPECT_EQ(mMove->mRepathRequested, requested[i]) << "at " << times[i];
    }
    // FLT_MAX means "not blocked": the request also resets the clock for the next blockage.
    EXPECT_EQ(mMove->mFirstBlockedTime, FLT_MAX);
}

TEST_F(MoveAITest, StopToRotateTurnsInPlaceBeforeMovingOn)
{
    mMove->mData.mDef.mStopToRotate = true;
    mMove->mData.mDef.mNodeSuccessDistance = 1.0f;
    mMove->mTarget = TargetPoint(Vector2(1000.0f, 600.0f), 0);
    // An unchanged goal and timers far from zero keep the update from replacing the path written
    // by hand below.
    mMove->mLastGoal = mMove->mTarget.mLocation;
    mMove->mRepathTimer = 10.0f;
    mMove->mSmoothTimer = 10.0f;
    // The goal comes first, so the node to walk to next is the last one, (1000, 900), a quarter
    // turn away from the facing of 0.
    mMove->mPath = {Node(1000, 600), Node(1000, 900)};
    mUnit->SnapToAngle(0.0f);
    EXPECT_EQ(mMove->Update(mUnit, 0.1f), MoveAI::kFollowing);
    EXPECT_EQ(mMove->mTurning, MoveAI::kTurningWait);
    EXPECT_EQ(mMove->Update(mUnit, 0.1f), MoveAI::kNoPath) << "waiting for the turn";

    // Snapping to the node's direction stands in for the turn. The next update sees the angle
    // reached, ends the wait and sets a velocity at once.
    mUnit->SnapToAngle(AngleTo(mUnit->GetLocation(), Vector2(1000.0f, 900.0f)));
    EXPECT_EQ(mMove->Update(mUnit, 0.1f), MoveAI::kFollowing);
    EXPECT_EQ(mMove->mTurning, MoveAI::kTurningDone);
    EXPECT_GT(Vector2Length(mUnit->mPhysics->mVelocity), 0.0f) << "moving on";
}

TEST_F(MoveAITest, SlowToRotateSlowsTheLastStepOntoANode)
{
    mMove->mData.mDef.mNodeSuccessDistance = 1.0f;
    mMove->mTarget = TargetPoint(Vector2(1010.0f, 1000.0f), 0);
    mMove->mLastGoal = mMove->mTarget.mLocation;
    mMove->mRepathTimer = 10.0f;
    mMove->mPath = {Node(1010, 1000)};
    mUnit->SnapToAngle(0.0f);
    // 10 pixels away at 200 a second: a tenth of a second would carry it 20.
    EXPECT_EQ(mMove->Update(mUnit, 0.1f), MoveAI::kFollowing);
    const float speed = Vector2Length(mUnit->mPhysics->mVelocity);
    // Covering 10 pixels in 0.1 seconds takes about 100 a second, well between standing still and
    // full speed.
    EXPECT_GT(speed, 0.0f);
    EXPECT_LT(speed, 200.0f);
}

TEST_F(MoveAITest, AWalkerSentByMoveWalksRoundAWallToItsGoal)
{
    const Vector2 wall(1200.0f, 1000.0f);
    Spawn("Block", wall);
    const Vector2 goal(1400.0f, 1000.0f);
    mMove->mData.mDef.mSuccessDistance = 24.0f;
    mUnit->Move(goal, 0, ScriptActionArgs());
    constexpr float kStep = 1.0f / 60.0f;
    // The cap of 600 steps is ten seconds of walking, so a unit that gets stuck fails the test and
    // does not hang it.
    for (int32_t i = 0; i < 600 && !mUnit->HasReachedMoveTarget(); ++i)
    {
        // Only the unit is stepped here, not the world, so the clock and the grid are moved on by
        // hand.
        mWorld->mWorldTime += kStep;
        mUnit->Update(kStep);
        GridManager::Update();
        const Vector2 at = mUnit->GetLocation();
        // The limit is the wall's half side alone (64), looser than the 80 asked of path nodes, so
        // brushing the wall's edge is allowed.
        ASSERT_FALSE(std::abs(at.x - wall.x) < 64.0f && std::abs(at.y - wall.y) < 64.0f) << at.x << ", " << at.y;
    }
    EXPECT_TRUE(mUnit->HasReachedMoveTarget());
    // The extra 8 leaves room beyond the success distance; a step at 200 a second is about 3.3
    // pixels.
    EXPECT_LT(Vector2Length(mUnit->GetLocation() - goal), 24.0f + 8.0f);
}

TEST_F(MoveAITest, BackwardsProgressStopsTheUnitOnlyWhenAsked)
{
    // A negative look-ahead puts the far limit behind the start: every search ends at once with
    // backwards progress and the start alone.
    mMove->mData.mDef.mLookAheadDistance = -10.0f;
    for (const bool stop : {false, true})
    {
        SCOPED_TRACE(stop);
        mMove->mStopOnBackwardsProgress = stop;
        mMove->SetTarget(Vector2(1600.0f, 1000.0f), nullptr);
        // The path holds only the start in both rounds. Without the flag that still counts as
        // following; with it the unit is stopped and its target goes back to the zero vector.
        EXPECT_EQ(mMove->Update(mUnit, 0.1f), stop ? MoveAI::kNoPath : MoveAI::kFollowing);
        EXPECT_EQ(mMove->mTarget.GetLocation() == Vector2(), stop) << "the stop order clears the target";
    }
}

TEST_F(MoveAITest, UnitsStandStillWhileEditing)
{
    mMove->SetTarget(Vector2(1600.0f, 1000.0f), nullptr);
    ConfigOptions::EditingMode = true;
    mUnit->mAI.Update(mUnit, 0.1f);
    // Editing holds the request back without dropping it, so the first update afterwards searches
    // with no new order.
    EXPECT_TRUE(mMove->mRepathRequested);
    EXPECT_FALSE(mMove->HasPath());
    ConfigOptions::EditingMode = false;
    mUnit->mAI.Update(mUnit, 0.1f);
    EXPECT_TRUE(mMove->HasPath());
}

}  // namespace
}  // namespace vel::test
