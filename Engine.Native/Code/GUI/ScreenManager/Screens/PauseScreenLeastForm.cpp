// Stand-in of the pause menu's settings entry until the settings screens come: it reports
// "MiscSettingsScreen <profile>" through PauseScreen::sCallRecorder and pushes nothing.
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/Players/ProfileManager.h"

namespace vel
{

LeastFormCallRecorder PauseScreen::sCallRecorder;

void PauseScreen::OpenSettings()
{
    ReportLeastFormCall(sCallRecorder, "The settings screens",
                        "MiscSettingsScreen " + ProfileManager::sCurrentProfileName);
}

}  // namespace vel
