// Stand-in of the in-game UI's fades until its components are built: there are no elements with
// resting values, so the reset changes nothing and is reported through InGameUI::sCallRecorder
// ("ResetElementFades").
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"

namespace vel
{

LeastFormCallRecorder InGameUI::sCallRecorder;

void InGameUI::ResetElementFades()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "ResetElementFades");
}

}  // namespace vel
