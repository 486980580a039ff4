#pragma once
// Pathfinder: the best-first path search of units over an implicit grid of nodes. No grid is
// stored: every candidate cell is tested with the unit's own collision query, and cells exist only
// as entries of the current search. The working storage (open list, came-from map, direction
// tables) is shared by every search; searches run one at a time on the main thread. The grid
// manager clears the search when it is sized for a map and frees the storage when the world exits.
#include "Code/Helpers/PackedKeyHash.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Units/AI/PathNode.h"

#include <tsl/robin_map.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace vel
{

class MoveAIData;
class Thing;
class Unit;

const char* GetPathResultName(PathResult result);

class Pathfinder
{
public:
    // What one node of a search looked like, kept for DrawDebug while DebugDrawPathfinding is on.
    struct DebugRecord
    {
        Vector2 mPosition;
        bool mOpen = false;    // expanded; false for a blocked node
        bool mOnPath = false;  // a node of the returned path
        int32_t mIndex = 0;    // the search's iteration, or the place on the path from 1
        float mSize = 0.0f;    // half the side of the square drawn
        int32_t mCost = 0;
        int32_t mEstimate = 0;
    };

    // Searches a path for the unit to `goal` with the settings of `data`; `out` receives the turn
    // points, goal end first. `target` does not block the path. A goal that is not finite finds
    // nothing (Exhausted).
    static PathResult CalcPath(Unit& unit, Vector2 goal, Thing* target, float successDistance, float lookAheadScale,
                               const MoveAIData& data, std::vector<PathNode>& out);
    // String pulling: keeps the first and last node and every node the unit cannot sweep past
    // from the last kept one.
    static void Smooth(Unit& unit, const std::vector<PathNode>& input, std::vector<PathNode>& out, Thing* ignored,
                       bool checkUnits, bool checkObstacles);
    // Empties the open list (releasing its storage) and the came-from map.
    static void ClearSearch();
    // Releases the storage of the open list, the map, the direction tables and the smoothing
    // list (the debug records keep theirs).
    static void FreeBuffers();
    // Draws the records of the last search.
    static void DrawDebug();

    using OpenEntry = std::pair<int64_t, PathNode>;
    static std::vector<OpenEntry> sOpenList;  // a heap, smallest priority on top
    // For each reached cell (packed by PackCell), the node it was reached from; the start maps to
    // itself.
    static tsl::robin_map<uint64_t, PathNode, PackedKeyHash> sCameFrom;
    static std::vector<Vector2> sDirections;
    static std::vector<std::pair<int32_t, int32_t>> sOffsets;
    static std::vector<int32_t> sCosts;
    static std::vector<PathNode> sSmoothInput;  // the player path follower's working list
    static std::vector<DebugRecord> sDebugRecords;

    static uint64_t PackCell(int32_t x, int32_t y)
    {
        return (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
    }
};

}  // namespace vel
