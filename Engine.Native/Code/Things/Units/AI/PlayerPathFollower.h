#pragma once
// PlayerPathFollower: plans and walks the player unit's scripted and automated moves. The player
// unit has no move AI of its own; its input owns one follower, which asks the pathfinder for a
// grid path with its own settings (PlayerMoveAIData), smooths it with sweep tests and hands its
// user one waypoint at a time. Main thread only.
#include "Code/DataStructures/MoveAIData.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Units/AI/PathNode.h"

#include <cstdint>
#include <vector>

namespace vel
{

class PlayerUnit;
class Thing;
class Unit;

// The move-AI settings of the player's path follower: fine nodes, a far look-ahead bounded by
// a node count, never held to the camera.
class PlayerMoveAIData : public MoveAIData
{
public:
    PlayerMoveAIData();
};

// Reverses `rawPath` in place (start first), puts a node at the start location (truncated) before
// it and smooths the whole into `out`.
void BuildSmoothedPath(Unit& unit, Vector2 start, std::vector<PathNode>& rawPath, std::vector<PathNode>& out,
                       Thing* ignored, bool checkUnits, bool checkObstacles);

class PlayerPathFollower
{
public:
    explicit PlayerPathFollower(PlayerUnit* unit);

    // Searches and smooths a path from the unit to `goal` for GetNextWaypoint.
    void PlanPath(Vector2 goal);
    // The point to walk toward now; `goal` itself without a path. Drops the nodes the unit has
    // reached or overtaken and jumps to the last node once nothing blocks the way there.
    Vector2 GetNextWaypoint(Vector2 goal);
    // The automated player's steering: the goal itself while the way there is clear, else a node
    // of a path kept while the goal stays near, searched again when it moves away. `repathed`
    // tells of a new search, `alternate` of a node reached by a long step.
    Vector2 GetMoveTarget(float dt, Vector2 goal, Thing* target, bool forceRepath, bool stickyGoal, bool& repathed,
                          bool& alternate);
    // The node about two steps of the unit's speed ahead along the path; the goal's cell when the
    // path runs out (which ends it).
    PathNode GetLookAheadNode(float dt);
    // Forgets the path; the follower becomes idle toward `goal`.
    void Reset(Vector2 goal);
    // Whether a planned path still holds points to walk.
    bool HasPath() const { return !mPath.empty(); }
    // Draws the path being followed (debug draw pass, option DebugDrawPathfinding).
    void DrawDebug();

    bool mFollowing = false;
    uint8_t mLastResult = 0;  // the last search's PathResult; Found for a goal reached straight
    float mTimeSinceRepath = 0.0f;
    int32_t mNodeIndex = -1;  // into mPath: the next node; -1 none
    Vector2 mGoal;
    PlayerUnit* mUnit = nullptr;  // not owned
    PathNode mCurrentNode;
    std::vector<PathNode> mRawPath;  // goal end first; start first once smoothed
    std::vector<PathNode> mPath;     // smoothed, start first
    PlayerMoveAIData mData;
};

}  // namespace vel
