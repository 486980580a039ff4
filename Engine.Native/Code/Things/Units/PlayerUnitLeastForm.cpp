// Stand-in of the player's input until it is built: there is no pathfinder or followed path to
// draw, so the debug drawing reports through PlayerUnitInput::sCallRecorder ("DrawDebug"). The
// input has no focus thing yet: GetInputFocusThing answers null (reported without a recorder).
#include "Code/Things/Units/PlayerUnit.h"

namespace vel
{

LeastFormCallRecorder PlayerUnitInput::sCallRecorder;

void PlayerUnitInput::DrawDebug()
{
    ReportLeastFormCall(sCallRecorder, "The player's input", "DrawDebug");
}

Thing* PlayerUnit::GetInputFocusThing() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The player's input", "GetInputFocusThing");
    return nullptr;
}

}  // namespace vel
