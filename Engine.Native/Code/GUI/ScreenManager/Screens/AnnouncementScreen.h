#pragma once
// AnnouncementScreen: one or more long localized messages (text keys) under a title and an
// optional sub-header, scrolled with the wheel, the navigation controls or Select held over an
// arrow, with a signature that shows once the text is scrolled to its end. The boot announcement,
// the road map and the scripts' OpenMenu "AnnouncementScreen" open it. It closes through its
// cancel button, Confirm, Space, the pad's A or MenuInfo, once its close delay has passed; then it
// runs its close callbacks and saves the profile (in kiosk mode it starts the kiosk's map or
// developer save instead). Main thread only.
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/ScreenManager/ShellScreen.h"

#include <string>
#include <vector>

namespace vel
{

// The scrolling both long-text screens share: the wheel by notches × MouseWheelScrollSpeed × dt,
// else held navigation up (or Select held over `upArrow`) up and held navigation down (or Select
// held over `downArrow`) down by ScrollSpeed × dt, the speeds of the text's layout record.
void ScrollLongText(GUIComponentTextBox& text, InputHandler& input, float dt, GUIComponent* upArrow,
                    GUIComponent* downArrow);
// The first key's description, then for each later key three line breaks and its description.
void ApplyLongText(GUIComponentTextBox& text, const std::vector<std::string>& keys);
// Clears the button's opacity and shows it again after `delay` seconds (nothing for 0 or less):
// until then it counts as invisible, so the closing keys that ask for it do nothing.
void DelayCloseButton(GUIComponent* button, float delay);

class AnnouncementScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x2B;
    static constexpr const char* kLayout = "GUI/AnnouncementScreen.sjson";

    AnnouncementScreen(ScreenManager* manager, const std::vector<std::string>& messageIds,
                       const std::string& subHeaderId, float closeDelay);
    ~AnnouncementScreen() override = default;

    const char* GetName() const override { return "AnnouncementScreen"; }
    // The scroll and the closing keys.
    bool HandleInput(InputHandler* input, float dt) override;
    // Once: the close callbacks, then the kiosk continuation or the profile saved (unless a close
    // callback saves it), and the exit.
    void ExitScreen() override;
    // The layout, then the texts again (a reload keeps the messages).
    void LoadFromFile(const std::string& path) override;

    void ApplyTexts();
    // The up arrow while scrolled down; at the end the signature instead of the down arrow.
    void UpdateArrows();

    std::string mSubHeaderId;
    std::vector<std::string> mMessageIds;
    GUIComponentTextBox* mSubHeader = nullptr;
    GUIComponentTextBox* mAnnouncementText = nullptr;
    GUIComponentTextBox* mSignatureText = nullptr;
    GUIComponentButton* mUpArrow = nullptr;
    GUIComponentButton* mDownArrow = nullptr;
    std::vector<GUICallback> mOnCloseCallbacks;
    // Cleared when a close callback saves the profile itself, so that a close saves it once.
    bool mSavesProfileOnClose = true;

protected:
    void CreateComponents() override;

private:
    bool mClosing = false;
};

}  // namespace vel
