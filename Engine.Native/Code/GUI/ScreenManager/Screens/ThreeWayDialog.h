#pragma once
// A choice between three answers (confirm, an alternate confirm and cancel, say save, discard or
// stay): a modal menu with a title, a raw prompt and three buttons whose actions the opener
// appends to their press callbacks. Pad X presses confirm and pad Y the alternate wherever the
// selection is; the control "Cancel" presses cancel. It leaves the world alone, and several may be
// stacked. Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include <string>

namespace vel
{

class ThreeWayDialog : public MenuScreen
{
public:
    // The same type as the exit confirmation: a type test cannot tell them apart.
    static constexpr uint32_t kType = 0x83;
    static constexpr const char* kLayout = "GUI/ThreeWayDialog.sjson";
    static constexpr int32_t kConfirmPadButton = 52;
    static constexpr int32_t kAlternatePadButton = 53;

    // `prompt` is shown as written, never looked up as a text key. With `focusCancel` the cursor
    // starts on the cancel button.
    ThreeWayDialog(ScreenManager* manager, const std::string& prompt, bool focusCancel, const std::string& screenFile);
    ~ThreeWayDialog() override = default;

    const char* GetName() const override { return "ThreeWayDialog"; }

    // The alternate button "mConfirmAlternateButton", made as the confirm button is.
    void CreateConfirmAlternateButton(MenuScreen* owner);
    // Title: the key's display name; prompt: its description.
    void SetMessage(const std::string& textKey);

    GUIComponentButton* mConfirmAlternateButton = nullptr;
    GUIComponentTextBox* mPromptText = nullptr;
    GUIComponentImage* mTextBackground = nullptr;
};

}  // namespace vel
