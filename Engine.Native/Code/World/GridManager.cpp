#include "Code/World/GridManager.h"

#include "Code/Helpers/Rectangle.h"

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

void GridManager::Update()
{
    ReportLeastFormCall(sCallRecorder, "The grid manager", "Update");
}

void GridManager::Init(const Rectangle& mapArea)
{
    ReportLeastFormCall(sCallRecorder, "The grid manager", "Init " + LeastFormArguments(mapArea));
}

void GridManager::Clear()
{
    ReportLeastFormCall(sCallRecorder, "The grid manager", "Clear");
}

}  // namespace vel
