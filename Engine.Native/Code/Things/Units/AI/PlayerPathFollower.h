#pragma once
// PlayerPathFollower: plans and walks the player unit's scripted moves. The player unit has no
// move AI of its own; its input owns one follower, which asks the pathfinder for a grid path to a
// goal and hands its user one waypoint at a time. Grid paths come with the pathfinder's move AIs;
// until then a planned path is the goal alone (PlayerPathFollowerLeastForm.cpp).
// Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

class PlayerUnit;

class PlayerPathFollower
{
public:
    explicit PlayerPathFollower(PlayerUnit* unit) : mUnit(unit) {}

    // Plans a path from the unit to `goal`.
    void PlanPath(Vector2 goal);
    // The point to walk toward now on the way to `goal`; `goal` itself without a path.
    Vector2 GetNextWaypoint(Vector2 goal);
    // Whether a planned path still holds points to walk.
    bool HasPath() const;
    // Draws the path being followed (debug draw pass, option DebugDrawPathfinding).
    void DrawDebug();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    Vector2 mGoal;  // of the planned path; (0, 0) none
    PlayerUnit* mUnit = nullptr;  // not owned
};

}  // namespace vel
