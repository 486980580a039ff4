/*
 * Scrolls long texts beside a scroll bar, with spoiler passages that can be shown or hidden. The
 * constructor builds the components, reads the layout and then fills in the text. From then on
 * HandleInput drives the screen: the shared long-text scrolling runs first, a held click on the
 * track may override the position, and the bar is updated last from the offset that results. The
 * text box owns the scroll position and the spoiler state.
 */
#include "Code/GUI/ScreenManager/Screens/PatchNotesScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Players/ProfileManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace vel
{

PatchNotesScreen::PatchNotesScreen(ScreenManager* manager, const std::vector<std::string>& messageIds, float closeDelay)
    : ShellScreen(kType, manager)
{
    // CreateComponents reads the layout while mMessageIds is still empty, so the ApplyTexts inside
    // LoadFromFile fills nothing on this first pass. The ids are stored afterwards, which is why
    // ApplyTexts is called once more here.
    CreateComponents();
    mMessageIds = messageIds;
    ApplyTexts();
    DelayCloseButton(mCancelButton, closeDelay);
}

void PatchNotesScreen::CreateComponents()
{
    CreateStandardComponents();
    AddMemberComponent(mSubHeader, new GUIComponentTextBox(), "mSubHeader", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mAnnouncementText, new GUIComponentTextBox(), "mAnnouncementText", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mUpArrow, new GUIComponentButton(this), "mUpArrow", TYPE_GUI_BUTTON);
    AddMemberComponent(mDownArrow, new GUIComponentButton(this), "mDownArrow", TYPE_GUI_BUTTON);
    AddMemberComponent(mScrollBar, new GUIComponentAnimation(), "mScrollBar", TYPE_GUI_ANIMATION);
    AddMemberComponent(mScrollBarTracker, new GUIComponentAnimation(), "mScrollBarTracker", TYPE_GUI_ANIMATION);
    AddMemberComponent(mRevealSpoilersButton, new GUIComponentButton(this), "mRevealSpoilersButton", TYPE_GUI_BUTTON);
    mRevealSpoilersButton->ShowAndEnable();
    // The format of the passages the button hides: "{#SpoilerFormat}...{#Prev}" in the notes.
    RegisterFormat(kSpoilerFormat);
    CreateCancelButton(this);
    mCancelButton->mPressedCallbacks.push_back([this] { ExitScreen(); });
    LoadFromFile(kLayout);
    PlaceInPicture(PictureScope::Whole);
    mUpArrow->ClearOpacity();
    mDownArrow->ClearOpacity();
    mRevealSpoilersButton->mPressedCallbacks.push_back([this] { ToggleSpoilers(); });
    TakeFocus(mRevealSpoilersButton);
}

void PatchNotesScreen::LoadFromFile(const std::string& path)
{
    MenuScreen::LoadFromFile(path);
    ApplyTexts();
}

void PatchNotesScreen::ApplyTexts()
{
    if (mAnnouncementText != nullptr && !mMessageIds.empty())
        ApplyLongText(*mAnnouncementText, mMessageIds);
}

Rectangle PatchNotesScreen::TrackBounds()
{
    const Rectangle drawn = mScrollBar->GetBounds();
    if (drawn.width > 0 && drawn.height > 0)
        return drawn;
    const Vector2 at = mScrollBar->GetPosition();
    const auto width = static_cast<int32_t>(mScrollBar->mData.Width);
    const auto height = static_cast<int32_t>(mScrollBar->mData.Height);
    // The position is taken as the centre of the track: a Width of 20 and a Height of 400 at (100,
    // 300) give a rectangle from (90, 100) to (110, 500).
    return Rectangle(static_cast<int32_t>(at.x) - width / 2, static_cast<int32_t>(at.y) - height / 2, width, height);
}

float PatchNotesScreen::TrackFraction(float y)
{
    const float top = mUpArrow->GetPosition().y + kTrackInset;
    const float bottom = mDownArrow->GetPosition().y - kTrackInset;
    // Arrows closer together than both insets leave no track, and this also keeps the division
    // below from a zero length. With arrows at 100 and 900 the ends are 150 and 850, so y 500
    // gives 0.5.
    if (bottom <= top)
        return 0.0f;
    return std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
}

bool PatchNotesScreen::HandleInput(InputHandler* input, float dt)
{
    MenuScreen::HandleInput(input, dt);
    if (input == nullptr)
        return false;
    ScrollLongText(*mAnnouncementText, *input, dt, mUpArrow, mDownArrow);

    bool held = false;
    // The hit is tested anew on each call and the pointer is not captured, so a pointer that
    // slides off the track stops moving the text.
    if (input->IsCursorClickDown())
    {
        const Vector2 cursor = input->GetCursorScreenPosition();
        const auto cx = static_cast<int32_t>(cursor.x);
        const auto cy = static_cast<int32_t>(cursor.y);
        const Rectangle track = TrackBounds();
        if (cx >= track.x && cx < track.x + track.width && cy >= track.y && cy < track.y + track.height)
        {
            mAnnouncementText->SetScrollFraction(TrackFraction(cursor.y));
            held = true;
        }
    }
    // The graphic is set when the held state changes, not on each call; mTrackerGraphicSet forces
    // the very first assignment.
    if (!mTrackerGraphicSet || held != mTrackerShowsSelected)
    {
        mScrollBarTracker->SetAnimationOrTexture(held ? mScrollBarTracker->mData.SelectedGraphic
                                                      : mScrollBarTracker->mData.Graphic);
        mTrackerShowsSelected = held;
        mTrackerGraphicSet = true;
    }

    static const HashGuid kCancel("Cancel");
    const bool closing =
        input->IsControlPressed(Controls::GetControl(kCancel)) || input->IsKeyPressed(KeyboardButtonId::Space);
    // The keys count only while the cancel button is visible, so they cannot close the screen
    // before the button could.
    if (mCancelButton->IsVisible() && closing && !mIsExiting)
        ExitScreen();
    UpdateScrollBar();
    return false;
}

void PatchNotesScreen::UpdateScrollBar()
{
    GUIComponent* const parts[] = {mUpArrow, mDownArrow, mScrollBar, mScrollBarTracker};
    const float maxScroll = mAnnouncementText->GetMaxScroll();
    if (maxScroll <= 0.0f)
    {
        for (GUIComponent* part : parts)
            part->SetTargetOpacityZero();
        return;
    }
    for (GUIComponent* part : parts)
        part->SetTargetOpacityFull();
    const float fraction = std::abs(mAnnouncementText->GetScrollOffset() / maxScroll);
    // The tracker stays between 9% and 91% of the way from arrow to arrow, clear of both. With
    // arrows at y 100 and 900, the start of the text puts it at 172 and the end at 828.
    const float t = 0.09f + fraction * (0.91f - 0.09f);
    const Vector2 up = mUpArrow->GetPosition();
    const Vector2 down = mDownArrow->GetPosition();
    mScrollBarTracker->SetPosition(Vector2(up.x + (down.x - up.x) * t, up.y + (down.y - up.y) * t));
}

void PatchNotesScreen::ToggleSpoilers()
{
    mAnnouncementText->mSpoilerRevealed = !mAnnouncementText->mSpoilerRevealed;
    const ComponentData& flash = mSpoiler->mData;
    mSpoiler->RestartFlash(Color(Vector4{flash.FlashRed, flash.FlashGreen, flash.FlashBlue, 1.0f}),
                           flash.FlashSpeed * std::numbers::pi_v<float>, FLT_MAX);
    mSpoiler->mFlash.mExpireAfterCycle = true;
    // The label names what the next press will do, so revealed text gets the hide key.
    mRevealSpoilersButton->SetLocalizedText(mAnnouncementText->mSpoilerRevealed ? kHideSpoilersKey : kShowSpoilersKey);
}

void PatchNotesScreen::ExitScreen()
{
    // Already leaving, or gone at once with a zero off-transition.
    if (mIsExiting || mScreenState == ScreenState::Hidden)
        return;
    // The guard above comes before the save, so a repeated request during the exit does not write
    // the profile again.
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
    MenuScreen::ExitScreen();
}

}  // namespace vel
