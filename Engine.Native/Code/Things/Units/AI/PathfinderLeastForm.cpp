// Stand-ins of the path finder's storage calls until searching is built: there is no search
// storage to clear or free, so both report through Pathfinder::sCallRecorder ("ClearSearch",
// "FreeBuffers").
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

}  // namespace vel
