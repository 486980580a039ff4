// Stand-ins of the in-game UI's fades, aim lines, biome timer pulses and world elements until its
// components are built: there are no elements with resting values, no aim-line drawing, no biome
// timer and no elements in the world, so all change nothing and report through
// InGameUI::sCallRecorder ("ResetElementFades", "ShowAimLine <x> <y> <charge fraction>",
// "PulseElapsedBiomeTimeText", "PulseExpiredBiomeTimeText", "DrawWorldElements").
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

void InGameUI::PulseElapsedBiomeTimeText()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "PulseElapsedBiomeTimeText");
}

void InGameUI::PulseExpiredBiomeTimeText()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "PulseExpiredBiomeTimeText");
}

void InGameUI::DrawWorldElements()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "DrawWorldElements");
}

}  // namespace vel
