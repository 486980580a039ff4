// Stand-in of the language screen until its buttons come: an empty shell screen of its type.
#include "Code/GUI/ScreenManager/Screens/LanguageScreen.h"

namespace vel
{

LeastFormCallRecorder LanguageScreen::sCallRecorder;

LanguageScreen::LanguageScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName)
    : ShellScreen(kType, manager),
      profileName(profileName),
      mParentScreen(parent)
{
    CreateComponents();
}

void LanguageScreen::CreateComponents()
{
    // It stands beside the settings' category column, which keeps the input.
    mBlocksInputBelow = false;
    ReportLeastFormCall(sCallRecorder, "The language screen", "LanguageScreen " + profileName);
}

}  // namespace vel
