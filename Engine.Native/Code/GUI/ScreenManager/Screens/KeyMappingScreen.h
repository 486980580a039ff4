#pragma once
// The key mapping screen: the settings' Controls category, opened beside the misc settings screen,
// where the player rebinds the game's controls for the keyboard and mouse or the pad. It refuses
// to close while a control is left unbound and asks first; its confirmation tells the opener
// (MiscSettingsScreen::OnChildScreenClosed).
//
// Least form: the rows, the capture and the controls file are not built yet
// (KeyMappingScreenLeastForm.cpp): an empty screen that agrees to close unless
// sStandInRefusesToClose is set. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/Screens/SettingsScreen.h"

#include <string>

namespace vel
{

class MiscSettingsScreen;

class KeyMappingScreen : public SettingsScreen
{
public:
    static constexpr uint32_t kType = 0xC0B;

    KeyMappingScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName);
    const char* GetName() const override { return "KeyMappingScreen"; }

    // False while a control is unbound (the confirmation opens instead).
    bool TryExitScreen() override;
    // Every listed control back to its default binding.
    void RestoreDefaults() override;
    bool HasUnmappedControls() const;

    // The stand-in's answer to HasUnmappedControls, for the opener's tests.
    static bool sStandInRefusesToClose;
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    MiscSettingsScreen* mParentScreen = nullptr;

protected:
    void CreateComponents() override;
};

}  // namespace vel
