// Stand-in of the cursor step until the pad cursor and free-form selection are built: every update
// takes the mouse path (the handler keeps the summed direction of its sticks, D-pad, W/A/S/D and
// arrow keys, rearms the repeat timer and updates its cursor with the mouse position). Reported
// without a recorder.
#include "Code/GUI/Input/InputHandler.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"

namespace vel
{

void InputHandler::UpdateCursor(float dt)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "InputHandler UpdateCursor");
    mCursorInput = GetRightStick() + mLeftStick + GetDPadVector() + GetWasdVector() + GetArrowKeysVector();
    mRepeatTimer = ConfigOptions::FreeFormSelectRepeatDelay;
    mCursor.Update(*this, mMouse.GetX(), mMouse.GetY(), dt);
}

}  // namespace vel
