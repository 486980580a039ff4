// Stand-in of the key mapping screen until its rows and capture come: an empty settings screen of
// its type whose unbound-controls answer is sStandInRefusesToClose.
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"

namespace vel
{

bool KeyMappingScreen::sStandInRefusesToClose = false;
LeastFormCallRecorder KeyMappingScreen::sCallRecorder;

KeyMappingScreen::KeyMappingScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName)
    : SettingsScreen(kType, manager, profileName),
      mParentScreen(parent)
{
    CreateComponents();
}

void KeyMappingScreen::CreateComponents()
{
    // It stands beside the settings' category column, which keeps the input.
    mBlocksInputBelow = false;
    ReportLeastFormCall(sCallRecorder, "The key mapping screen", "KeyMappingScreen " + profileName);
}

bool KeyMappingScreen::HasUnmappedControls() const
{
    return sStandInRefusesToClose;
}

bool KeyMappingScreen::TryExitScreen()
{
    return !HasUnmappedControls();
}

void KeyMappingScreen::RestoreDefaults()
{
    ReportLeastFormCall(sCallRecorder, "The key mapping screen", "RestoreDefaults");
}

}  // namespace vel
