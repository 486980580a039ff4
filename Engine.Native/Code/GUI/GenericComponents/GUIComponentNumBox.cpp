#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/GenericComponents/OptionValueText.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"

#include <cmath>
#include <string>

namespace vel
{

namespace
{

// An arrow changes its picture only when another one is asked for, so a playing one runs on.
void ShowArrowGraphic(GUIComponentAnimation& arrow, HashGuid graphic)
{
    if (!graphic.EqualsString(arrow.GetAnimationName()))
        arrow.SetAnimationOrTexture(graphic);
}

}  // namespace

GUIComponentNumBox::GUIComponentNumBox(MenuScreen* owner) : GUIComponentOptionFrame(owner, kValueTextDataName)
{
    mLeftArrow = AddArrow(kLeftArrowDataName);
    mRightArrow = AddArrow(kRightArrowDataName);
}

void GUIComponentNumBox::PlayRecordSound(const SoundCue& cue)
{
    SoundCue copy = cue;
    copy.Play();
}

void GUIComponentNumBox::SetValue(float value, bool notify)
{
    const float old = mValue;
    mValue = value;
    if (mValue < mMin)
        mValue = mMin;
    else if (!(mValue <= mMax))
        mValue = mMax;

    // The first value is silent, and so is every step made while a repeat runs.
    if (mHasValue && !(mRepeatTimer < mRepeatInterval))
    {
        if (old > mValue)
            PlayRecordSound(mData.ToggleOffSound);
        else if (mValue > old)
            PlayRecordSound(mData.ToggleOnSound);
    }

    ShowValue();

    // An arrow at its limit vanishes at the first value and fades out later.
    GUIComponentAnimation* arrows[] = {mLeftArrow, mRightArrow};
    const bool open[] = {mValue > mMin, mMax > mValue};
    for (int side = 0; side < 2; ++side)
    {
        if (open[side])
            arrows[side]->SetTargetOpacityFull();
        else if (mHasValue)
            arrows[side]->SetTargetOpacityZero();
        else
            arrows[side]->ClearOpacity();
    }

    if (notify)
    {
        for (const GUIComponentCallback& callback : mValueChangedCallbacks)
            callback(this);
    }
    mHasValue = true;
}

void GUIComponentNumBox::ShowValue()
{
    std::string text;
    if (mStringListMode)
    {
        const auto index = static_cast<int64_t>(mValue);
        // An empty list has no entry to show.
        if (mStrings == nullptr || index < 0 || static_cast<size_t>(index) >= mStringCount)
        {
            mValueText->ClearText();
            return;
        }
        text = GameDataManager::GetDisplayName(mStrings[index]);
    }
    else if (mIntegerMode)
    {
        text = std::to_string(static_cast<int32_t>(mValue));
    }
    else if (mPercentMode)
    {
        text = PercentText(static_cast<int32_t>(mValue * 100.0f), mLanguage);
    }
    else
    {
        text = DecimalText(mValue);
    }
    if (text.empty())
        mValueText->ClearText();
    else
        mValueText->SetText(text.c_str());
}

void GUIComponentNumBox::SetRange(float minimum, float maximum)
{
    // A bound that is not finite would put a NaN step into the display.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum))
        return;
    mMin = minimum;
    mMax = maximum;
    const float range = maximum - minimum;
    if (mIntegerMode)
    {
        mStep = std::ceil(range / 50.0f);
    }
    else if (range > 1000.0f)
    {
        mStep = 10.0f;
    }
    else
    {
        mStep = range / 200.0f;
        if (mStep < 0.02f)
            mStep = 0.01f;
    }
}

void GUIComponentNumBox::SetIntegerMode()
{
    mPercentMode = false;
    mIntegerMode = true;
    mStringListMode = false;
    if (mMax > mMin)
        mStep = std::round((mMax - mMin) / 10.0f);
}

void GUIComponentNumBox::SetStringList(const char* const* textIds, size_t count, int32_t currentIndex)
{
    VEL_CHECK(textIds != nullptr, "strArray", nullptr);
    const bool inside = currentIndex >= 0 && static_cast<size_t>(currentIndex) < count;
    // The report names the first entry only when there is one: an empty list reads none.
    if (textIds != nullptr && count > 0)
        VEL_CHECK(inside, "currentIndex >= 0 && currentIndex < strArrayLength", nullptr,
                  "Unable to set string list: strArray[0] = %s, strArrayLength = %zu, currentIndex = %d", textIds[0],
                  count, currentIndex);
    mStringListMode = true;
    mStrings = textIds;
    mStringCount = textIds != nullptr ? count : 0;
    mStep = 1.0f;
    mMin = 0.0f;
    mMax = mStringCount > 0 ? static_cast<float>(mStringCount - 1) : 0.0f;
    SetValue(static_cast<float>(currentIndex), true);
}

void GUIComponentNumBox::StepBy(float amount)
{
    SetValue(mValue + amount, true);
}

bool GUIComponentNumBox::HandleInput(InputHandler& input, float seconds)
{
    if (mInputLocked)
        return false;
    if (mFocused)
    {
        if (mIntegerMode || mStringListMode)
        {
            // The arrow keys step too: the keys' left and right are where a player looks for them.
            if (input.IsMoveLeftPressed() || input.IsGamepadButtonPressed(GamepadButtonId::DPadLeft) ||
                input.IsKeyPressed(KeyboardButtonId::Left))
            {
                StepBy(-mStep);
                return true;
            }
            if (input.IsMoveRightPressed() || input.IsGamepadButtonPressed(GamepadButtonId::DPadRight) ||
                input.IsKeyPressed(KeyboardButtonId::Right))
            {
                StepBy(mStep);
                return true;
            }
        }
        else
        {
            const Vector2 direction =
                input.GetDPadVector() + input.GetLeftStick() + input.GetArrowKeysVector() + input.GetWasdVector();
            // The timer keeps its value while nothing pushes: the first frame of a push steps.
            if (direction.x != 0.0f || direction.y != 0.0f)
                mRepeatTimer -= seconds;
            if (mRepeatTimer < 0.0f)
            {
                if (direction.x < -kDirectionThreshold)
                    StepBy(-mStep);
                else if (direction.x > kDirectionThreshold)
                    StepBy(mStep);
                mRepeatTimer = mRepeatInterval;
                return true;
            }
        }
    }
    if (ConfigOptions::UseMouse)
    {
        const bool selectDown = input.IsSelectDown();
        const bool selectPressed = input.IsSelectPressed();
        bool fire = false;
        if (selectDown && mRepeatInterval > 0.0f)
        {
            if (selectPressed)
            {
                mRepeatTimer = mRepeatDelay;
            }
            else
            {
                mRepeatTimer -= seconds;
                fire = mRepeatTimer < 0.0f;
            }
        }
        if (selectPressed || fire)
        {
            if (mLeftArrow->IsMouseOver())
            {
                StepBy(-mStep);
                ShowArrowGraphic(*mLeftArrow, mLeftArrow->mData.SelectedGraphic);
            }
            else if (mRightArrow->IsMouseOver())
            {
                StepBy(mStep);
                ShowArrowGraphic(*mRightArrow, mRightArrow->mData.SelectedGraphic);
            }
        }
        else if (!selectDown)
        {
            ShowArrowGraphic(*mLeftArrow, mLeftArrow->mData.Graphic);
            ShowArrowGraphic(*mRightArrow, mRightArrow->mData.Graphic);
        }
        if (fire)
            mRepeatTimer = mRepeatInterval;
    }
    return false;
}

void GUIComponentNumBox::Focus()
{
    mFocused = true;
    // The focused push shares the repeat timer with the mouse's hold on an arrow: a click armed it
    // with the hold's delay, which would swallow the first pushes of the edit.
    mRepeatTimer = 0.0f;
    PlayRecordSound(mData.ToggleOnSound);
    mValueText->mIsSelected = true;
}

void GUIComponentNumBox::Unfocus()
{
    mFocused = false;
    PlayRecordSound(mData.ToggleOffSound);
    mValueText->mIsSelected = false;
}

}  // namespace vel
