// Stand-in of the cursors' world query until input is built: the cursors are never active, so none
// is over anything; the query reports through CursorManager::sCallRecorder
// ("IsAnyCursorOverWorldRect <x> <y> <width> <height>").
#include "Code/GUI/Input/CursorManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder CursorManager::sCallRecorder;

bool CursorManager::IsAnyCursorOverWorldRect(const Rectangle& worldRect)
{
    ReportLeastFormCall(sCallRecorder, "The cursors", "IsAnyCursorOverWorldRect " + LeastFormArguments(worldRect));
    return false;
}

}  // namespace vel
