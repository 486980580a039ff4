/*
 * Plans smoothed paths for a player unit and hands out the point to steer at. There are two ways
 * to use it: PlanPath with GetNextWaypoint, which eats the path from the front, and GetMoveTarget,
 * which replans by itself and advances an index through GetLookAheadNode. Both search into
 * mRawPath and smooth into mPath, so they overwrite each other's path. Unlike the search result,
 * mPath runs from the unit to the goal.
 */
#include "Code/Things/Units/AI/PlayerPathFollower.h"

#include "Code/DataStructures/UnitData.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/PlayerUnit.h"

#include <algorithm>

namespace vel
{

namespace
{

constexpr uint32_t kFollowerPathColour = 0xFF40E0D0;
// Squared goal shifts under which the automated player keeps its path: any goal, a far goal, a
// sticky goal.
constexpr float kFollowerKeepShift = 400.0f;
// As plain distances, the goal may shift by less than 20, or by less than 32 when the planned goal
// is over 200 away or sticky.
constexpr float kFollowerFarKeepShift = 1024.0f;
constexpr float kFollowerFarDistance = 40000.0f;
constexpr float kFollowerRepathSeconds = 1.0f;

float FollowerDistanceSquared(Vector2 a, Vector2 b)
{
    return Vector2LengthSquared(b - a);
}

// Sets the cell alone, so a fallback target made here is not flagged as alternate.
PathNode CellNode(Vector2 location)
{
    PathNode node;
    node.x = TruncateToInt32(location.x);
    node.y = TruncateToInt32(location.y);
    return node;
}

}  // namespace

PlayerMoveAIData::PlayerMoveAIData()
{
    mDef.mNodeDistance = 16.0f;
    // Zero makes CalcPath push no alternate steps.
    mDef.mAlternateNodeDistance = 0.0f;
    mDef.mNodeSuccessDistance = 8.0f;
    mDef.mLookAheadDistance = 99999.0f;
    mDef.mLookBehindDistance = 99999.0f;
    mDef.mNodeCountLimit = 768;
    mDef.mStayOnCamera = false;
}

// Reverses rawPath in place, as the search writes it goal end first and Smooth needs it start
// first; a second call on the same path would flip it back. The start's cell is put in front, so
// an empty raw path yields just that cell.
void BuildSmoothedPath(Unit& unit, Vector2 start, std::vector<PathNode>& rawPath, std::vector<PathNode>& out,
                       Thing* ignored, bool checkUnits, bool checkObstacles)
{
    std::reverse(rawPath.begin(), rawPath.end());
    std::vector<PathNode>& list = Pathfinder::sSmoothInput;
    list.clear();
    list.push_back(CellNode(start));
    list.insert(list.end(), rawPath.begin(), rawPath.end());
    Pathfinder::Smooth(unit, list, out, ignored, checkUnits, checkObstacles);
}

PlayerPathFollower::PlayerPathFollower(PlayerUnit* unit) : mUnit(unit)
{
    Reset(Vector2());
}

// Leaves the goal, node index and timer of GetMoveTarget untouched. The sweeps follow the unit's
// own collision settings, whereas GetMoveTarget checks both units and obstacles.
void PlayerPathFollower::PlanPath(Vector2 goal)
{
    if (mUnit == nullptr)
        return;
    Pathfinder::CalcPath(*mUnit, goal, nullptr, mData.mDef.mSuccessDistance, 1.0f, mData, mRawPath);
    const UnitData::Def& def = mUnit->mUnitData->mDef;
    BuildSmoothedPath(*mUnit, mUnit->GetLocation(), mRawPath, mPath, nullptr, def.mCollideWithUnits,
                      def.mCollideWithObstacles);
}

Vector2 PlayerPathFollower::GetNextWaypoint(Vector2 goal)
{
    if (mPath.empty() || mUnit == nullptr)
        return goal;
    const UnitData::Def& def = mUnit->mUnitData->mDef;
    const Vector2 location = mUnit->GetLocation();
    Vector2 waypoint = mPath[0].GetPosition();
    const float distanceSquared = FollowerDistanceSquared(location, waypoint);
    const float nodeDistance = mData.mDef.mNodeSuccessDistance;
    bool reached = distanceSquared < nodeDistance * nodeDistance;
    const float sightDistance = mData.mDef.mNodeSuccessDistanceRequiresLoS;
    if (reached && sightDistance > 0.0f && distanceSquared > sightDistance * sightDistance)
        reached = mUnit->SweepTest(location, waypoint, nullptr, def.mCollideWithUnits, def.mCollideWithObstacles);
    // Also drops a node the unit has gone by without touching it. With nodes at (0, 0) and (100,
    // 0), a unit at (10, 30) is nearer to the second (9000 against 10000 squared), so the first is
    // passed.
    const bool passed = mPath.size() >= 2 && FollowerDistanceSquared(location, mPath[1].GetPosition()) <
                                                 FollowerDistanceSquared(waypoint, mPath[1].GetPosition());
    if (reached || passed)
    {
        mPath.erase(mPath.begin());
        if (!mPath.empty())
        {
            // If the last node can be reached directly, all nodes before it go at once.
            if (mUnit->SweepTest(location, mPath.back().GetPosition(), nullptr, def.mCollideWithUnits,
                                 def.mCollideWithObstacles))
                mPath.erase(mPath.begin(), mPath.end() - 1);
            waypoint = mPath[0].GetPosition();
        }
    }
    // When the last node was just dropped, this is still its position; the next call returns the
    // goal.
    return waypoint;
}

Vector2 PlayerPathFollower::GetMoveTarget(float dt, Vector2 goal, Thing* target, bool forceRepath, bool stickyGoal,
                                          bool& repathed, bool& alternate)
{
    repathed = false;
    alternate = false;
    if (mUnit == nullptr)
        return goal;
    const Vector2 location = mUnit->GetLocation();
    // A clear straight way makes any path needless, so the follower is reset and the unit heads
    // for the goal itself.
    if (mUnit->SweepTest(location, goal, target, true, true))
    {
        mLastResult = static_cast<uint8_t>(PathResult::Found);
        Reset(goal);
        return goal;
    }
    if (!forceRepath && mFollowing)
    {
        mTimeSinceRepath += dt;
        // A path that fell short of the goal is replanned after a second, while a found one is
        // kept until the goal shifts.
        if (mTimeSinceRepath < kFollowerRepathSeconds || mLastResult == static_cast<uint8_t>(PathResult::Found))
        {
            // Measured from the goal of the last plan, so small shifts add up. A shift of 25 (625
            // squared) replans unless the far or sticky limit applies.
            const float shift = FollowerDistanceSquared(mGoal, goal);
            const float away = FollowerDistanceSquared(location, mGoal);
            if (shift < kFollowerKeepShift || (away > kFollowerFarDistance && shift < kFollowerFarKeepShift) ||
                (stickyGoal && shift < kFollowerFarKeepShift))
            {
                mCurrentNode = GetLookAheadNode(dt);
                alternate = mCurrentNode.alternate;
                return mCurrentNode.GetPosition();
            }
        }
    }
    mGoal = goal;
    const PathResult result =
        Pathfinder::CalcPath(*mUnit, goal, target, mData.mDef.mSuccessDistance, 1.0f, mData, mRawPath);
    mLastResult = static_cast<uint8_t>(result);
    BuildSmoothedPath(*mUnit, location, mRawPath, mPath, target, true, true);
    // Node 0 is the unit's own cell at planning time.
    mNodeIndex = 1;
    repathed = true;
    mTimeSinceRepath = 0.0f;
    if (result == PathResult::Found || result == PathResult::Partial || result == PathResult::BackwardsProgress)
    {
        mFollowing = true;
        mCurrentNode = GetLookAheadNode(dt);
        alternate = mCurrentNode.alternate;
        return mCurrentNode.GetPosition();
    }
    // AlreadyThere and Exhausted bring no path, so the unit is sent straight at the goal.
    Reset(goal);
    return goal;
}

// Skips nodes closer along the path than two updates of travel, so the unit does not aim at a
// point it would overrun. At speed 300 and a dt of 1/60 the reach is 10; legs of 4, 5 and 12
// return the third node. The index keeps its advance between calls.
PathNode PlayerPathFollower::GetLookAheadNode(float dt)
{
    if (!mPath.empty() && mNodeIndex >= 0 && static_cast<size_t>(mNodeIndex) < mPath.size() && mUnit != nullptr)
    {
        const float reach = 2.0f * mUnit->GetSpeed() * dt;
        Vector2 from = mUnit->GetLocation();
        float walked = 0.0f;
        for (; static_cast<size_t>(mNodeIndex) < mPath.size(); ++mNodeIndex)
        {
            const Vector2 to = mPath[static_cast<size_t>(mNodeIndex)].GetPosition();
            walked += Vector2Length(to - from);
            if (walked >= reach)
                return mPath[static_cast<size_t>(mNodeIndex)];
            from = to;
        }
        // The rest of the path lies within reach, so this and later calls give the goal's cell
        // until a new plan is made.
        mNodeIndex = -1;
        mRawPath.clear();
    }
    return CellNode(mGoal);
}

// Does not touch mLastResult.
void PlayerPathFollower::Reset(Vector2 goal)
{
    mGoal = goal;
    mCurrentNode = CellNode(goal);
    mFollowing = false;
    mNodeIndex = -1;
    mTimeSinceRepath = 0.0f;
    mPath.clear();
    mRawPath.clear();
}

void PlayerPathFollower::DrawDebug()
{
    // PlanPath does not set the index, so a path it plans after a reset is not drawn.
    if (mNodeIndex < 0 || mUnit == nullptr)
        return;
    Vector2 from = mUnit->GetLocation();
    for (size_t i = 0; i < mPath.size(); ++i)
    {
        const Vector2 to = mPath[i].GetPosition();
        // Past the second node the unit has left the first leg behind.
        if (i > 0 || mNodeIndex <= 1)
            DrawManager::DrawLine(from, to, 4.0f, Color(kFollowerPathColour), false, 1.0f, 0.0f);
        from = to;
    }
}

}  // namespace vel
