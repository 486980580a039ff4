/*
 * Steers a unit to its target along a path from Pathfinder, one step per Update. Update decides in
 * a fixed order: finish a pending turn, keep the current path while the goal has barely moved,
 * stop if the goal is reached, and otherwise search again once the timer runs out or a repath is
 * requested. FollowPath then drops reached nodes and moves or turns the unit. The path is stored
 * goal end first, so the next node is at the back and is removed with pop_back.
 */
#include "Code/DataStructures/UnitData.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{

namespace
{

constexpr uint32_t kMovePathLineColour = 0xFF40E0D0;
constexpr uint32_t kMovePathNodeColour = 0xFF800080;
// A turn smaller than this is no turn: the unit moves on instead of waiting.
constexpr float kMoveTurnTolerance = 0.0001f;

float SquaredDistance(Vector2 a, Vector2 b)
{
    return Vector2LengthSquared(b - a);
}

}  // namespace

// The request sends the next search past both the follow branch and the repath timer. It stays set
// until a search runs.
void MoveAIPathfind::SetTarget(Vector2 location, const Thing* thing)
{
    MoveAI::SetTarget(location, thing);
    mRepathRequested = true;
}

int32_t MoveAIPathfind::Update(Unit* unit, float dt)
{
    mRepathTimer -= dt;
    mSmoothTimer -= dt;
    // While a turn is pending, neither the goal nor the path is looked at, and the caller gets
    // kNoPath although the path is kept.
    if (mTurning == kTurningWait)
    {
        if (!unit->IsFacingTargetAngle())
            return kNoPath;
        mTurning = kTurningDone;
    }
    const Vector2 goal = GetTargetLocation();
    // A unit without a goal (never ordered, or stopped) keeps no path, so it counts as stopped.
    if (goal == Vector2())
    {
        mPath.clear();
        return kNoPath;
    }
    const MoveAIData::Def& def = mData.mDef;
    if (!mPath.empty() && !mRepathRequested &&
        SquaredDistance(mLastGoal, goal) < def.mRepathTargetMoveDistance * def.mRepathTargetMoveDistance)
    {
        FollowPath(dt, unit, goal);
        return kFollowing;
    }
    const float success = mSuccessDistanceOverride > 0.0f ? mSuccessDistanceOverride : def.mSuccessDistance;
    if (SquaredDistance(unit->GetLocation(), goal) < success * success &&
        (!def.mRequiresLoS || unit->HasLineOfSightTo(goal)))
    {
        unit->ResetInput();
        mPath.clear();
        if (mTrackAtPathEnd)
            unit->SetTargetAngle(AngleTo(unit->GetLocation(), goal));
        return kNoPath;
    }
    // An old path whose goal has moved too far is still followed until the timer allows a new
    // search.
    if (mRepathTimer <= 0.0f || mRepathRequested)
    {
        const PathResult result =
            Pathfinder::CalcPath(*unit, goal, mTarget.GetThing(), success, mLookAheadScale, mData, mPath);
        mRepathTimer = RandomFloatRange(def.mRepathDelayMin, def.mRepathDelayMax);
        mRepathRequested = false;
        // Without this setting the unit follows the path even though it ends farther from the goal
        // than the unit stood.
        if (result == PathResult::BackwardsProgress && mStopOnBackwardsProgress)
        {
            mPath.clear();
            unit->Stop(true, true);
            return kNoPath;
        }
    }
    if (!mPath.empty())
    {
        mLastGoal = goal;
        FollowPath(dt, unit, goal);
        return kFollowing;
    }
    // Reached when the search gave no path, or when there is none and the timer is still running.
    if (def.mMoveWithoutPath)
        unit->MoveToward(goal, 1.0f, false, 1.0f);
    if (mTrackAtPathEnd)
        unit->SetTargetAngle(AngleTo(unit->GetLocation(), goal));
    return kNoPathAhead;
}

