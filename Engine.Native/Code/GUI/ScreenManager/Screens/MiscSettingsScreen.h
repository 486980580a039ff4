#pragma once
// The game's options menu. A column of fifteen category buttons on the left; for the chosen
// category either a scrolling list of option rows built from the configuration registry (every
// option whose flags carry the category's bit, MiscSettingsRows), or a sub-screen beside the
// column: Controls opens the key mapping screen, Language the language screen, Credits the about
// screen. A description box explains the selected row, Defaults restores the shown options and
// Cancel closes the screen. The chosen category is the option CurrentSettingsCategory, so the
// screen reopens on the category used last, also across runs.
//
// Closing applies the options (SettingsScreen), warns once when an option that needs a restart was
// changed, lets the running map's scripts refresh their copies ("UpdateConfigOptionCache") and
// saves the profile. A sub-screen that refuses to close (unmapped controls) defers a category
// switch and keeps the screen open until its own confirmation resolves it.
//
// Layout: "GUI/MiscSettingsScreen.sjson" ("ItemsPerPage" rows per page; the "Option..." records
// style the rows). Main thread only.
#include "Code/GUI/ScreenManager/Screens/SettingsScreen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class GUIComponentNumBox;
class GUIComponentSlider;
struct ConfigOption;

enum class MiscSettingsCategory : int32_t
{
    Gameplay = 0x20,
    Controls = 0x40,
    Interface = 0x80,
    Graphics = 0x100,
    Accessibility = 0x200,
    Audio = 0x400,
    Language = 0x800,
    Credits = 0x1000,
    Editor = 0x2000,
    Performance = 0x8000,
    Logging = 0x10000,
    Saves = 0x20000,
    Cheats = 0x40000,
    Overlay = 0x80000,
    Debug = 0x100000,
};

class MiscSettingsScreen : public SettingsScreen
{
public:
    static constexpr uint32_t kType = 0x80040B;
    static constexpr const char* kLayout = "GUI/MiscSettingsScreen.sjson";
    static constexpr const char* kRestartWarningKey = "MiscSettingsScreen_RequiresRestartWarning";
    static constexpr int32_t kCategoryCount = 15;
    // The categories in the order of their buttons.
    static const MiscSettingsCategory kCategories[kCategoryCount];

    // `opener` is kept, not consulted; the caller pushes the screen.
    MiscSettingsScreen(ScreenManager* manager, GameScreen* opener, const std::string& profileName);
    // An open sub-screen forgets this screen.
    ~MiscSettingsScreen() override;
    const char* GetName() const override { return "MiscSettingsScreen"; }

    // The base's exit (options applied), the previews stopped, analytics started or ended when
    // UseAnalytics changed, the profile saved.
    void OnExit() override;
    void Update(float dt, PlayerManager* players) override;
    // Edit mode sends the input to the edited row until Cancel, Select or Confirm is pressed (the
    // row keeps the selection) or the mouse is moved or clicked (the menu takes that input at
    // once); otherwise the menu's input.
    bool HandleInput(InputHandler* input, float dt) override;
    // Asks an open sub-screen first; warns about a restart; lets a running map's scripts refresh.
    void ExitScreen() override;
    // Left and right move between the category column and the rows or the sub-screen beside it
    // (the cursor leaves the mouse, as every move of the keys and the pad does); down past the rows
    // reaches Defaults (Back where no Defaults shows), right from it Back, and up from either the
    // rows again.
    bool HandleFreeFormSelection(InputHandler* input, float dt) override;
    void OnResolutionChanged(float oldOffsetX, float oldOffsetY) override;
    // The shown rows' options to their defaults (and the sub-screen's own defaults).
    void RestoreDefaults() override;

