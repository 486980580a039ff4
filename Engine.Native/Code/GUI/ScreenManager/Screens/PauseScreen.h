#pragma once
// The pause menu over a running map. Opening it stops the world and muffles the game's sound (the
// mixing parameters "Pause" and "LowPass" fade to 1); leaving it fades them back and asks the
// player's input pass to start the world again. It offers resume, settings, give up the run and
// exit to the main menu, with a hint line for the selected entry (for exit: how long ago the game
// was last saved), and refuses the ways out that would lose progress.
//
// A script can begin the screen with a takeover: the cue "PauseMenuTakeoverCue" of the global
// "SessionMapState" plays behind a dark front panel with its subtitle above the menu, and only
// 0.1 s after it ended does the menu become usable, or the game resumes by itself
// ("PauseMenuTakeoverArgs"."AutoUnpause"). The cue's finished callback writes only
// sTakeoverTimer, so a screen gone before its cue ends leaves nothing dangling.
//
// The buttons and the hint line are laid out by "GUI/<style>.sjson" ("GUI/PauseScreen.sjson" for the
// usual style). Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <string>

namespace vel
{

class ExitConfirmDialog;

class PauseScreen : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x100003;
    static constexpr float kMixingFadeSeconds = 0.3f;
    static constexpr float kTakeoverEndDelay = 0.1f;
    static constexpr float kTakeoverResumed = 999.0f;
    static constexpr uint32_t kGreyText = 0x80808080u;
    static constexpr uint32_t kTakeoverSubtitleColour = 0xFF42B3F2u;
    static constexpr float kDialogSymbolScale = 0.3f;

    // `styleName` names the screen file "GUI/<style>.sjson" (null reads as "PauseScreen").
    PauseScreen(ScreenManager* manager, const char* styleName);
    const char* GetName() const override { return "PauseScreen"; }

    void OnExit() override;
    void Update(float dt, PlayerManager* players) override;
    bool HandleInput(InputHandler* input, float dt) override;
    void ExitScreen() override;

    // Pushes the misc settings screen opened from this screen for the current profile.
    void OpenSettings();
    void GiveUpToMainMenu();
    void QuitToMainMenu();
    // Hands the way out over to the cloud upload dialog.
    void UploadCloudSaves();

    // In order: false in kiosk mode; true in editing mode; true when there is no world or no map
    // has run; false when pausing is not allowed; true when the checkpoint is valid; otherwise
    // true exactly when the scripts' global "CurrentHubRoom" exists (the player is in the hub).
    static bool IsValidCheckpoint();
    // There is no remote save device on this platform, so never.
    static bool HasCloudSaves() { return false; }
    // Whole minutes since the last save or load; -1 before either.
    static int32_t GetMinutesSinceLastSave();
    // The number and unit of a time `minutes` (> 0) ago: minutes, hours from 120 minutes, days
    // from 48 hours, each an integer division; the number grouped by the locale ("%'d") and
    // followed by the unit's text (the singular text for a number of 1).
    static std::string FormatTimeSinceLastSave(int32_t minutes);
    // The text key of the exit confirmation for `minutes` since the last save (see QuitToMainMenu);
    // `appendTime` says whether the time follows the text.
    static std::string GetQuitConfirmationKey(int32_t minutes, bool& appendTime);
    // The text key of the give-up confirmation.
    static const char* GetGiveUpConfirmationKey();

    // The countdown that ends a takeover: 0 inactive, 0.1 once the cue ended, 999 after the
    // automatic resume. Each new pause screen sets it to 0.
    static float sTakeoverTimer;

    int32_t mMusicChannel = 0;
    bool mUploadingOnQuit = false;
    bool mHasSavedCursorPosition = false;
    Vector2 mSavedCursorPosition;
    int32_t mTakeoverChannel = 0;
    bool mAutoUnpause = false;
    std::string mStyleName;
    GUIComponentButton* mResumeGameButton = nullptr;
    GUIComponentButton* mSettingsButton = nullptr;
    GUIComponentButton* mGiveUpButton = nullptr;
    GUIComponentButton* mExitButton = nullptr;
    GUIComponentTextBox* mLastSaveTimeHint = nullptr;
    GUIComponentBox* mFront = nullptr;
    // The text key or help id the hint shows, and its colour with the colour it fades back to
    // (its data colour) after a refusal.
    std::string mHintSource;
    Color mHintColour;
    Color mHintTargetColour;
    // The exit confirmation this screen opened and has not seen closed yet; null otherwise.
    ExitConfirmDialog* mExitDialog = nullptr;

private:
    GUIComponentButton* AddButton(GUIComponentButton*& member, const char* memberName, void (PauseScreen::*action)());
    // The exit confirmation dialog with the text of `textKey`, its music started; its cancel
    // reselects `reselect`. The caller adds the confirm action and pushes it.
    ExitConfirmDialog* MakeExitConfirmation(bool selectCancel, GUIComponentButton* reselect);
    void PushExitConfirmation(ExitConfirmDialog* dialog);
    void ConfirmGiveUp();
    void ConfirmQuit();
    void CloseExitConfirmation();
    void Refuse();
    void ShowHint(const char* textKey);
    void UpdateHint();
    void LeaveToMainMenu();
};

}  // namespace vel
