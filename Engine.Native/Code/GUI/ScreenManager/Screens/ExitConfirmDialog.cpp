/*
 * Builds a confirm/cancel dialog and, when a countdown is set, lets it answer by itself. The
 * constructor creates the components, loads the layout over them and only then places the focus.
 * Update steps the countdown after the menu's own update, and at zero runs the callbacks bound to
 * the cancel button. SetMessage can later replace the title and prompt with localized text.
 */
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/Resolution.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vel
{

ExitConfirmDialog::ExitConfirmDialog(ScreenManager* manager, const std::string& prompt, float, bool selectCancel)
    : MenuScreen(kType, manager)
{
    mBlocksInputBelow = true;
    mAllowDuplicates = true;
    mBlockContentUnload = true;
    CreateBack(0.5f);
    CreateBackground("");
    AddMemberComponent(mTextBackground, new GUIComponentImage(Vector2()), "mTextBackground", TYPE_GUI_IMAGE);
    CreateConfirmButton(this);
    mConfirmButton->SetGamepadButton(kConfirmPadButton);
    CreateCancelButton(this);
    CreateTitleText();
    AddMemberComponent(mPromptText, new GUIComponentTextBox(mCenter), "mPromptText", TYPE_GUI_TEXT_BOX);
    mPromptText->SetText(prompt.c_str());
    AddMemberComponent(mCancelCountdownText, new GUIComponentTextBox(Vector2()), "mCancelCountdownText",
                       TYPE_GUI_TEXT_BOX);
    mCancelCountdownText->HideAndDisable();
    LoadFromFile(kLayout);
    PlaceInPicture();

    // Comes last, once both buttons exist and the layout has placed them, because taking the focus
    // puts the cursor on the chosen button.
    TakeFocus(selectCancel ? mCancelButton : mConfirmButton);
}

ExitConfirmDialog::ExitConfirmDialog(ScreenManager* manager, const std::string& prompt)
    : ExitConfirmDialog(manager, prompt, 1.0f, false)
{
}

void ExitConfirmDialog::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    // Also keeps the answer to a single one: after the countdown has run out it stays at or below
    // zero, so later updates stop here.
    if (mRevertCountdown.GetTotalMilliseconds() <= 0)
        return;
    mCancelCountdownText->ShowAndEnable();
    mRevertCountdown = mRevertCountdown - TimeSpan::FromSeconds(dt);
    mCancelCountdownText->SetText(GameDataManager::GetDisplayName(kCountdownTextKey));
    // Fractions are cut, not rounded: 10 s less a 0.016 s step leaves 9.984 and shows 9. The floor
    // of 0 matters on the last step, which can go below zero, as a negative value must not reach
    // the unsigned cast.
    mCancelCountdownText->AppendNumberText(
        static_cast<uint32_t>(std::max(0.0, std::trunc(mRevertCountdown.GetTotalSeconds()))));
    if (mRevertCountdown.GetTotalMilliseconds() > 0)
        return;
    if (mCancelButton != nullptr && !mCancelButton->mPressedCallbacks.empty())
    {
        // The callbacks only: none of a press's other effects.
        const std::vector<GUICallback> callbacks = mCancelButton->mPressedCallbacks;
        for (const GUICallback& callback : callbacks)
            callback();
    }
    else
    {
        ExitScreen();
    }
}

void ExitConfirmDialog::SetMessage(const std::string& textKey)
{
    mTextKey = textKey;
    if (mTitleText != nullptr)
        mTitleText->SetLocalizedDisplayName(textKey.c_str());
    if (mPromptText != nullptr)
        mPromptText->SetLocalizedDescription(textKey.c_str());
}

}  // namespace vel
