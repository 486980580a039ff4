/*
 * The public constructor delegates to the protected one, which lets a subclass pass its own screen
 * type; leaving the screen ends the menu first, then applies the options.
 */
#include "Code/GUI/ScreenManager/Screens/SettingsScreen.h"

#include "Code/Debug/ConfigOptionsApply.h"

namespace vel
{

SettingsScreen::SettingsScreen(ScreenManager* manager, const std::string& profileName)
    : SettingsScreen(kType, manager, profileName)
{
}

SettingsScreen::SettingsScreen(uint32_t type, ScreenManager* manager, const std::string& profileName)
    : ShellScreen(type, manager),
      profileName(profileName)
{
}

void SettingsScreen::OnExit()
{
    MenuScreen::OnExit();
    ConfigOptions::Apply();
}

}  // namespace vel
