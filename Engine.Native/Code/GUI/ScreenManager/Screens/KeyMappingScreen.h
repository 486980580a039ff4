#pragma once
// The key mapping screen: the settings' Controls category, opened beside the misc settings screen
// (which keeps the input), where the player rebinds the game's controls. Each listed control is
// one row; pressing a row starts a capture, and the next accepted key, mouse button or pad button
// becomes that control's binding on the current tab (keyboard and mouse, or gamepad; the tab
// follows the option ControlsStyle). A binding another control holds is taken from the one changed
// less recently, and the line under the rows names the control that lost it. Leaving with an
// unbound control asks first, on the answer that stays; the bindings changed are written to the
// profile's controls file when the screen closes.
//
// - At most one capture runs in the whole program (sRemappingControl); the player's input-method
//   detection stands still while one runs.
// - The press that starts a capture is never captured: the capture listens only once every key,
//   pad button and the cursor click were up; the input that ends it never reaches the menu, which
//   waits for everything to be released again.
// - The rows are owned by the screen's component list and rebuilt on a tab change.
//
// Main thread only.
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/Screens/SettingsScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace vel
{

class Control;
class ExitConfirmDialog;
class GUIComponentTextBox;
class HashGuid;
class MiscSettingsScreen;

class KeyMappingScreen : public SettingsScreen
{
public:
    static constexpr uint32_t kType = 0xC0B;
    static constexpr const char* kLayout = "GUI/KeyMappingScreen.sjson";
    static constexpr const char* kRowDataName = "ControlButton";
    static constexpr const char* kKeyTextDataName = "KeyText";
    static constexpr const char* kUnmappedControlKey = "KeyMappingScreen_UnmappedControl";
    // The line's label before the name of the control a rebind took an input from.
    static constexpr const char* kBindingTakenKey = "KeyMappingScreen_BindingTaken";
    // Key codes are below this; the capture looks at each.
    static constexpr KeyCode kKeyCodeLimit = 256;

    // One control's row: the control's name as the label, its binding on the current tab in the
    // key text (or as the glyph of the button's graphic where the glyph's picture is loaded).
    class RemappableButtonComponent : public GUIComponentButton
    {
    public:
        RemappableButtonComponent(KeyMappingScreen* screen, Control* control);
        ~RemappableButtonComponent() override;

        void Draw() override;
        // The button's bounds joined with the key text's.
        Rectangle GetBounds() override;
        // The button's update, then the binding shown, then the key text's layout.
        void Update(float seconds) override;
        // The "KeyText" record configures the key text.
        void SetChildData(const std::string& recordName, const ComponentData& record) override;
        // The button's press, then the capture of this row's control starts.
        bool Press(Vector2 position) override;

        GUIComponentTextBox* GetKeyText() const { return mKeyText.get(); }
        Control* GetControl() const { return mBoundControl; }
        void SetKeyText(const char* text);

        std::string mUnmappedText = "-";
        std::string mWaitingText = "?";

    private:
        // The key text at the button's position plus its record's offsets.
        void PlaceKeyText();
        // The glyph as the graphic when its picture is loaded (true), else no graphic (false).
        bool ShowGlyph(HashGuid& glyph);

        Control* mBoundControl = nullptr;
        KeyMappingScreen* mScreen = nullptr;
        std::unique_ptr<GUIComponentTextBox> mKeyText;
    };

    KeyMappingScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName);
    ~KeyMappingScreen() override;
    const char* GetName() const override { return "KeyMappingScreen"; }

    // The controls file when a binding changed, then the options applied.
    void OnExit() override;
    // The description of the selected row's control, on the keyboard-and-mouse tab only.
    void Update(float dt, PlayerManager* players) override;
    // The tab, the capture or the menu input, the conflicts, the rebuild; see the header comment.
    // The instructions' line shows the instructions while a capture runs, and after it, until the
    // next capture or a change of tab, the control a rebind took an input from.
    bool HandleInput(InputHandler* input, float dt) override;
    // The current tab follows the device in use; highlights and rows follow on their own.
    void OnInputMethodChanged(bool mouseInUse) override;
    // Right onto the last hovered row (or the first), the cursor the keys' and the pad's from then
    // on; Left back to the settings' category column and the moves along their bottom row are the
    // settings' own (MiscSettingsScreen::TakesSideMove); the rest as any menu.
    bool HandleFreeFormSelection(InputHandler* input, float dt) override;
    // Every control back to its built-in bindings; the bindings count as changed.
    void RestoreDefaults() override;
    // False while a control is unbound: the question whether to leave anyway opens instead (one at
    // a time). The question belongs to this screen: it goes when this screen goes, and its answers
    // reach this screen and the settings only while they are there.
    bool TryExitScreen() override;
    // The question, when one is open, closes with the screen.
    void ExitScreen() override;
    // The settings let go of this screen: it forgets them.
    void OnSubScreenOwnerReleased() override { mParentScreen = nullptr; }
    void OnSubScreenLeft(MenuScreen& subScreen, SubScreenLeave how) override;

    void SetupRemappableButtons();
    // The selected row's ActionSound; the bindings changed; no capture.
    void EndRemap();
    bool ShowMouseTab();
    bool ShowGamepadTab();
    bool SelectTabForControlsStyle();
    bool IsMouseTabCurrent() const { return mCurrentTab == mMouseTab; }
    void PageUp();
    void PageDown();
    void LayoutRows();
    void RefreshScrollWindow();
    // Takes what collides from the control changed less recently; the last control that lost an
    // input is kept for the instructions' line.
    void ResolveConflicts();
    bool HasUnmappedControls() const;
    // False when the input is refused (a menu control asked to take Select's or Cancel's input).
    bool TryCaptureInput(InputHandler& input);
    void SetLastHoveredRow(RemappableButtonComponent* row) { mLastHoveredRow = row; }

    // The control being captured; null when no capture runs.
    static Control* sRemappingControl;

    bool mNeedsRebuild = true;
    bool mWaitForRelease = false;
    bool mBindingsChanged = false;
    int32_t mFirstVisibleRow = 0;
    int32_t mVisibleRows = 1;
    RemappableButtonComponent* mLastHoveredRow = nullptr;
    MiscSettingsScreen* mParentScreen = nullptr;
    std::vector<Control*> mControls;
    std::vector<RemappableButtonComponent*> mRemappableButtons;
    GUIComponentTextBox* mDescriptionBox = nullptr;
    GUIComponentTextBox* mRemapInstructions = nullptr;
    GUIComponentButton* mMouseTab = nullptr;
    GUIComponentButton* mCurrentTab = nullptr;
    GUIComponentButton* mGamepadTab = nullptr;
    GUIComponentButton* mUpArrow = nullptr;
    GUIComponentButton* mDownArrow = nullptr;
    // The open question about the unbound controls, a sub-screen of this one; null without one.
    ExitConfirmDialog* mUnmappedQuestion = nullptr;
    // The control the last rebind took an input from, named on the instructions' line, and the one
    // the line names now; null for none.
    const Control* mBindingTakenFrom = nullptr;
    const Control* mNamedOnLine = nullptr;

protected:
    void CreateComponents() override;

private:
    // Whether no key, no pad button and no cursor click is down.
    static bool IsEverythingUp(InputHandler& input);
    // Whether a key, pad button or mouse button bound to "Select" or "Cancel" is down.
    static bool IsSelectOrCancelDown(InputHandler& input);
    void ShowParentCancel(bool shown);
    // The instructions' line after a capture: the control that lost an input, or nothing.
    void ShowBindingTaken();
    // The question let go of and closed; nothing without one.
    void CloseUnmappedQuestion();
    // The question's confirm: the settings hear that this screen closes, the question and this
    // screen close.
    void LeaveUnmapped();
    // `tab` becomes the current one, highlighted, the other not; false when it already was.
    bool ShowTab(GUIComponentButton* tab);
};

}  // namespace vel
