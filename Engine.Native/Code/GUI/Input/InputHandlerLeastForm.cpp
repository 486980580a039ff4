// Stand-ins of the control queries until the controls' input mapping is built: a control counts as
// pressed (released) this frame when one of its keyboard keys went down (up) this frame; mouse and
// game-pad bindings are not looked at. Each query is reported without a recorder.
#include "Code/GUI/Input/InputHandler.h"

#include "Code/Debug/LeastForm.h"
#include "Code/GUI/Input/Control.h"

namespace vel
{

bool InputHandler::IsControlPressed(const Control* control) const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "InputHandler IsControlPressed");
    if (control == nullptr)
        return false;
    for (const KeyCode key : control->mKeys)
    {
        if (IsKeyPressed(key))
            return true;
    }
    return false;
}

bool InputHandler::IsControlReleased(const Control* control) const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Input", "InputHandler IsControlReleased");
    if (control == nullptr)
        return false;
    for (const KeyCode key : control->mKeys)
    {
        if (IsKeyReleased(key))
            return true;
    }
    return false;
}

}  // namespace vel
