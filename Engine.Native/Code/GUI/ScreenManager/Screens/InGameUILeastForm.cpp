// Stand-ins of the in-game UI's fades and aim lines until its components are built: there are no
// elements with resting values and no aim-line drawing, so both change nothing and report through
// InGameUI::sCallRecorder ("ResetElementFades", "ShowAimLine <x> <y> <charge fraction>").
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"

#include <string>

namespace vel
{

LeastFormCallRecorder InGameUI::sCallRecorder;

void InGameUI::ResetElementFades()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "ResetElementFades");
}

void InGameUI::ShowAimLine(Unit*, Vector2 aimPoint, const FireRequest&, Weapon*, float chargeFraction)
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI",
                        "ShowAimLine " + std::to_string(aimPoint.x) + " " + std::to_string(aimPoint.y) + " " +
                            std::to_string(chargeFraction));
}

}  // namespace vel
