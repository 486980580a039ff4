#include "Code/GUI/ScreenManager/Screens/InGameUI.h"

namespace vel
{

LeastFormCallRecorder InGameUI::sCallRecorder;

void InGameUI::ResetElementFades()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "ResetElementFades");
}

}  // namespace vel
