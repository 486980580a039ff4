#pragma once
// PatchNotesScreen: the patch notes (text keys) scrolled like an announcement, with a scroll bar
// whose track can be held to jump through the text and a button that reveals or hides the
// spoiler passages. The main menu's "Patch notes" button opens it. It closes through its cancel
// button, Cancel or Space and saves the profile. Main thread only.
#include "Code/GUI/ScreenManager/ShellScreen.h"
#include "Code/Helpers/Rectangle.h"

#include <string>
#include <vector>

namespace vel
{

class PatchNotesScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x8000B;
    static constexpr const char* kLayout = "GUI/PatchNotesScreen.sjson";
    static constexpr const char* kHideSpoilersKey = "PatchNotesScreen_HideSpoilers";
    static constexpr const char* kShowSpoilersKey = "PatchNotesScreen_ShowSpoilers";
    static constexpr const char* kSpoilerFormat = "mSpoilerFormat";
    // The track's ends lie this far inside the arrows.
    static constexpr float kTrackInset = 50.0f;

    PatchNotesScreen(ScreenManager* manager, const std::vector<std::string>& messageIds, float closeDelay);
    ~PatchNotesScreen() override = default;

    const char* GetName() const override { return "PatchNotesScreen"; }
    bool HandleInput(InputHandler* input, float dt) override;
    // Once: the profile saved, then the exit.
    void ExitScreen() override;
    void LoadFromFile(const std::string& path) override;

    void ApplyTexts();
    // The arrows, the track and the tracker shown while the text scrolls, the tracker placed.
    void UpdateScrollBar();
    // Flips the text's spoilers, flashes the spoiler overlay once and renames the button.
    void ToggleSpoilers();
    // The track's graphic, or (while it draws none) its layout Width x Height about its position.
    Rectangle TrackBounds();
    // The scroll fraction of a held pointer at `y` on the track, clamped to the ends.
    float TrackFraction(float y);

    std::vector<std::string> mMessageIds;
    GUIComponentTextBox* mSubHeader = nullptr;
    GUIComponentTextBox* mAnnouncementText = nullptr;
    GUIComponentAnimation* mScrollBar = nullptr;
    GUIComponentAnimation* mScrollBarTracker = nullptr;
    GUIComponentButton* mUpArrow = nullptr;
    GUIComponentButton* mDownArrow = nullptr;
    GUIComponentButton* mRevealSpoilersButton = nullptr;

protected:
    void CreateComponents() override;

private:
    // The tracker shows its selected graphic while the track is held.
    bool mTrackerShowsSelected = false;
    bool mTrackerGraphicSet = false;
};

}  // namespace vel