    // Switches to `category`: true when its rows were built now, false when an open sub-screen
    // refused to close (the switch then waits for it).
    bool ShowCategory(GUIComponentButton* button, int32_t category);
    // Builds the rows of `category` and lays the screen out (MiscSettingsRows).
    void DoShowCategory(GUIComponentButton* button, int32_t category);
    // Every row in line with its option's current value (MiscSettingsRows).
    void RefreshRows();
    // The handlers of the rows (MiscSettingsRows): a toggle flips its option, a number box or a
    // slider writes its value (a slider's position spans the option's range).
    void ToggleOptionPressed(GUIComponent* row);
    void NumBoxOptionValueChanged(GUIComponent* row);
    void SliderOptionValueChanged(GUIComponent* row);
    // After a row wrote the option `name`: the player's value is the one written, a restart warning
    // due, debug tools marked used (its flags say).
    void NoteOptionWritten(const std::string& name, const ConfigOption& option);
    // The two rumble test buttons shown and enabled, or hidden and disabled.
    void ShowRumbleTestButtons(bool shown);
    // Every player's pad buzzes briefly when rumble turned on, and stops when it turned off.
    void OnRumbleChanged();
    // A text option's row: a number box stepping through its choices, or the resolution's
    // dropdown; null for a text option without a row (MiscSettingsRows).
    GUIComponent* MakeStringRow(const std::string& name, bool player);
    // The chosen entry's text (the graphics device's first one stored as "AUTO"); a quality
    // preset also applies its detail options.
    void StringOptionValueChanged(GUIComponent* row);
    // The five volume sliders play their sample from the audio data while they change: the first
    // change starts it as a 2D sound, later ones resume it and fade it to full volume (the music
    // sample to the slider's level) over 0.3 s; the cursor leaving a slider fades its sample out
    // and pauses it (not the music's, which plays on until the screen goes).
    struct VolumePreview
    {
        int32_t* mChannel = nullptr;
        const std::string* mSample = nullptr;
        bool mMusic = false;
    };
    static constexpr float kPreviewFadeSeconds = 0.3f;
    static constexpr float kFirstMusicPreviewFadeSeconds = 0.01f;
    // The preview of a volume option; no channel for another option.
    VolumePreview FindVolumePreview(const std::string& option);
    void PreviewVolume(GUIComponentSlider& slider);
    void FadeOutVolumePreview(GUIComponent* row);
    // Moves the game to display `index` at once and asks to keep it: cancelled, or unanswered
    // within the countdown, the game goes back to the display it was on. Nothing for the display
    // in use.
    void ChangeDisplay(int32_t index);
    // The question whether to keep the display just moved to; its cancel goes to display `revert`.
    // Asked while this screen is still being built (a stored display past the list), it waits
    // until the screen is on the stack, so that it opens above it.
    void AskToKeepDisplay(int32_t revert);
    // The list of display modes beside the resolution row.
    void OpenResolutionScreen(GUIComponent* row);
    void RefreshScrollWindow();
    void PageUp();
    void PageDown();
    void SetLastHoveredRow(GUIComponent* row) { mLastHoveredRow = row; }
    // The pressed handler of the number boxes and sliders: the row takes the pad's and the keys'
    // input until the edit ends. A press by the mouse changes nothing: the mouse sets a row by its
    // track or its arrows.
    void EnterEditMode(GUIComponent* row);
    void LeaveEditMode();
    // A move across that a sub-screen beside the category column (the key mapping and language
    // screens) leaves to this screen, whose input it then lets through: Left, onto the open
    // category's button, and any move from Defaults or Back along the bottom row.
    bool TakesSideMove(Vector2 direction) const;
    // The keys' and the pad's cursor onto the bottom row: Defaults, or Back where the category
    // shows no Defaults; false when neither can be chosen.
    bool FocusBottomRow(InputHandler* input);
    // The key mapping screen closed itself after its confirmation: a deferred switch happens now,
    // otherwise this screen closes too.
    void OnChildScreenClosed();
    // A sub-screen that leaves by itself is let go of before the manager deletes it. Its own exit
    // (the credits' Back, their cancel control) closes this screen as its Back does, unless a
    // deferred switch happens now; a deletion without an exit only lets go of it and shows a
    // deferred switch.
    void OnSubScreenLeft(MenuScreen& subScreen, SubScreenLeave how) override;
    // The option a row edits; empty for a component that is no row.
    std::string GetRowOptionName(GUIComponent* component) const;
    // The button of `category`; null for a value that names no category.
    GUIComponentButton* GetCategoryButton(int32_t category) const;

