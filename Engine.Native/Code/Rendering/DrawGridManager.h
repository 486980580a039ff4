#pragma once
// DrawGridManager: files the world's things into the squares of a spatial grid per draw group, so
// that a frame gathers only the things near the view.
//
// Least form: the draw grid is not built yet. Its calls do nothing but report through
// sCallRecorder (see Debug/LeastForm.h): "QueueRemove <thing id>", "QueueRefile <thing id>",
// "Init <x> <y> <width> <height>", "Clear".
#include "Code/Debug/LeastForm.h"
#include "Code/Things/ThingHandle.h"

namespace vel
{

struct Rectangle;

class DrawGridManager
{
public:
    // Queues the thing's entry so that the next grid update re-files it.
    static void QueueRemove(ThingHandle handle);
    // Sizes the draw grid to the map's area and drops every group grid.
    static void Init(const Rectangle& mapArea);
    // Empties the draw grid.
    static void Clear();
    // Queues the thing to be re-filed in the square of its current location.
    static void QueueRefile(ThingHandle handle);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
