#pragma once
// DrawGridManager: files the world's things into the squares of a spatial grid per draw group, so
// that a frame gathers only the things near the view.
//
// Least form: the draw grid is not built yet. QueueRemove and QueueRefile do nothing but report
// through sCallRecorder (see Debug/LeastForm.h): "QueueRemove <thing id>", "QueueRefile <thing id>".
#include "Code/Debug/LeastForm.h"
#include "Code/Things/ThingHandle.h"

namespace vel
{

class DrawGridManager
{
public:
    // Queues the thing's entry so that the next grid update re-files it.
    static void QueueRemove(ThingHandle handle);
    // Queues the thing to be re-filed in the square of its current location.
    static void QueueRefile(ThingHandle handle);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
