// Stand-ins of the path finder until searching is built: there is no search storage to clear or
// free and no search record to draw, so each call reports through Pathfinder::sCallRecorder
// ("ClearSearch", "FreeBuffers", "DrawDebug").
#include "Code/Things/Units/AI/Pathfinder.h"

namespace vel
{

LeastFormCallRecorder Pathfinder::sCallRecorder;

void Pathfinder::ClearSearch()
{
    ReportLeastFormCall(sCallRecorder, "The path finder", "ClearSearch");
}

void Pathfinder::FreeBuffers()
{
    ReportLeastFormCall(sCallRecorder, "The path finder", "FreeBuffers");
}

void Pathfinder::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The path finder", "DrawDebug");
}

}  // namespace vel