    // The displays' names, as the display row steps through them (cut to 24 characters).
    std::vector<std::string> mDisplayNames;
    std::vector<const char*> mDisplayNamePointers;
    // The display the waiting question goes back to; -1 while none waits.
    int32_t mPendingDisplayRevert = -1;
    int32_t mFxPreviewChannel = 0;
    int32_t mAmbiencePreviewChannel = 0;
    int32_t mMusicPreviewChannel = 0;
    int32_t mDialoguePreviewChannel = 0;
    int32_t mMasterPreviewChannel = 0;
    int32_t mFirstVisibleRow = 0;
    int32_t mVisibleRows = 0;
    bool mRequiresRestart = false;
    bool mNeedsRefresh = false;
    bool mUseAnalyticsAtOpen = false;
    bool mCategoryFocus = true;
    GUIComponent* mEditedRow = nullptr;
    GUIComponentButton* mSelectedCategoryButton = nullptr;
    GUIComponent* mLastHoveredRow = nullptr;
    MenuScreen* mChildScreen = nullptr;
    GameScreen* mOpenerScreen = nullptr;
    GUIComponentButton* mPendingCategoryButton = nullptr;
    int32_t mPendingCategory = 0;
    GUIComponentButton* mGameplayOptionsButton = nullptr;
    GUIComponentButton* mControlsOptionsButton = nullptr;
    GUIComponentButton* mInterfaceOptionsButton = nullptr;
    GUIComponentButton* mGraphicsOptionsButton = nullptr;
    GUIComponentButton* mAccessibilityOptionsButton = nullptr;
    GUIComponentButton* mAudioOptionsButton = nullptr;
    GUIComponentButton* mLanguageOptionsButton = nullptr;
    GUIComponentButton* mCreditsOptionsButton = nullptr;
    GUIComponentButton* mEditorOptionsButton = nullptr;
    GUIComponentButton* mPerformanceOptionsButton = nullptr;
    GUIComponentButton* mLoggingOptionsButton = nullptr;
    GUIComponentButton* mSavesOptionsButton = nullptr;
    GUIComponentButton* mCheatsOptionsButton = nullptr;
    GUIComponentButton* mOverlayOptionsButton = nullptr;
    GUIComponentButton* mDebugOptionsButton = nullptr;
    std::vector<GUIComponent*> mRows;
    GUIComponentButton* mUpArrow = nullptr;
    GUIComponentButton* mDownArrow = nullptr;
    GUIComponentButton* mDefaultsButton = nullptr;
    GUIComponentButton* mTestLightRumbleButton = nullptr;
    GUIComponentButton* mTestHeavyRumbleButton = nullptr;
    GUIComponentAnimation* mActiveMarker = nullptr;
    GUIComponentTextBox* mDescriptionBox = nullptr;

protected:
    void CreateComponents() override;

private:
    GUIComponentButton* AddButton(GUIComponentButton*& member, const char* memberName);
    // The pressed handler of a category button.
    void OnCategoryPressed(GUIComponentButton* button, int32_t category);
    // Pushes the key mapping, language or about screen of `category` as the child.
    void OpenSubScreen(int32_t category);
    // The child, unlinked from this screen, and mChildScreen cleared; null when none was open.
    MenuScreen* ReleaseChildScreen();
    // The child's exit, after it was unlinked (it agreed to close).
    void CloseChildScreen();
    // A deferred switch shown and cleared; false when none waited.
    bool ShowPendingCategory();
    // The member slot of the category at `index` in kCategories.
    GUIComponentButton*& CategoryButtonSlot(int32_t index);
    // The description box shows `id`'s description, fading in anew for a new id.
    void ShowDescription(const std::string& id);
    // A mouse button that went down this frame.
    static bool IsMouseClicked(const InputHandler& input);
    // A mouse that moved more than a few pixels this frame, or was clicked.
    static bool IsMouseInUse(const InputHandler& input);
    static constexpr float kMouseMoveSquared = 64.0f;
    // The keys' and the pad's cursor onto a row or a bottom button (Defaults, Back); false when
    // it cannot be chosen.
    bool FocusFooter(InputHandler* input, GUIComponent* component);
    bool IsCategoryButton(GUIComponent* component);
    // "ItemsPerPage" from the layout; a value below 1 is read as 1 with an error naming the file.
    void ReadItemsPerPage();
    // The display row steps through the displays' names, at the current display.
    void FillDisplayNames(GUIComponentNumBox& box);
    // A toggle's On picture (Graphic) or Off picture (AlternateGraphic), where its style has them;
    // true when the picture is there to show the state.
    static bool ShowToggleGraphic(GUIComponentButton& toggle, bool on);

    std::string mDescriptionId;
    // Set while the menu handles a frame in which a mouse button went down.
    bool mMousePressing = false;
};

}  // namespace vel
