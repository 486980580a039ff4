/*
 * Shows long localized messages, scrolls them and runs the closing sequence once. Construction
 * builds the components and loads the layout before the message ids are stored and applied. Each
 * HandleInput pass scrolls the text, tests the closing keys against the cancel button's visibility
 * and sets the arrows from the new offset. ExitScreen runs the close callbacks, then continues by
 * mode: a profile save if still wanted, or the kiosk's configured start.
 */
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include <cmath>

namespace vel
{

void ScrollLongText(GUIComponentTextBox& text, InputHandler& input, float dt, GUIComponent* upArrow,
                    GUIComponent* downArrow)
{
    // The wheel takes precedence: while it turns, held controls are ignored for that pass. Up is
    // tested before down, so it wins when both are held. Either arrow may be null, which only
    // drops the mouse-over way of scrolling.
    const int32_t notches = input.GetMouseWheelDelta();
    const float held = text.mData.ScrollSpeed * dt;
    if (notches != 0)
        text.ScrollBy(static_cast<float>(notches) * text.mData.MouseWheelScrollSpeed * dt);
    else if (input.IsNavigateUpHeld() || (input.IsSelectDown() && upArrow != nullptr && upArrow->IsMouseOver()))
        text.ScrollUp(held);
    else if (input.IsNavigateDownHeld() || (input.IsSelectDown() && downArrow != nullptr && downArrow->IsMouseOver()))
        text.ScrollDown(held);
}

void ApplyLongText(GUIComponentTextBox& text, const std::vector<std::string>& keys)
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (i == 0)
        {
            text.SetLocalizedDescription(keys[0].c_str());
            continue;
        }
        // The breaks come before each later key, not after it, so three keys give six breaks and
        // the text doesn't end in blank lines. An empty list leaves the text box untouched.
        for (int breaks = 0; breaks < 3; ++breaks)
            text.AppendLineBreak();
        text.AppendText(GameDataManager::GetDescription(keys[i].c_str()));
    }
}

void DelayCloseButton(GUIComponent* button, float delay)
{
    if (button == nullptr || delay <= 0.0f)
        return;
    button->ClearOpacity();
    button->mFadeInTimer = delay;
}

AnnouncementScreen::AnnouncementScreen(ScreenManager* manager, const std::vector<std::string>& messageIds,
                                       const std::string& subHeaderId, float closeDelay)
    : ShellScreen(kType, manager)
{
    // The layout load inside this call already reaches ApplyTexts, which returns early because
    // mMessageIds is still empty. The texts therefore have to be applied again once the ids are
    // stored.
    CreateComponents();
    mMessageIds = messageIds;
    mSubHeaderId = subHeaderId;
    ApplyTexts();
    mBackground->ClearOpacity();
    DelayCloseButton(mCancelButton, closeDelay);
    // Continue takes the focus once its delay has passed and it shows.
    FocusWhenInFront(mCancelButton);
}

void AnnouncementScreen::CreateComponents()
{
    CreateStandardComponents();
    AddMemberComponent(mSubHeader, new GUIComponentTextBox(), "mSubHeader", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mAnnouncementText, new GUIComponentTextBox(), "mAnnouncementText", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mSignatureText, new GUIComponentTextBox(), "mSignatureText", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mUpArrow, new GUIComponentButton(this), "mUpArrow", TYPE_GUI_BUTTON);
    AddMemberComponent(mDownArrow, new GUIComponentButton(this), "mDownArrow", TYPE_GUI_BUTTON);
    CreateCancelButton(this);
    mCancelButton->mPressedCallbacks.push_back([this] { ExitScreen(); });
    LoadFromFile(kLayout);
    PlaceInPicture(PictureScope::Whole);
    mUpArrow->ClearOpacity();
    mDownArrow->ClearOpacity();
    mSignatureText->ClearOpacity();
}

