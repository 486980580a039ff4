// Stand-ins of the in-game UI's fades, aim lines and world elements until its components are
// built: there are no elements with resting values, no aim-line drawing and no elements in the
// world, so all change nothing and report through InGameUI::sCallRecorder ("ResetElementFades",
// "ShowAimLine <x> <y> <charge fraction>", "DrawWorldElements").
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

void InGameUI::DrawWorldElements()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "DrawWorldElements");
}

}  // namespace vel
