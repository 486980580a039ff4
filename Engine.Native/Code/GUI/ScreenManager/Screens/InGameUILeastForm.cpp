// Stand-ins of the in-game UI's fades, aim lines, biome timer pulses and world elements until its
// components are built: there are no elements with resting values, no aim-line drawing, no biome
// timer and no elements in the world, so all change nothing and report through
// InGameUI::sCallRecorder ("ResetElementFades", "ShowAimLine <x> <y> <charge fraction>",
// "PulseElapsedBiomeTimeText", "PulseExpiredBiomeTimeText", "DrawWorldElements"). It keeps no
// tooltip slots either, so hiding them or a text box's tooltips empties nothing ("HideTooltips",
// "RemoveTooltipsOf <box's record name>").
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"

#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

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

void InGameUI::HideTooltips()
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "HideTooltips");
}

void InGameUI::RemoveTooltipsOf(GUIComponentTextBox& box)
{
    ReportLeastFormCall(sCallRecorder, "The in-game UI", "RemoveTooltipsOf " + box.mData.Name);
}

}  // namespace vel
