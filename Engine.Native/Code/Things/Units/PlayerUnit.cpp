#include "Code/Things/Units/PlayerUnit.h"

namespace vel
{

LeastFormCallRecorder PlayerUnitInput::sCallRecorder;

void PlayerUnitInput::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The player's input", "DrawDebug");
}

}  // namespace vel
