#pragma once
// The front end's main menu: the logo and character art, the date of the last update and a
// countdown to the next one, warning texts, and the buttons Play, Settings, Announcements (patch
// notes), Exit, the next-update (roadmap) button and links to the studio's pages. It plays the
// main-menu music, remembers in profile options which patch notes and which new-update sound the
// player has already seen, and darkens itself while the profile or settings screen covers it.
// Its layout is "GUI/<name>.sjson"; every caller names it "MainMenuScreen".
// Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include <cstdint>
#include <string>

namespace vel
{

struct SaveLoadError;

class MainMenuScreen : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x20003;
    static constexpr const char* kMusicCue = "Music";
    static constexpr const char* kNewUpdateSoundCue = "NewUpdateSound";

    MainMenuScreen(ScreenManager* manager, const std::string& name);
    ~MainMenuScreen() override = default;

    const char* GetName() const override { return "MainMenuScreen"; }
    // The logo's animation cancelled, then the menu's exit.
    void OnExit() override;
    // The new-update sound, the warnings, the new tag's place, the covering rule, then the menu.
    void Update(float dt, PlayerManager* players) override;
    // The menu's input; a confirm from the keys or a pad that finds no button under the cursor (the
    // mouse may rest anywhere) presses Play, the button the cursor starts on.
    bool HandleInput(InputHandler* input, float dt) override;
    void RefreshTexts() override;

    // The button actions.
    void OpenProfiles();
    void OpenSettings();
    void OpenPatchNotes();
    void OpenRoadmap();
    void ExitGame();
    void OpenCommunityChat();
    void OpenWebsite();
    void OpenVideoChannel();
    void OpenStore();
    void OpenMailingList();
    // The date of the last update appended to its label, and the countdown to the next one.
    void RefreshUpdateTexts();
    // Whether a cloud sync can run now; when not, the record's code names the text to show. Always
    // true here, the record left empty.
    static bool IsCloudAvailable(SaveLoadError& error);

    // The audio channel of the music; the profile screen fades it out when play starts.
    static int32_t sMainMenuMusicChannel;
    // The once-per-run check of the new-update sound is still pending.
    static bool sCheckNewUpdateSound;

    GUIComponentAnimation* mLogo = nullptr;
    GUIComponentAnimation* mCharacter = nullptr;
    GUIComponentAnimation* mUpdateTitleBacking = nullptr;
    GUIComponentAnimation* mNewAnnouncementTag = nullptr;
    GUIComponentButton* mPlayGameButton = nullptr;
    GUIComponentButton* mSettingsButton = nullptr;
    GUIComponentButton* mAnnouncementButton = nullptr;
    GUIComponentButton* mExitButton = nullptr;
    GUIComponentTextBox* mLastUpdateText = nullptr;
    GUIComponentTextBox* mUpdateTitleText = nullptr;
    GUIComponentTextBox* mControllerWarningText = nullptr;
    GUIComponentTextBox* mGraphicsDriverWarningText = nullptr;
    GUIComponentTextBox* mNextUpdateBaseFormat = nullptr;
    GUIComponentTextBox* mNextUpdateCountFormat = nullptr;
    GUIComponentButton* mFeedbackButton = nullptr;
    GUIComponentButton* mWebsiteButton = nullptr;
    GUIComponentButton* mSoundtrackButton = nullptr;
    GUIComponentButton* mStoreButton = nullptr;
    GUIComponentButton* mMailingListButton = nullptr;
    GUIComponentButton* mNextUpdateButton = nullptr;
    GUIComponentTextBox* mNextUpdateText = nullptr;
    GUIComponentBox* mFront = nullptr;

private:
    // A button of this menu registered as `memberName`, its press running `action`.
    GUIComponentButton* AddButton(GUIComponentButton*& member, const char* memberName,
                                  void (MainMenuScreen::*action)());
};

}  // namespace vel
