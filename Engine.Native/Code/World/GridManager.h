#pragma once
// GridManager: the spatial index of the game world, a static class.
//
// Least form: the grid is not built yet; its debug window, its step and its reset report through
// sCallRecorder (see Debug/LeastForm.h): "DrawDebugWindow <x> <y>", "Update", "Reset".
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

class GridManager
{
public:
    // The grid's debug window at the given screen slot; nothing while the option DebugGridManager
    // is off.
    static void DrawDebugWindow(Vector2 slot);
    // Applies the pending obstacle changes to the collision grids.
    static void Update();
    // Empties the grid cells, queues and sets.
    static void Reset();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
