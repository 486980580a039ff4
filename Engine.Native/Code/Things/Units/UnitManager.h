#pragma once
// UnitManager: the owner of every unit of the world. Its bookkeeping is file-level state that
// other parts of the engine read directly: UNITS holds the active units in update order.
//
// Least form: units are not built yet, so nothing adds to UNITS but tests; HotLoad reports
// through sCallRecorder (see Debug/LeastForm.h): "HotLoad <path>".
#include "Code/Debug/LeastForm.h"

#include <vector>

namespace vel
{

class Unit;

extern std::vector<Unit*> UNITS;

class UnitManager
{
public:
    // Lets every unit reload what came from that data file.
    static void HotLoad(const char* path);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
