// Stand-in of the move AIs until they are built: no unit follows a path, so the debug drawing
// reports through MoveAI::sCallRecorder ("DrawDebug").
#include "Code/Things/Units/AI/UnitAI.h"

namespace vel
{

LeastFormCallRecorder MoveAI::sCallRecorder;

void MoveAI::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The move AI", "DrawDebug");
}

}  // namespace vel
