#pragma once
// UseableManager: the grid of things that can be used (interactions), refreshed once per world
// step from a set of dirty things.
//
// Least form: the useable grid is not built yet. Its calls do nothing but report through
// sCallRecorder (see Debug/LeastForm.h): "MarkDirty <thing id>", "Remove <thing id>".
#include "Code/Debug/LeastForm.h"

namespace vel
{

class Thing;

class UseableManager
{
public:
    // The thing's useable entry is refreshed on the next step.
    static void MarkDirty(Thing* thing);
    // The thing leaves the grid and the dirty set.
    static void Remove(Thing* thing);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
