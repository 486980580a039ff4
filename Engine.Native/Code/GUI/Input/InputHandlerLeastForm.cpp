// Stand-in of the cursor step until the pad cursor and free-form selection are built: the handler
// keeps the summed direction of its sticks, D-pad, W/A/S/D and arrow keys and rearms the repeat
// timer, as the mouse path does; the cursor itself is not moved. Reported without a recorder.
#include "Code/GUI/Input/InputHandler.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"

namespace vel
{

void InputHandler::UpdateCursor(float)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "InputHandler UpdateCursor");
    mCursorInput = GetRightStick() + mLeftStick + GetDPadVector() + GetWasdVector() + GetArrowKeysVector();
    mRepeatTimer = ConfigOptions::FreeFormSelectRepeatDelay;
}

}  // namespace vel
