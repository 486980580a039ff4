/*
 * Builds a modal dialog wholly in its constructor: flags and components first, then the layout
 * file, placement and finally the focus. SetMessage can later replace both the title and the
 * prompt passed in, taking the two texts from a single key.
 */
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

namespace vel
{

ThreeWayDialog::ThreeWayDialog(ScreenManager* manager, const std::string& prompt, bool focusCancel,
                               const std::string& screenFile)
    : MenuScreen(kType, manager)
{
    mBlocksInputBelow = true;
    mAllowDuplicates = true;
    mBlockContentUnload = true;
    CreateBack();
    CreateBackground("");
    AddMemberComponent(mTextBackground, new GUIComponentImage(Vector2()), "mTextBackground", TYPE_GUI_IMAGE);
    CreateConfirmButton(this);
    CreateConfirmAlternateButton(this);
    CreateCancelButton(this);
    // The pad bindings follow the Create calls because the alternate button's pointer is null
    // until its call has run.
    mConfirmButton->SetGamepadButton(kConfirmPadButton);
    mConfirmAlternateButton->SetGamepadButton(kAlternatePadButton);
    CreateTitleText();
    mTitleText->mBlockTooltip = true;
    AddMemberComponent(mPromptText, new GUIComponentTextBox(mCenter), "mPromptText", TYPE_GUI_TEXT_BOX);
    // Raw text: the prompt is never looked up as a text key.
    mPromptText->SetText(prompt.c_str());
    LoadFromFile(screenFile);
    PlaceInPicture();
    // Comes last: the Create calls above must already have filled in the button that is to take
    // the focus.
    TakeFocus(focusCancel ? mCancelButton : mConfirmButton);
}

void ThreeWayDialog::CreateConfirmAlternateButton(MenuScreen* owner)
{
    AddMemberComponent(mConfirmAlternateButton, new GUIComponentButton(owner), "mConfirmAlternateButton",
                       TYPE_GUI_BUTTON);
    mConfirmAlternateButton->SetSelectedTexture(HashGuid());
    mConfirmAlternateButton->ShowAndEnable();
}

void ThreeWayDialog::SetMessage(const std::string& textKey)
{
    // Each text is tested separately, so a missing title does not keep the prompt from changing.
    if (mTitleText != nullptr)
        mTitleText->SetLocalizedDisplayName(textKey.c_str());
    if (mPromptText != nullptr)
        mPromptText->SetLocalizedDescription(textKey.c_str());
}

}  // namespace vel
