#include "Code/Things/Units/AI/UnitAI.h"

namespace vel
{

LeastFormCallRecorder MoveAI::sCallRecorder;

void MoveAI::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The move AI", "DrawDebug");
}

}  // namespace vel
