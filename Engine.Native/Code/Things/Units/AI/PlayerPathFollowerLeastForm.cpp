// Stand-ins of the player's path follower until grid paths are searched: a planned path is the
// goal alone, so the follower walks straight at it. PlanPath keeps the goal ("PlanPath <x> <y>");
// GetNextWaypoint answers it and, once the unit is within a node's success distance of it, drops
// it as a reached node (silent: it runs every step of a scripted walk); the follower holds a path
// while it keeps a goal; there is no path to draw ("DrawDebug"). The reports go through
// PlayerPathFollower::sCallRecorder.
#include "Code/Things/Units/AI/PlayerPathFollower.h"

#include "Code/Things/Units/PlayerUnit.h"

#include <string>

namespace vel
{

namespace
{

// How near the unit must come to a path node for it to count as reached.
constexpr float kPathNodeSuccessDistance = 8.0f;

}  // namespace

LeastFormCallRecorder PlayerPathFollower::sCallRecorder;

void PlayerPathFollower::PlanPath(Vector2 goal)
{
    ReportLeastFormCall(sCallRecorder, "The player's path follower",
                        "PlanPath " + std::to_string(goal.x) + " " + std::to_string(goal.y));
    mGoal = goal;
}

Vector2 PlayerPathFollower::GetNextWaypoint(Vector2 goal)
{
    if (!HasPath())
        return goal;
    const Vector2 waypoint = mGoal;
    if (mUnit != nullptr)
    {
        const Vector2 offset = waypoint - mUnit->GetLocation();
        if (offset.x * offset.x + offset.y * offset.y < kPathNodeSuccessDistance * kPathNodeSuccessDistance)
            mGoal = Vector2();
    }
    return waypoint;
}

bool PlayerPathFollower::HasPath() const
{
    return mGoal != Vector2();
}

void PlayerPathFollower::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The player's path follower", "DrawDebug");
}

}  // namespace vel
