#pragma once
// The language screen: the settings' Language category, opened beside the misc settings screen
// (which keeps the input), with one button per supported language, each captioned with its name
// from the text data in that language's own font where one is registered under its code, and a
// marker on the current language. Pressing a button switches the whole game at once: the option,
// the locale, the fonts, the text data, the texts of every open screen and the scripts' hook
// "OnLanguageChanged". Main thread only.
#include "Code/GUI/ScreenManager/ShellScreen.h"

#include <string>
#include <vector>

namespace vel
{

class GUIComponentAnimation;
class GUIComponentButton;
class HashGuid;
class MiscSettingsScreen;

class LanguageScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x100B;
    static constexpr const char* kLayout = "GUI/LanguageScreen.sjson";
    static constexpr const char* kButtonDataName = "LanguageButton";

    LanguageScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName);
    const char* GetName() const override { return "LanguageScreen"; }

    // Right onto the current language's button (unless one of these buttons is selected), the
    // cursor the keys' and the pad's from then on; Left back to the settings' category column and
    // the moves along their bottom row are the settings' own (MiscSettingsScreen::TakesSideMove);
    // the rest as any menu.
    bool HandleFreeFormSelection(InputHandler* input, float dt) override;

    // The settings let go of this screen: it forgets them.
    void OnSubScreenOwnerReleased() override { mParentScreen = nullptr; }

    // Switches to the language of button `index`; an index past the list changes nothing.
    void SelectLanguage(size_t index);
    // The marker onto the button of `language` (jumping the first time, gliding after), or faded
    // out when the language is not listed.
    void PlaceActiveMarker(HashGuid language);

    std::string profileName;
    // Index-aligned with Language::sSupportedLanguages.
    std::vector<GUIComponentButton*> mLanguageButtons;
    MiscSettingsScreen* mParentScreen = nullptr;
    GUIComponentAnimation* mActiveMarker = nullptr;

protected:
    void CreateComponents() override;

private:
    // The caption of button `index` from its code's display text, in the code's own font.
    void LabelButton(size_t index);
    bool mMarkerPlaced = false;
};

}  // namespace vel
