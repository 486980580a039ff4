#pragma once
// The yes/no question: a modal menu with a title, a prompt, a confirm button (also pad X) and a
// cancel button (also the control "Cancel"), laid out by "GUI/ExitConfirmDialog.sjson". It decides
// nothing itself: the opener appends its actions to the buttons' press callbacks, each action that
// should close the dialog ending with its ExitScreen. With mRevertCountdown set the dialog counts
// down, shows the whole seconds left after the "RevertResolutionCountdown" label and, at zero,
// runs the cancel button's callbacks (or closes itself when none are bound). Several may be
// stacked. Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/DateTime.h"

#include <string>

namespace vel
{

class ExitConfirmDialog : public MenuScreen
{
public:
    // The bit it shares with the three-way dialog, with the menu bits.
    static constexpr uint32_t kType = 0x83;
    static constexpr const char* kLayout = "GUI/ExitConfirmDialog.sjson";
    static constexpr const char* kCountdownTextKey = "RevertResolutionCountdown";
    // The pad button that presses the confirm button.
    static constexpr int32_t kConfirmPadButton = 52;

    // `prompt` is shown as written (empty leaves the box empty); the third argument is not read.
    // The cursor starts on the cancel button when `selectCancel`, else on the confirm button.
    ExitConfirmDialog(ScreenManager* manager, const std::string& prompt, float unused, bool selectCancel);
    ExitConfirmDialog(ScreenManager* manager, const std::string& prompt);
    ~ExitConfirmDialog() override = default;

    const char* GetName() const override { return "ExitConfirmDialog"; }
    // The key of the last SetMessage; empty for a dialog that shows only its prompt.
    const std::string& GetTextKey() const { return mTextKey; }

    // The menu's update, then the countdown while one runs.
    void Update(float dt, PlayerManager* players) override;

    // Title: the key's display name; prompt: its description.
    void SetMessage(const std::string& textKey);

    GUIComponentTextBox* mPromptText = nullptr;
    GUIComponentTextBox* mCancelCountdownText = nullptr;
    GUIComponentImage* mTextBackground = nullptr;
    // Time left before the dialog answers with its cancel action; 0 for no countdown.
    TimeSpan mRevertCountdown;

private:
    std::string mTextKey;
};

}  // namespace vel
