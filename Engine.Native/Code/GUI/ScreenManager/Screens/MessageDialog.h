#pragma once
// The modal message box: a title and a body taken from one text key, an "Ok" confirm button that
// closes it and, when asked, a cancel button whose actions the opener attaches. While it is open
// it holds the world stopped; it starts the world again on its way out when the world was running
// when it was built or the opener asked for it, never while a launch screen is stacked. The
// opener customises it before pushing it: callbacks on mOnClosedCallbacks run in order once it
// has exited, callbacks on the buttons' press lists run when a button is pressed (the confirm
// button's own ExitScreen first). Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include <functional>
#include <string>
#include <vector>

namespace vel
{

class MessageDialog : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x40003;
    static constexpr const char* kDefaultLayout = "GUI/MessageDialog.sjson";
    static constexpr const char* kLargeLayout = "GUI/MessageDialogLarge.sjson";
    // The short form's fade-out, whatever its layout says.
    static constexpr double kShortFormTransitionOffSeconds = 0.5;

    // The dialog of `textKey` over a black back at `backOpacity`, laid out by `screenFile`; the
    // world is stopped at once. `resumeWorldOnClose` asks for the world to start again on the way
    // out even when it was not running.
    MessageDialog(ScreenManager& manager, const std::string& textKey, float backOpacity, bool resumeWorldOnClose,
                  std::string screenFile, bool withCancelButton);
    // Opaque back, no resume, "GUI/MessageDialog.sjson", no cancel button, a 0.5 s fade-out.
    MessageDialog(ScreenManager& manager, const std::string& textKey);
    ~MessageDialog() override = default;

    const char* GetName() const override { return "MessageDialog"; }
    const std::string& GetTextKey() const { return mTextKey; }

    // The world held stopped while active, started again while fading out when flagged.
    void Update(float dt, PlayerManager* players) override;
    // The world started when flagged (no launch screen stacked), the closed callbacks in order,
    // then the menu's exit.
    void OnExit() override;

    // Title: the key's display name; body: its description.
    void SetMessage(const std::string& textKey);
    void ShowConfirmButton();
    void HideConfirmButton();
    bool IsConfirmButtonEnabled() const;

    bool mResumeWorldOnClose = false;
    GUIComponentTextBox* mMessageText = nullptr;
    GUIComponentImage* mTextBackground = nullptr;
    std::vector<std::function<void()>> mOnClosedCallbacks;

private:
    // The world is started unless a launch screen is stacked.
    void StartWorldUnlessLaunching();

    std::string mTextKey;
};

}  // namespace vel
