/*
 * Builds the credits' components, then moves all the scrolling lists by one shared step.
 * HandleInput turns the wheel, or else a held control, into a step scaled by dt; ScrollBy applies
 * it and adds it to mScrollOffset. UpdateArrows reads that sum to choose which arrows show, and an
 * arrow's visibility in turn decides whether the next step in its direction is taken.
 */
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/HashGuid.h"

#include <algorithm>
#include <cmath>

namespace vel
{

AboutScreen::AboutScreen(ScreenManager* manager, MenuScreen* owner) : ShellScreen(kType, manager)
{
    mBlocksInputBelow = false;
    mOwnerScreen = owner;
    mLinkedScreen = owner;
    CreateComponents();
}

void AboutScreen::CreateComponents()
{
    struct Member
    {
        GUIComponentTextBox*& mField;
        const char* mName;
    };
    const Member texts[] = {{mCreditH1, "mCreditH1"},     {mCreditH2, "mCreditH2"},
                            {mCreditH3, "mCreditH3"},     {mCreditH4, "mCreditH4"},
                            {mCreditName, "mCreditName"}, {mCreditTitle, "mCreditTitle"},
                            {mCreditText, "mCreditText"}, {mCreditNameTurkish, "mCreditNameTurkish"}};
    for (const Member& member : texts)
        AddMemberComponent(member.mField, new GUIComponentTextBox(), member.mName, TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mUpArrow, new GUIComponentButton(this), "mUpArrow", TYPE_GUI_BUTTON);
    AddMemberComponent(mDownArrow, new GUIComponentButton(this), "mDownArrow", TYPE_GUI_BUTTON);
    CreateCancelButton(this);
    mCancelButton->mPressedCallbacks.push_back([this] { ExitScreen(); });
    mCancelButton->SetControl(Controls::GetControl(HashGuid("Cancel")));
    LoadFromFile(kLayout);
    PlaceInPicture(PictureScope::Whole);
    // Both arrows start clear; the first HandleInput pass that has an input gives them their
    // targets.
    mUpArrow->ClearOpacity();
    mDownArrow->ClearOpacity();
}

bool AboutScreen::HandleInput(InputHandler* input, float dt)
{
    MenuScreen::HandleInput(input, dt);
    if (input == nullptr)
        return false;
    const int32_t notches = input->GetMouseWheelDelta();
    if (notches != 0)
    {
        // Positive notches move the lists down, back toward the start of the credits, and so need
        // the up arrow; negative ones need the down arrow. For example, -2 notches at a speed of
        // 300 and a dt of 0.02 give a step of -12. ScrollBy has no limit of its own, so this
        // visibility test is what stops the lists.
        const float step = static_cast<float>(notches) * mCreditText->mData.MouseWheelScrollSpeed * dt;
        if ((notches > 0 && mUpArrow->IsVisible()) || (notches < 0 && mDownArrow->IsVisible()))
            ScrollBy(step);
    }
    else
    {
        const float step = mCreditText->mData.ScrollSpeed * dt;
        const bool selectHeld = input->IsSelectDown();
        if (mUpArrow->IsVisible() && (input->IsNavigateUpHeld() || (selectHeld && mUpArrow->IsMouseOver())))
            ScrollBy(step);
        else if (mDownArrow->IsVisible() && (input->IsNavigateDownHeld() || (selectHeld && mDownArrow->IsMouseOver())))
            ScrollBy(-step);
    }
    UpdateArrows();
    // A step of 0 sets every list's fade for where it stands, without moving it.
    ScrollBy(0.0f);
    return false;
}

void AboutScreen::UpdateArrows()
{
    if (mScrollOffset < 0.0f)
        mUpArrow->SetTargetOpacityFull();
    else
        mUpArrow->SetTargetOpacityZero();
    // The end of the credits is the Height in mCreditText's layout record: with a Height of 2000
    // the down arrow goes once the offset reaches -2000.
    if (std::abs(mScrollOffset) >= mCreditText->mData.Height)
        mDownArrow->SetTargetOpacityZero();
    else
        mDownArrow->SetTargetOpacityFull();
}

float AboutScreen::BandOpacity(float y)
{
    // The upper fade runs from 200 to 245: a list at 200 is clear, at 222.5 half opaque, at 245
    // full. The lower one mirrors it from 875 to 920.
    if (y < kBandTop)
        return std::clamp((y - (kBandTop - kFadeLength)) / kFadeLength, 0.0f, 1.0f);
    if (y > kBandBottom)
        return std::clamp((kBandBottom + kFadeLength - y) / kFadeLength, 0.0f, 1.0f);
    return 1.0f;
}

void AboutScreen::ScrollBy(float step)
{
    mScrollOffset += step;
    for (GUIComponent* component : mComponents)
    {
        if (component->mDataName.find(kScrollingListName) == std::string::npos)
            continue;
        component->mData.FadeSpeed = std::abs(step);
        component->MoveBy(Vector2(0.0f, step));
        // The band lies in the picture, which a letterboxed window moves down.
        const float opacity = BandOpacity(component->GetPosition().y - GetPictureOffset().y);
        // Setting the target along with the opacity leaves no difference to fade across, so the
        // list shows its new value at once.
        component->mOpacity = opacity;
        component->mTargetOpacity = opacity;
    }
}

}  // namespace vel
