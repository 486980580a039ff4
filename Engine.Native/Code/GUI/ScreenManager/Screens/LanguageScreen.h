#pragma once
// The language screen: the settings' Language category, opened beside the misc settings screen,
// with one button per supported language; choosing one switches the game's texts and fonts.
//
// Least form: the buttons and the switch are not built yet (LanguageScreenLeastForm.cpp): an
// empty screen that agrees to close. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/ShellScreen.h"

#include <string>

namespace vel
{

class MiscSettingsScreen;

class LanguageScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x100B;

    LanguageScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName);
    const char* GetName() const override { return "LanguageScreen"; }

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    std::string profileName;
    MiscSettingsScreen* mParentScreen = nullptr;

protected:
    void CreateComponents() override;
};

}  // namespace vel
