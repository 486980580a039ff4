#pragma once
// The resolution screen: a small paged list of the current monitor's display modes that opens
// beside the settings' resolution row, with the current mode selected and marked. Picking another
// mode switches the display at once and asks for confirmation; unless the player confirms within
// 15 seconds, the previous mode comes back. It takes the input while it is on top and closes on
// Cancel or on a Select outside its list panel. Main thread only.
#include "Code/GUI/ScreenManager/ShellScreen.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

class GUIComponentButton;
class GUIComponentImage;
class GUIComponentTextBox;

class ResolutionScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x40000B;
    static constexpr const char* kLayout = "GUI/ResolutionScreen.sjson";
    static constexpr const char* kButtonDataName = "ResolutionButton";
    static constexpr const char* kConfirmTextKey = "ConfirmResolution";
    static constexpr float kConfirmSeconds = 15.0f;
    // UseMouse is put back this long after a mode change, whatever the cursor did meanwhile.
    static constexpr float kUseMouseRestoreSeconds = 0.1f;
    // The marker's glide between two buttons.
    static constexpr float kMarkerGlideSeconds = 0.25f;

    // `opener` (may be null) is the row the list is placed beside.
    ResolutionScreen(ScreenManager* manager, const std::string& profileName, GUIComponent* opener);
    const char* GetName() const override { return "ResolutionScreen"; }

    void Update(float dt, PlayerManager* players) override;
    // The menu's input; Cancel, or Select off the background, closes the screen. False always.
    bool HandleInput(InputHandler* input, float dt) override;

    // Requests (width, height) and asks for confirmation; nothing for the current mode.
    void SetResolution(int32_t width, int32_t height);
    // The marker onto the button of that mode; the first row of the page that holds it (0 when
    // the mode is not listed, the marker then hidden).
    int32_t PlaceActiveMarker(int32_t width, int32_t height);
    void RefreshScrollWindow();
    void PageUp();
    void PageDown();

    // The size the display has, or is about to take when a change is pending.
    static std::pair<int32_t, int32_t> GetCurrentResolution();

    bool mSavedUseMouse = false;
    float mUseMouseRestoreTimer = -1.0f;
    std::string profileName;
    GUIComponent* mOpenerButton = nullptr;
    std::vector<GUIComponentButton*> mResolutionButtons;
    std::vector<std::pair<int32_t, int32_t>> mDisplayModes;
    int32_t mFirstVisibleRow = 0;
    int32_t mVisibleRows = 1;
    GUIComponentImage* mActiveMarker = nullptr;
    // The panel the list stands on (the screen's own background is the menus' shared one): a
    // Select outside it closes the list.
    GUIComponentImage* mListPanel = nullptr;
    GUIComponentTextBox* mDescriptionBox = nullptr;
    GUIComponentButton* mUpArrow = nullptr;
    GUIComponentButton* mDownArrow = nullptr;

protected:
    void CreateComponents() override;

private:
    Vector2 OpenerPosition() const;
    // The component at the opener plus its record's offsets.
    void PlaceByOpener(GUIComponent& component) const;
};

}  // namespace vel
