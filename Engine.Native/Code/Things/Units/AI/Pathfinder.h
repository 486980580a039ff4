#pragma once
// Pathfinder: the best-first path search of units over an implicit grid of nodes, with working
// storage (open list, came-from map, direction tables) shared by every search; main thread only.
// The grid manager clears the search when it is sized for a map and frees the storage when the
// world exits. Searching comes with the move AIs; until then these calls are stand-ins
// (PathfinderLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

namespace vel
{

class Pathfinder
{
public:
    // Empties the open list (releasing its storage) and the came-from map.
    static void ClearSearch();
    // Releases the storage of the open list, the map, the direction tables and the smoothing
    // list; no search runs afterwards.
    static void FreeBuffers();
    // Draws the records of the last search (filled while the option DebugDrawPathfinding is on).
    static void DrawDebug();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
