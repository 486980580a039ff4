/*
 * Holds a fraction and turns cursor drags and direction input into it. Both inputs end in
 * SetValue, which clamps, calls the callbacks and rewrites the percentage text, while Draw maps
 * the fraction onto the visible part of the fill image. The images keep positions of their own,
 * moved along by SetPosition, and both the drag range and the bounds are measured from the fill
 * image. Focus and Unfocus decide whether direction input counts; the mouse works without focus.
 */
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/GenericComponents/OptionValueText.h"
#include "Code/GUI/Input/InputHandler.h"

#include <cmath>

namespace vel
{

// The images start at the origin and only follow later moves of the slider. The value text has
// nothing to show until the first SetValue.
GUIComponentSlider::GUIComponentSlider(MenuScreen* owner) : mOwner(owner)
{
    mIsEnabled = true;
    mBackImage = std::make_unique<GUIComponentImage>(Vector2());
    mFillImage = std::make_unique<GUIComponentImage>(Vector2());
    mLabel = std::make_unique<GUIComponentTextBox>(mPosition);
    mValueText = std::make_unique<GUIComponentTextBox>(mPosition);
    mValueText->mDataName = kValueTextDataName;
}

GUIComponentSlider::~GUIComponentSlider()
{
    // The explicit resets fix the order of release, images before texts; left to the members it
    // would be the reverse of their declaration.
    mBackImage.reset();
    mFillImage.reset();
    mLabel.reset();
    mValueText.reset();
}

void GUIComponentSlider::SetValue(float value, bool notify)
{
    // Written so that a NaN fails the first test.
    if (!(value > 0.0f))
        mValue = 0.0f;
    else if (value >= 1.0f)
        mValue = 1.0f;
    else
        mValue = value;
    // mValue is already clamped here, so a callback can read it with GetValue. A callback must not
    // add or remove callbacks, because the loop walks the vector itself.
    if (notify)
    {
        for (const GUIComponentCallback& callback : mValueChangedCallbacks)
            callback(this);
    }
    // Built from mValue after the callbacks, so a value set again by one of them is what shows.
    // The percentage is cut, not rounded: 0.756 shows 75, and 100 appears only at the full value.
    const std::string text = PercentText(static_cast<int32_t>(mValue * 100.0f), mLanguage);
    mValueText->SetText(text.c_str());
}

void GUIComponentSlider::SetLabel(const char* textId)
{
    mLabel->mTextId = textId != nullptr ? textId : "";
    mLabel->SetText(GameDataManager::GetDisplayName(textId));
}

void GUIComponentSlider::SetBarSize(int32_t width, int32_t height)
{
    mBarWidth = width;
    mBarHeight = height;
}

void GUIComponentSlider::SetBackGraphic(HashGuid graphic)
{
    mBackImage->SetGraphic(graphic);
}

void GUIComponentSlider::SetFillGraphic(HashGuid graphic)
{
    mFillImage->SetGraphic(graphic);
}

int32_t GUIComponentSlider::GetBarWidth()
{
    // The record's width comes first, then the track texture's, then the fallback. The record's
    // width is used as it stands: MultiplyScale does not change it.
    if (mData.Width != 0.0f)
        return static_cast<int32_t>(mData.Width);
    if (mBackImage->mTexture.IsValid())
        return mBackImage->GetBounds().width;
    return mBarWidth;
}

int32_t GUIComponentSlider::GetBarHeight()
{
    if (mData.Height != 0.0f)
        return static_cast<int32_t>(mData.Height);
    if (mBackImage->mTexture.IsValid())
        return mBackImage->GetBounds().height;
    return mBarHeight;
}

// With the fill image at (100, 50), a bar of 64 by 10 and both justifications CENTER, the result
// starts at (68, 45). Any other justification leaves the anchor as the top left corner.
Rectangle GUIComponentSlider::GetBarRectangle()
{
    const int32_t w = GetBarWidth();
    const int32_t h = GetBarHeight();
    const Vector2 anchor = mFillImage->GetPosition();
    int32_t x = static_cast<int32_t>(anchor.x);
    if (mData.Justification == Justification::CENTER)
        x -= w / 2;
    int32_t y = static_cast<int32_t>(anchor.y);
    if (mData.VerticalJustification == VerticalJustification::CENTER)
        y = static_cast<int32_t>(anchor.y - static_cast<float>(h / 2));
    return Rectangle(x, y, w, h);
}

void GUIComponentSlider::SetValueFromCursor(Vector2 cursor)
{
    const Rectangle bar = GetBarRectangle();
    // The drag range is shorter than the bar. With the default inset of 15 and adjustment of -32,
    // a bar at x 100 and 232 wide runs from 115 over 200 pixels, so a cursor at 215 gives 0.5.
    // Positions beyond either end are clamped by SetValue.
    const auto start = static_cast<float>(bar.x + mDragInsetLeft);
    const auto length = static_cast<float>(bar.width + mDragWidthAdjust);
    // A drag range of no length gives an infinity or a NaN, which SetValue takes as 0 or 1.
    SetValue((cursor.x - start) / length, true);
}

void GUIComponentSlider::Draw()
{
    if (!ShouldDraw())
        return;
    // Without a fill there is no bar to show, even when the track has a texture.
    if (mFillImage->mTexture.IsValid())
    {
        mBackImage->Draw();
        float fraction = mValue;
        // Maps the value onto the part of the texture in use: with the default limits 0 and 0.95,
        // a value of 0.5 fills 0.475.
        if (mFillMin != 0.0f || mFillMax != 1.0f)
            fraction = mFillMin + mValue * (mFillMax - mFillMin);
        mFillImage->SetFillFraction(fraction);
        mFillImage->Draw();
    }
    mLabel->DrawAsLabelOf(*this);
    mValueText->SetPosition(mPosition);
    mValueText->Draw();
}

void GUIComponentSlider::OnMouseOver()
{
    GUIComponent::OnMouseOver();
    // Hover and selection are remembered apart because either one highlights the label. When one
    // ends, the label falls back on the other instead of going dark.
    mMouseOver = true;
    mLabel->mIsSelected = true;
}

void GUIComponentSlider::OnMouseOff()
{
    GUIComponent::OnMouseOff();
    mMouseOver = false;
    // The selection stays shown when the cursor leaves a slider that keeps it (the mouse's resting
    // place taking the cursor back after a key's press).
    mLabel->mIsSelected = mSelected;
}

void GUIComponentSlider::OnSelected(GUIComponent* previous)
{
    GUIComponent::OnSelected(previous);
    mSelected = true;
    mLabel->mIsSelected = true;
}

void GUIComponentSlider::OnUnselected()
{
    GUIComponent::OnUnselected();
    mSelected = false;
    mLabel->mIsSelected = mMouseOver;
}

Rectangle GUIComponentSlider::GetBounds()
{
    const int32_t w = GetBarWidth();
    const int32_t h = GetBarHeight();
    const Vector2 anchor = mFillImage->GetPosition();
    auto x = static_cast<int32_t>(anchor.x);
    auto y = static_cast<int32_t>(anchor.y);
    // The anchor is the left edge, the middle or the right edge by justification: at x 300 a RIGHT
    // bar 64 wide starts at 236. The vertical axis works alike.
    if (mData.Justification == Justification::CENTER)
        x -= static_cast<int32_t>(static_cast<float>(w) / 2.0f);
    else if (mData.Justification == Justification::RIGHT)
        x -= w;
    if (mData.VerticalJustification == VerticalJustification::CENTER)
        y -= static_cast<int32_t>(static_cast<float>(h) / 2.0f);
    else if (mData.VerticalJustification == VerticalJustification::BOTTOM)
        y -= h;
    Rectangle bounds(x, y, w, h);
    if (mData.AddTextArea)
    {
        bounds = mLabel->UnionWithTextRect(bounds);
        bounds = mValueText->UnionWithTextRect(bounds);
    }
    return bounds;
}

void GUIComponentSlider::SetData(const ComponentData& record)
{
    GUIComponent::SetData(record);
    mLabel->SetData(record);
    mLabel->SetFont(record.Font);
    mLabel->SetTextColor(record.GetTextColor());
    // Both images share the slider's record, while the value text waits for its own through
    // SetChildData.
    mBackImage->SetData(record);
    mFillImage->SetData(record);
}

void GUIComponentSlider::Update(float seconds)
{
    GUIComponent::Update(seconds);
    // Copied each frame so that a fade of the slider shows on the track and the fill too.
    mBackImage->mOpacity = mOpacity;
    mBackImage->Update(seconds);
    mFillImage->mOpacity = mOpacity;
    mFillImage->Update(seconds);
    mLabel->Update(seconds);
    mValueText->Update(seconds);
}

void GUIComponentSlider::SetChildData(const std::string& recordName, const ComponentData& record)
{
    if (recordName != mValueText->mDataName)
        return;
    mValueText->SetData(record);
    mValueText->SetFont(record.Font);
    mValueText->SetTextColor(record.GetTextColor());
}

bool GUIComponentSlider::HandleInput(InputHandler& input, float seconds)
{
    // The flag starts set and is cleared once, at the first frame that sees Select up. Until then
    // neither the keys nor the mouse get through.
    if (mAwaitSelectRelease)
    {
        // The frame of the release changes nothing either.
        if (!input.IsSelectDown())
            mAwaitSelectRelease = false;
        return false;
    }
    if (mFocused)
    {
        // The sources add up unnormalised: two pushing the same way move twice as fast.
        const Vector2 direction =
            input.GetDPadVector() + input.GetLeftStick() + input.GetArrowKeysVector() + input.GetWasdVector();
        // The speed is per second: a summed direction of 1 with a ScrollSpeed of 0.5 adds 0.05 in
        // a tenth of a second. The callbacks run each frame the direction is held, even at a
        // limit.
        if (std::fabs(direction.x) > kDirectionThreshold)
            SetValue(mValue + direction.x * mData.ScrollSpeed * seconds, true);
    }
    // Tested after the direction input, so the cursor wins when both act in one frame. The drag
    // stops following once the cursor leaves the track image.
    if (ConfigOptions::UseMouse && input.IsSelectDown() && mBackImage->IsMouseOver())
        SetValueFromCursor(input.GetCursorPosition());
    return false;
}

void GUIComponentSlider::Focus()
{
    mFocused = true;
    mValueText->mIsSelected = true;
}

void GUIComponentSlider::Unfocus()
{
    mFocused = false;
    mValueText->mIsSelected = false;
}

void GUIComponentSlider::MultiplyScale(float factor)
{
    mScale *= factor;
    // The factor builds up over calls and the sizes are cut to whole pixels: two calls with 0.5
    // take the default 64 by 10 to 32 by 5, then 16 by 2.
    mBarWidth = static_cast<int32_t>(static_cast<float>(mBarWidth) * factor);
    mBarHeight = static_cast<int32_t>(static_cast<float>(mBarHeight) * factor);
    mBackImage->MultiplyScale(factor);
    mFillImage->MultiplyScale(factor);
}

bool GUIComponentSlider::IsActivated()
{
    return IsVisible() && mIsEnabled;
}

void GUIComponentSlider::SetPosition(Vector2 position)
{
    // The difference must be taken before mPosition is overwritten. Moving the images by it,
    // rather than placing them, keeps any offset they have from the slider.
    const Vector2 moved = position - mPosition;
    mPosition = position;
    mBackImage->MoveBy(moved);
    mFillImage->MoveBy(moved);
}

}  // namespace vel
