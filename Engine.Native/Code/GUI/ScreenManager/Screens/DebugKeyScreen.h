#pragma once
// DebugKeyScreen: the developers' list of the debug actions. One button per action of the debug
// key and mouse registries (the live editor's two while EditingMode is on) that may fire: the safe
// ones, or all while UnsafeDebugKeysEnabled is on. A button reads "<modifiers> <key>" and the
// action's display name after an arrow icon, and pressing it runs the action (the screen stays
// open). The list is filtered by typed text (spaces allowed, case ignored), laid out in columns
// inside the safe area and paged a page's columns at a time. F3 (or DPadDown with RightStick held)
// opens and closes it while DebugKeysEnabled. Opening leaves the world as it is; closing starts it.
// Main thread only.
#include "Code/Debug/DebugAction.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include <cstdint>
#include <vector>

namespace vel
{

class DebugKeyScreen : public MenuScreen
{
public:
    static constexpr uint32_t kScreenType = 0x43;
    static constexpr const char* kLayoutFile = "GUI/DebugKeyScreen.sjson";
    static constexpr const char* kButtonDataName = "DebugKeyButton";

    DebugKeyScreen();
    ~DebugKeyScreen() override = default;

    const char* GetName() const override { return "DebugKeyScreen"; }
    void Init(ScreenManager* manager, const char* name) override;
    // The world started, then the menu's exit.
    void OnExit() override;
    // The menu's update, then the page arrows shown while there is a page that way.
    void Update(float dt, PlayerManager* players) override;
    // The menu's input, the filter's typing, Enter on the selection; false always.
    bool HandleInput(InputHandler* input, float dt) override;
    // False in a frame in which Space went down (a space typed into the filter), else Select.
    bool IsConfirmPressed(InputHandler* input) override;

    void SetupDebugKeyButtons();
    // The hint while the filter is empty; the buttons whose caption holds the filter laid out from
    // the first button's place, page 0; the filter kept in DebugKeyScreenFilter.
    void FilterAndLayout();
    int32_t GetLastPage() const;
    // How far a page moves the buttons: the width of the columns that start left of the safe
    // area's edge, so that the next page's first column lands where this page's first column is
    // and no column is cut by the screen's edge (1920 without buttons or column spacing).
    float GetPageStep() const;
    void NextPage();
    void PreviousPage();
    GUIComponentButton* GetFirstEnabledButton() const;
    // The action's callback, then the debug-tools mark when the action sets it.
    static void RunDebugAction(const DebugAction& action);

    int32_t mNumVisibleKeys = 0;
    int32_t mKeysPerPage = 0;
    int32_t mFilterCursor = 0;
    int32_t mPage = 0;
    std::vector<GUIComponentButton*> mDebugKeyButtons;
    GUIComponentButton* mLeftArrow = nullptr;
    GUIComponentButton* mRightArrow = nullptr;
    GUIComponentTextBox* mFileFilter = nullptr;
    GUIComponentTextBox* mFileFilterHint = nullptr;

private:
    void AddActionButton(DebugKeyModifier modifier, const char* input, const DebugAction& action, bool keyboard);
};

// The developer key of the debug-key screen for the player of `input`: closes the developer
// screens and, unless a debug-key screen was among them, opens one. True when it opened one.
bool HandleDebugKeyScreenKey(InputHandler& input);

}  // namespace vel
