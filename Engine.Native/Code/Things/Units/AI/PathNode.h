#pragma once
// The nodes and results of the pathfinder's searches (Pathfinder.h), kept apart so the move AIs
// that hold paths need not see the search storage.
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

// One cell of a search, in whole world units. Cells are compared by (x, y) only.
struct PathNode
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t cost = 0;      // accumulated step cost from the start
    int32_t estimate = 0;  // straight-line distance to the goal, truncated
    bool alternate = false;

    Vector2 GetPosition() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    bool IsSameCell(const PathNode& other) const { return x == other.x && y == other.y; }
};

enum class PathResult : uint8_t
{
    AlreadyThere = 0,       // within the success distance; the path is empty
    Found = 1,              // the goal, or a cell within the success distance, was reached
    Partial = 2,            // a limit ran out no farther from the goal than the start was
    BackwardsProgress = 3,  // a limit ran out farther from the goal than the start was
    Exhausted = 4,          // nothing left to search; the path is empty
};

}  // namespace vel