void AnnouncementScreen::LoadFromFile(const std::string& path)
{
    MenuScreen::LoadFromFile(path);
    ApplyTexts();
}

void AnnouncementScreen::ApplyTexts()
{
    if (mAnnouncementText == nullptr || mMessageIds.empty())
        return;
    ApplyLongText(*mAnnouncementText, mMessageIds);
    // The title comes from the last id, while the body starts with the first: ids A and B give B's
    // display name above A's description followed by B's.
    mTitleText->SetLocalizedDisplayName(mMessageIds.back().c_str());
    if (!mSubHeaderId.empty())
        mSubHeader->SetLocalizedDisplayName(mSubHeaderId.c_str());
}

bool AnnouncementScreen::HandleInput(InputHandler* input, float dt)
{
    MenuScreen::HandleInput(input, dt);
    if (input == nullptr)
        return false;
    ScrollLongText(*mAnnouncementText, *input, dt, mUpArrow, mDownArrow);
    static const HashGuid kConfirm("Confirm");
    static const HashGuid kMenuInfo("MenuInfo");
    const bool closing =
        input->IsControlPressed(Controls::GetControl(kConfirm)) || input->IsKeyPressed(KeyboardButtonId::Space) ||
        input->IsGamepadButtonPressed(GamepadButtonId::A) || input->IsControlPressed(Controls::GetControl(kMenuInfo));
    // The menu's own handling above may already have pressed the cancel button and started the
    // exit, so the state is tested again before a key closes the screen.
    if (mCancelButton->IsVisible() && closing && mScreenState != ScreenState::Hidden && !mIsExiting)
        ExitScreen();
    UpdateArrows();
    return false;
}

void AnnouncementScreen::UpdateArrows()
{
    const float offset = mAnnouncementText->GetScrollOffset();
    if (offset != 0.0f)
        mUpArrow->SetTargetOpacityFull();
    else
        mUpArrow->SetTargetOpacityZero();
    // The magnitude is compared, so the sign of the offset doesn't matter: at -300 with a maximum
    // of 300 the end is reached. With a maximum of 0 the signature shows from the start and the
    // down arrow stays hidden.
    if (std::abs(offset) >= mAnnouncementText->GetMaxScroll())
    {
        mDownArrow->SetTargetOpacityZero();
        mSignatureText->SetTargetOpacityFull();
    }
    else
    {
        mDownArrow->SetTargetOpacityFull();
        mSignatureText->SetTargetOpacityZero();
    }
}

void AnnouncementScreen::ExitScreen()
{
    // Already leaving, or gone at once with a zero off-transition, or closing now: a callback that
    // clears the menus above the main menu asks this screen to leave again.
    if (mIsExiting || mScreenState == ScreenState::Hidden || mClosing)
        return;
    // Set before the callbacks run, so that an ExitScreen call from inside one returns at the
    // guard above instead of running them all again. The loop walks the member vector itself, so a
    // callback must not add to or remove from mOnCloseCallbacks.
    mClosing = true;
    for (const GUICallback& callback : mOnCloseCallbacks)
        callback();
    if (!ConfigOptions::KioskMode)
    {
        // Read only after the callbacks, which lets one of them clear the flag and take over the
        // save.
        if (mSavesProfileOnClose)
            ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, true);
        MenuScreen::ExitScreen();
        return;
    }
    MenuScreen::ExitScreen();
    // Both options are copied into locals, and no member is used from here on, because the reset
    // below can remove this screen at once. A map takes precedence over a save; with neither set,
    // the screen just closes.
    const std::string map = ConfigOptions::DirectLoad;
    const std::string save = ConfigOptions::DirectLoadSave;
    if (!map.empty())
    {
        if (App::Exists())
            App::Instance()->Reset(false);
        if (World* world = World::Instance())
            world->RequestMapStart(map, BeginRequest::LoadMap);
    }
    else if (!save.empty())
    {
        ScriptManager::StartDevLoad(save);
    }
}

}  // namespace vel
