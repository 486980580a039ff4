// Stand-in of the screen the main menu's Settings button opens, which is not built yet: the
// action does its own part (the darkening and the button to come back to) and reports the screen
// it would push through MainMenuScreen::sCallRecorder ("MiscSettingsScreen") instead of pushing it.
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

#include "Code/GUI/GenericComponents/GUIComponentBox.h"

namespace vel
{

LeastFormCallRecorder MainMenuScreen::sCallRecorder;

void MainMenuScreen::OpenSettings()
{
    ReportLeastFormCall(sCallRecorder, "The settings screen", "MiscSettingsScreen");
    mFront->SetTargetOpacityFull();
    mReselectComponent = mSettingsButton;
}

}  // namespace vel
