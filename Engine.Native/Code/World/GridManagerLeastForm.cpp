// Stand-ins of the grid's collision query and debug window until they are built (the area and
// line queries come with them). DetectCollisions finds nothing and DrawDebugWindow draws nothing;
// both report through GridManager::sCallRecorder: "DetectCollisions", "DrawDebugWindow <x> <y>".
#include "Code/World/GridManager.h"

#include <cstdio>

namespace vel
{

LeastFormCallRecorder GridManager::sCallRecorder;

GridManager::CollisionResult GridManager::DetectCollisions(CollisionParameters& parameters)
{
    ReportLeastFormCall(sCallRecorder, "The grid's collision query", "DetectCollisions");
    return CollisionResult();
}

void GridManager::DrawDebugWindow(Vector2 slot)
{
    char call[64];
    std::snprintf(call, sizeof(call), "DrawDebugWindow %g %g", static_cast<double>(slot.x),
                  static_cast<double>(slot.y));
    ReportLeastFormCall(sCallRecorder, "The grid manager", call);
}

}  // namespace vel
