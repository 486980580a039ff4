// Stand-ins of the in-game UI's fades, aim lines and biome timer pulses until its components are
// built: there are no elements with resting values, no aim-line drawing and no biome timer, so all
// change nothing and report through InGameUI::sCallRecorder ("ResetElementFades", "ShowAimLine <x>
// <y> <charge fraction>", "PulseElapsedBiomeTimeText", "PulseExpiredBiomeTimeText").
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

}  // namespace vel
