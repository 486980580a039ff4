#pragma once
// GridManager: the spatial index of the game world, a static class.
//
// Least form: the grid is not built yet; its calls report through sCallRecorder (see
// Debug/LeastForm.h): "DrawDebugWindow <x> <y>", "Init <x> <y> <width> <height>",
// "Clear", "Update".
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

struct Rectangle;

class GridManager
{
public:
    // The grid's debug window at the given screen slot; nothing while the option DebugGridManager
    // is off.
    static void DrawDebugWindow(Vector2 slot);
    // Applies the pending obstacle changes to the collision grids.
    static void Update();
    // Empties the grid and sizes it to the map's area.
    static void Init(const Rectangle& mapArea);
    // Empties the grid's cells.
    static void Clear();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
