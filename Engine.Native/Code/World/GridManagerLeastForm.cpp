// Stand-in of the grid's debug window until it is built: DrawDebugWindow draws nothing and reports
// through GridManager::sCallRecorder: "DrawDebugWindow <x> <y>".
#include "Code/World/GridManager.h"

#include <cstdio>

namespace vel
{

LeastFormCallRecorder GridManager::sCallRecorder;

void GridManager::DrawDebugWindow(Vector2 slot)
{
    char call[64];
    std::snprintf(call, sizeof(call), "DrawDebugWindow %g %g", static_cast<double>(slot.x),
                  static_cast<double>(slot.y));
    ReportLeastFormCall(sCallRecorder, "The grid manager", call);
}

}  // namespace vel