void MoveAIPathfind::FollowPath(float dt, Unit* unit, Vector2 goal)
{
    const MoveAIData::Def& def = mData.mDef;
    const Vector2 location = unit->GetLocation();
    Vector2 waypoint = mPath.back().GetPosition();
    const float distanceSquared = SquaredDistance(location, waypoint);
    Thing* ignored = def.mIgnoreTargetForLoS ? mTarget.GetThing() : nullptr;

    bool reached = distanceSquared < def.mNodeSuccessDistance * def.mNodeSuccessDistance;
    const float sightDistance = def.mNodeSuccessDistanceRequiresLoS;
    // Between the two distances the node counts only if the way to it is clear. With 50 and 20, a
    // node 30 away needs the sweep, while one 10 away counts at once.
    if (reached && sightDistance > 0.0f && distanceSquared > sightDistance * sightDistance)
        reached = unit->SweepTest(location, waypoint, ignored, true, true);
    if (reached)
    {
        mPath.pop_back();
        waypoint = mPath.empty() ? goal : mPath.back().GetPosition();
    }
    else if (mPath.size() > 1 && mSmoothTimer <= 0.0f)
    {
        // Tries to cut the corner to the node after next. On success this update aims halfway
        // between the dropped node and the next one; only a failed sweep starts the delay before
        // another try.
        const Vector2 next = mPath[mPath.size() - 2].GetPosition();
        if (!unit->mUnitData->mDef.mCollideWithObstacles || unit->SweepTest(location, next, ignored, true, true))
        {
            mPath.pop_back();
            waypoint = (waypoint + next) / 2.0f;
        }
        else
        {
            mSmoothTimer = def.mPathSmoothDelay;
        }
    }

    const float angle = AngleTo(location, waypoint);
    const float turn = AngleDifference(unit->GetAngle(), angle);
    // The unit stands still until Update finds it facing this angle.
    if (def.mStopToRotate && turn > kMoveTurnTolerance)
    {
        unit->SetTargetAngle(angle);
        mTurning = kTurningWait;
        return;
    }
    float amount = 1.0f;
    if (def.mSlowToRotate)
    {
        const float speed = unit->GetSpeed();
        const float distance = Vector2Length(waypoint - location);
        // This branch implies that speed * dt is above zero, so the division is defined. At speed
        // 300 and a dt of 1/60 a step is 5, so a waypoint 3 away gives an amount of 0.6.
        if (distance < speed * dt)
        {
            amount = distance / (speed * dt);
        }
        else if (turn / unit->GetRotationSpeed() > (distance / speed) * 0.5f)
        {
            // Turning would take more than half the travel time, so the unit turns on the spot
            // first. At distance 100 and speed 200 half the travel time is 0.25 s; a turn of 1 at
            // rotation speed 2 takes 0.5 s and waits.
            unit->SetTargetAngle(angle);
            mTurning = kTurningWait;
            return;
        }
    }
    unit->MoveToward(waypoint, amount, false, dt);
}

void MoveAIPathfind::CheckRepath()
{
    const float now = World::CurrentTime();
    // FLT_MAX stands for no block noted, so the first call stores the current time and later calls
    // keep it. With a timeout of 2, a block noted at 10 requests a repath in a call at 12.5.
    mFirstBlockedTime = std::min(mFirstBlockedTime, now);
    // Only a repath this causes resets the first blocked time, so a block long after an old one
    // repaths at once.
    if (mFirstBlockedTime + mData.mDef.mRepathTimeout < now)
    {
        mRepathRequested = true;
        mFirstBlockedTime = FLT_MAX;
    }
}

void MoveAIPathfind::DrawDebug()
{
    if (mUnit == nullptr)
        return;
    Vector2 from = mUnit->GetLocation();
    // Walked from the back, because the node nearest the unit is stored last.
    for (auto node = mPath.rbegin(); node != mPath.rend(); ++node)
    {
        const Vector2 to = node->GetPosition();
        DrawManager::DrawLine(from, to, 4.0f, Color(kMovePathLineColour), false, 1.0f, 0.0f);
        DrawManager::DrawCircle(to, 32.0f, 32.0f, Color(kMovePathNodeColour), false);
        from = to;
    }
}

}  // namespace vel
