/*
 * Builds the whole list in the constructor, then works from two parallel vectors that hold one
 * button and one size per display mode under the same index. mFirstVisibleRow and mVisibleRows
 * define the page on show, and RefreshScrollWindow derives the buttons' opacity and place, the
 * marker and the arrows from them. SetResolution passes a picked size to App and leaves the answer
 * to a dialog whose callbacks work without this screen. Update handles what is timed or follows
 * the selection: restoring UseMouse and showing the help text.
 */
#include "Code/GUI/ScreenManager/Screens/ResolutionScreen.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Resolution.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vel
{

ResolutionScreen::ResolutionScreen(ScreenManager* manager, const std::string& profileName, GUIComponent* opener)
    : ShellScreen(kType, manager),
      profileName(profileName),
      mOpenerButton(opener)
{
    // A virtual call made in a constructor runs this class's version, never a subclass's. The
    // opener must already be stored, because the placement reads it.
    CreateComponents();
}

std::pair<int32_t, int32_t> ResolutionScreen::GetCurrentResolution()
{
    // A pending size counts as the current one, so while the change waits the list marks the new
    // mode and SetResolution ignores a second pick of it.
    if (App::Exists() && App::Instance()->mResolutionChangePending)
        return {App::Instance()->mPendingWidth, App::Instance()->mPendingHeight};
    return {ConfigOptions::X, ConfigOptions::Y};
}

Vector2 ResolutionScreen::OpenerPosition() const
{
    // Without an opener the list is placed from the design offset instead.
    return mOpenerButton != nullptr ? mOpenerButton->GetPosition() : Resolution::sDesignOffset;
}

void ResolutionScreen::PlaceByOpener(GUIComponent& component) const
{
    // Sets an absolute position instead of adding to the old one, so a repeated call gives the
    // same place.
    component.SetPosition(OpenerPosition() + Vector2(component.mData.OffsetX, component.mData.OffsetY));
}

void ResolutionScreen::CreateComponents()
{
    CreateBack(0.5f);
    CreateBackground("");
    // Under the buttons, which are drawn after it.
    AddMemberComponent(mListPanel, new GUIComponentImage(), "mListPanel", TYPE_GUI_IMAGE);
    // The modes are read afresh before the loop, which turns them into buttons.
    Resolution::RefreshMonitorModes();
    for (const DisplayMode& mode : Resolution::sDisplayModes)
    {
        const auto width = static_cast<int32_t>(mode.mWidth);
        const auto height = static_cast<int32_t>(mode.mHeight);
        const std::string label = std::to_string(width) + " x " + std::to_string(height);
        // The position is only a placeholder, since the spacing is applied after the layout is
        // loaded. Width and height are captured by value because the loop's variables are gone
        // when the button is pressed.
        GUIComponentButton* button = CreateOptionButton(label, Vector2(), kButtonDataName,
                                                        {[this, width, height] { SetResolution(width, height); }});
        mResolutionButtons.push_back(button);
        mDisplayModes.emplace_back(width, height);
    }
    AddMemberComponent(mDescriptionBox, new GUIComponentTextBox(), "mDescriptionBox", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mActiveMarker, new GUIComponentImage(), "mActiveMarker", TYPE_GUI_IMAGE);
    AddMemberComponent(mUpArrow, new GUIComponentButton(this), "mUpArrow", TYPE_GUI_BUTTON);
    mUpArrow->mPressedCallbacks.push_back([this] { PageUp(); });
    mUpArrow->SetControl(Controls::GetControl(HashGuid("MenuUp")));
    AddMemberComponent(mDownArrow, new GUIComponentButton(this), "mDownArrow", TYPE_GUI_BUTTON);
    mDownArrow->mPressedCallbacks.push_back([this] { PageDown(); });
    mDownArrow->SetControl(Controls::GetControl(HashGuid("MenuDown")));
    // Must come after the components exist and before the placing below, which uses the offsets,
    // the spacing and ItemsPerPage.
    LoadFromFile(kLayout);

    PlaceByOpener(*mBackground);
    PlaceByOpener(*mListPanel);
    PlaceByOpener(*mUpArrow);
    PlaceByOpener(*mDownArrow);
    mVisibleRows = mScreenData.ItemsPerPage;
    if (mVisibleRows < 1)
    {
        // The page of a mode is found by dividing by it.
        VEL_LOG(kLogError, "%s: ItemsPerPage %d is below 1; read as 1", kLayout, mVisibleRows);
        mVisibleRows = 1;
    }
    const auto current = GetCurrentResolution();
    float below = 0.0f;
    for (size_t i = 0; i < mResolutionButtons.size(); ++i)
    {
        GUIComponentButton* button = mResolutionButtons[i];
        // Stacks the buttons by the sum of the spacings before them: with a Spacing of 40 the
        // first three move down by 0, 40 and 80.
        button->MoveBy(Vector2(0.0f, below));
        below += button->mData.Spacing;
        button->ClearOpacity();
        if (mDisplayModes[i] == current)
            SelectComponent(button);
    }
    // The zero position marks the marker as not yet placed, which PlaceActiveMarker tests to skip
    // the glide.
    mActiveMarker->SetPosition(Vector2());
    // Needs the final mVisibleRows, as the page is computed from it. This call is made for the
    // returned row, so the list opens on the page of the current mode; the refresh then moves that
    // page's buttons to their slots and places the marker again.
    mFirstVisibleRow = PlaceActiveMarker(current.first, current.second);
    RefreshScrollWindow();
}

int32_t ResolutionScreen::PlaceActiveMarker(int32_t width, int32_t height)
{
    if (mDisplayModes.size() != mResolutionButtons.size())
    {
        VEL_LOG(kLogError, "Different number of buttons (%zu) and display modes (%zu)", mResolutionButtons.size(),
                mDisplayModes.size());
        VEL_ASSERT(mDisplayModes.size() == mResolutionButtons.size());
    }
    const auto found = std::find(mDisplayModes.begin(), mDisplayModes.end(), std::make_pair(width, height));
    const auto index = static_cast<size_t>(found - mDisplayModes.begin());
    // The second test keeps the index inside the button list even when the two lists differ in
    // length.
    if (found == mDisplayModes.end() || index >= mResolutionButtons.size())
    {
        mActiveMarker->SetTargetOpacityZero();
        return 0;
    }
    GUIComponentButton* button = mResolutionButtons[index];
    const Vector2 target = button->GetPosition() + Vector2(mActiveMarker->mData.OffsetX, mActiveMarker->mData.OffsetY);
    if (!mActiveMarker->IsVisible() || mActiveMarker->GetPosition() == Vector2())
    {
        mActiveMarker->MoveTo(target, true);
    }
    else
    {
        // The glide takes the same time however far it goes.
        const Vector2 step = target - mActiveMarker->GetPosition();
        // Speed is distance over time: a step of 100 units in 0.25 seconds gives 400 units per
        // second.
        mActiveMarker->mData.MoveSpeed = std::sqrt(step.x * step.x + step.y * step.y) / kMarkerGlideSeconds;
        mActiveMarker->MoveTo(target, false);
    }
    // The marker fades with its button, so it disappears when the current mode is on another page.
    mActiveMarker->mTargetOpacity = button->mTargetOpacity;
    const auto row = static_cast<int32_t>(index);
    // Integer division rounds down to the start of the page: with 5 visible rows, row 7 gives 7 /
    // 5 * 5 = 5.
    return row / mVisibleRows * mVisibleRows;
}

void ResolutionScreen::RefreshScrollWindow()
{
    const auto count = static_cast<int32_t>(mResolutionButtons.size());
    for (int32_t i = 0; i < count; ++i)
    {
        GUIComponentButton* button = mResolutionButtons[static_cast<size_t>(i)];
        // The page is half open: with a first row of 5 and 5 visible rows it shows rows 5 to 9,
        // and row 7 stands two spacings below the top slot.
        if (i < mFirstVisibleRow || i >= mFirstVisibleRow + mVisibleRows)
        {
            button->SetTargetOpacityZero();
            continue;
        }
        button->SetTargetOpacityFull();
        button->SetPosition(
            OpenerPosition() +
            Vector2(button->mData.OffsetX,
                    button->mData.OffsetY + static_cast<float>(i - mFirstVisibleRow) * button->mData.Spacing));
    }
    const auto current = GetCurrentResolution();
    // Runs after the loop because the marker copies its button's position and target opacity. The
    // returned row is ignored here, otherwise paging would jump back to the current mode's page.
    PlaceActiveMarker(current.first, current.second);
    FadePageArrows(mUpArrow, mDownArrow, mFirstVisibleRow, mVisibleRows, count);
}

void ResolutionScreen::PageUp()
{
    TurnPage(mFirstVisibleRow, mVisibleRows, mResolutionButtons, false, [this] { RefreshScrollWindow(); });
}

void ResolutionScreen::PageDown()
{
    TurnPage(mFirstVisibleRow, mVisibleRows, mResolutionButtons, true, [this] { RefreshScrollWindow(); });
}

void ResolutionScreen::SetResolution(int32_t width, int32_t height)
{
    // Read before the change is requested, since afterwards the pending size would be returned and
    // the cancel action would have nothing to go back to.
    const auto previous = GetCurrentResolution();
    if (previous == std::make_pair(width, height) || !App::Exists())
        return;
    mSavedUseMouse = ConfigOptions::UseMouse;
    mUseMouseRestoreTimer = kUseMouseRestoreSeconds;
    App::Instance()->SetResolution(width, height);
    // The size the player picks is the one written, whatever a switch gave at the start.
    ConfigOptions::NotePlayerChoice("X");
    ConfigOptions::NotePlayerChoice("Y");

    auto* dialog = VEL_NEW(ExitConfirmDialog, mScreenManager, "");
    dialog->SetMessage(kConfirmTextKey);
    // The answers hold nothing of this screen, which may be gone before the dialog is.
    dialog->mCancelButton->mPressedCallbacks.push_back([dialog, previous] {
        // Goes to App directly and not through this class's SetResolution, which would ask for
        // confirmation again.
        if (App::Exists())
            App::Instance()->SetResolution(previous.first, previous.second);
        dialog->ExitScreen();
    });
    dialog->mConfirmButton->mPressedCallbacks.push_back([dialog] { dialog->ExitScreen(); });
    // Unanswered, the dialog runs its cancel action when the time is up.
    dialog->mRevertCountdown = TimeSpan::FromSeconds(kConfirmSeconds);
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(dialog);
}

void ResolutionScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    if (mUseMouseRestoreTimer > 0.0f)
    {
        mUseMouseRestoreTimer -= dt;
        if (mUseMouseRestoreTimer < 0.0f)
        {
            ConfigOptions::UseMouse = mSavedUseMouse;
            // A negative timer means that no restore is waiting, so the saved value is not written
            // again until another mode change.
            mUseMouseRestoreTimer = -1.0f;
        }
    }
    GUIComponent* selected = GetSelectedComponent();
    if (selected == nullptr || selected->mData.HelpTextId.empty())
    {
        mDescriptionBox->SetTargetOpacityZero();
        return;
    }
    // Compared before the new text is set: a different text starts from cleared opacity and fades
    // in, while an unchanged one stays as it is.
    if (!selected->mData.HelpTextId.Equals(mDescriptionBox->mTextId.c_str()))
        mDescriptionBox->ClearOpacity();
    mDescriptionBox->SetLocalizedDescription(selected->mData.HelpTextId.c_str());
    mDescriptionBox->SetTargetOpacityFull();
    mDescriptionBox->SetPosition(selected->GetPosition() +
                                 Vector2(mDescriptionBox->mData.OffsetX, mDescriptionBox->mData.OffsetY));
}

bool ResolutionScreen::HandleInput(InputHandler* input, float dt)
{
    MenuScreen::HandleInput(input, dt);
    if (input == nullptr)
        return false;
    // Measured against the list panel, so a Select on a mode's button inside it does not close the
    // screen.
    const bool selectOff = input->IsSelectPressed() && !mListPanel->ContainsPoint(input->GetCursorPosition());
    if (input->IsCancelPressed() || selectOff)
        ExitScreen();
    return false;
}

}  // namespace vel
