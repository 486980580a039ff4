/*
 * Holds the state GUI elements have in common and steps it forward frame by frame. Fades and moves
 * mainly store a target; Update then brings the current value towards it at the speeds in mData,
 * so SetData should come before animation is expected. Questions of visibility read the targets
 * while ShouldDraw reads the current values, so an element that is fading out refuses presses
 * while it is still drawn. Selection, mouse and press events run the callback lists in list order,
 * next to the record's sounds. A target position of (0, 0) stands for "no move" throughout. Many
 * virtual operations do nothing or answer false here, leaving derived kinds to override them.
 */
#include "Code/GUI/GUIComponent.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace vel
{
namespace
{

// The shortest frame a component steps while the fixed step is off: animations never stand still.
constexpr float kMinimumFreeStepSeconds = 0.0001f;

bool IsOrigin(Vector2 point)
{
    return point.x == 0.0f && point.y == 0.0f;
}

// A negative channel marks the selected colour as not set; 0 is a valid channel, so black counts
// as a colour.
bool HasSelectedColor(const ComponentData& record)
{
    return record.SelectedRed >= 0.0f && record.SelectedGreen >= 0.0f && record.SelectedBlue >= 0.0f;
}

// Right and bottom edges are outside: x 10 with width 5 covers 10 to 14, and a width or height of
// 0 contains no point. The cast truncates towards zero, so -0.5 becomes 0 and lies inside a
// rectangle that starts at 0.
bool PointInRectangle(Vector2 point, const Rectangle& bounds)
{
    const auto x = static_cast<int32_t>(point.x);
    const auto y = static_cast<int32_t>(point.y);
    return x >= bounds.x && x < bounds.x + bounds.width && y >= bounds.y && y < bounds.y + bounds.height;
}

}  // namespace

GUIComponent::GUIComponent() : GUIComponent(Vector2())
{
}

// ResetState is virtual, but during construction the base version runs even for a derived kind, so
// a kind with its own reset state must set that up itself. The position survives because
// ResetState does not touch mPosition.
GUIComponent::GUIComponent(Vector2 position) : mPosition(position), mLanguage(&Language::sCurrent)
{
    mFlash.Init();
    mColor = mDefaultColor;
    ResetState();
}

GUIComponent::~GUIComponent() = default;

bool GUIComponent::ShouldDraw()
{
    // Tests current opacity, not its target: at mOpacity 0.4 fading to 0 this still answers true,
    // while IsVisible already answers false.
    return !mIsHidden && !mSkipDraw && mOpacity > 0.0f && mScaleModifier > 0.0f;
}

void GUIComponent::ResetState()
{
    mIsHidden = false;
    mFixedWidth = 0;
    mFixedHeight = 0;
    mIsInWorldSpace = false;
    mScaleTarget = 1.0f;
    mScaleModifier = 1.0f;
    mScale = 1.0f;
    mOpacity = 1.0f;
    mTargetOpacity = 1.0f;
    mAngle = 0.0f;
    mFadeDelay = 0.0f;
    mFadeOutTimer = 0.0f;
    mFadeInTimer = 0.0f;
    mMoveProgress = 0.0f;
    // A target at the origin cancels any move under way; Update then leaves mPosition alone.
    mMoveTarget = Vector2();
    mMoveStart = Vector2();
    mColor = mDefaultColor;
    mBlockTooltip = false;
    mExcludedFromScreenDraw = false;
    mAttachedThing = nullptr;
    mAttachedComponent = nullptr;
    mDataName.clear();
    mTag.clear();
}

bool GUIComponent::HasText()
{
    return false;
}

void GUIComponent::Draw()
{
}

bool GUIComponent::HasGraphic()
{
    return true;
}

bool GUIComponent::IsVisible()
{
    // mScaleModifier is not tested, so an element growing from 0 counts as visible as soon as its
    // target is above 0.
    return !mIsHidden && mScaleTarget > 0.0f && mScale > 0.0f && mTargetOpacity > 0.0f && HasGraphic();
}

void GUIComponent::ResetScale()
{
    if (mData.HasData)
        SetScale(mData.Scale);
}

float GUIComponent::GetEffectiveScale()
{
    const float scale = mScale * mScaleModifier;
    if (!mIsInWorldSpace)
        return scale;
    // Dividing by the zoom offsets the camera's magnification: mScale 2, modifier 0.5 and zoom 4
    // give 0.25.
    return scale / Camera::Instance().GetZoom();
}

void GUIComponent::ApplyDataFlash()
{
    // StartFlash has to come first, because SetFlashRange ignores a flash that is not active.
    StartFlash(mData.GetFlashColor(), mData.FlashSpeed, FLT_MAX);
    SetFlashRange(mData.FlashMin, mData.FlashMax);
}

void GUIComponent::RestartDataFlash()
{
    RestartFlash(mData.GetFlashColor(), mData.FlashSpeed, FLT_MAX);
    SetFlashRange(mData.FlashMin, mData.FlashMax);
}

void GUIComponent::StopFlash()
{
    mFlash.mActive = false;
}

void GUIComponent::OnMouseOver()
{
    if (mData.HasData)
        mMouseOverSoundChannel = mData.MouseOverSound.Play();
    for (const GUIComponentCallback& callback : mMouseOverCallbacks)
        callback(this);
}

void GUIComponent::OnMouseOff()
{
    // With a duration of 0 the sound plays on and its channel number is kept.
    if (mData.HasData && mData.StopSoundOnMouseOffDuration > 0.0f)
    {
        AudioManager::FadeOutSound(mMouseOverSoundChannel, mData.StopSoundOnMouseOffDuration);
        mMouseOverSoundChannel = 0;
    }
    for (const GUIComponentCallback& callback : mMouseOffCallbacks)
        callback(this);
}

void GUIComponent::EmptyHookA()
{
}

bool GUIComponent::IsMouseOver()
{
    return CursorManager::IsMouseCursorOverRect(GetScreenBounds(), mData.MaxCursorRadius);
}

void GUIComponent::Disable()
{
    mIsEnabled = false;
}

bool GUIComponent::IsEnabled()
{
    return IsVisible() && mIsEnabled;
}

void GUIComponent::OnUnselected()
{
    if (mData.HasData)
        mData.UnselectedSound.Play();
    for (const GUICallback& callback : mUnselectedCallbacks)
        callback();
    // Without a selected colour in the record, OnSelected did not change mColor, so a colour set
    // elsewhere is left as it is.
    if (HasSelectedColor(mData))
        mColor = mData.GetColor();
}

void GUIComponent::OnReload()
{
}

Rectangle GUIComponent::GetBounds()
{
    return Rectangle();
}

Rectangle GUIComponent::GetScreenBounds()
{
    const Rectangle bounds = GetBounds();
    if (!mIsInWorldSpace)
        return bounds;
    return Camera::Instance().WorldToScreenRect(bounds);
}

void GUIComponent::SetData(const ComponentData& record)
{
    // Overwrites the FadeSpeed that FadeIn or FadeOut may have stored in the old record. The new
    // Scale does not reach mScale until ResetScale is called.
    mData = record;
}

void GUIComponent::OnSelected(GUIComponent* previous)
{
    if (mData.HasData && previous != this)
        mData.SelectionSound.Play();
    for (const GUICallback& callback : mSelectedCallbacks)
        callback();
    for (const GUIComponentCallback& callback : mSelectedComponentCallbacks)
        callback(this);
    if (HasSelectedColor(mData))
        mColor = mData.GetSelectedColor();
}

void GUIComponent::Update(float seconds)
{
    if (ConfigOptions::NoFixedStep && seconds < kMinimumFreeStepSeconds)
        seconds = kMinimumFreeStepSeconds;

    // The frame that uses up the delay does not fade yet: a delay of 0.05 with steps of 0.02 takes
    // three frames, and the opacity first changes in the fourth.
    if (mFadeDelay > 0.0f)
    {
        mFadeDelay -= seconds;
    }
    else if (mOpacity != mTargetOpacity)
    {
        const float before = mOpacity;
        mOpacity = MoveTowards(mOpacity, mTargetOpacity, mData.FadeSpeed * seconds);
        // Plays just on the step that leaves 0, so a fade-out turned round halfway stays silent.
        // FadeIn(0) sets mOpacity directly and does not come through here.
        if (before <= 0.0f && mOpacity > 0.0f)
            mData.FadeInSound.Play();
    }

    // The timers run even during mFadeDelay. They come after the fade step, so a target they set
    // takes effect in the next Update; if both expire in one frame, the fade-in wins because it is
    // tested last.
    if (mFadeOutTimer > 0.0f)
    {
        mFadeOutTimer -= seconds;
        if (mFadeOutTimer <= 0.0f)
            SetTargetOpacityZero();
    }
    if (mFadeInTimer > 0.0f)
    {
        mFadeInTimer -= seconds;
        if (mFadeInTimer <= 0.0f)
            SetTargetOpacityFull();
    }

    // A ScaleSpeed of 0 leaves the modifier where it is, even when the target differs.
    if (mScaleModifier != mScaleTarget && mData.ScaleSpeed > 0.0f)
    {
        mScaleModifier = MoveTowards(mScaleModifier, mScaleTarget, mData.ScaleSpeed * seconds);
        // A text box depends on the scale for its text, so it is told of each step of the
        // modifier.
        if (GetComponentType() == TYPE_GUI_TEXT_BOX)
            InvalidateText();
    }

    if (mPosition != mMoveTarget && !IsOrigin(mMoveTarget))
    {
        // MoveSpeed has two meanings. With easing it is a share of the whole way per second, so 2
        // finishes in half a second at any distance; without easing it is a distance, so 2 covers
        // two units per second.
        if (mData.MoveEaseIn != 0.0f || mData.MoveEaseOut != 0.0f)
        {
            mMoveProgress += mData.MoveSpeed * seconds;
            const float fraction =
                Ease(0.0f, 1.0f, mData.MoveEaseIn, mData.MoveEaseOut, std::clamp(mMoveProgress, 0.0f, 1.0f));
            // The end of an eased move is its destination exactly, whatever the curve rounds to.
            SetPosition(mMoveProgress >= 1.0f ? mMoveTarget : Vector2Lerp(mMoveStart, mMoveTarget, fraction));
        }
        else
        {
            SetPosition(MoveTowardsPoint(mPosition, mMoveTarget, mData.MoveSpeed * seconds));
        }
    }

    if (mFlash.mActive)
        mFlash.Update(seconds);
}

bool GUIComponent::HandleKeyShortcut(InputHandler&)
{
    return false;
}

bool GUIComponent::HandleGamepadShortcut(InputHandler&)
{
    return false;
}

bool GUIComponent::HandleMouseShortcut(InputHandler&)
{
    return false;
}

bool GUIComponent::ContainsPoint(Vector2 point)
{
    return PointInRectangle(point, GetBounds());
}

void GUIComponent::SetContainer(IGUIComponentContainer* container)
{
    mContainer = container;
}

void GUIComponent::SetChildData(const std::string&, const ComponentData&)
{
}

bool GUIComponent::HandleInput(InputHandler&, float)
{
    return false;
}

bool GUIComponent::IsPointOver(Vector2 point)
{
    return PointInRectangle(point, GetScreenBounds());
}

bool GUIComponent::Press(Vector2)
{
    if (!IsVisible())
        return false;
    // These callbacks run for a disabled component too, and before IsEnabled is asked, so one of
    // them can still enable, disable or hide the component and so decide the result.
    for (const GUICallback& callback : mPressAttemptCallbacks)
        callback();
    if (!IsEnabled())
        return false;
    RunPressedCallbacks();
    if (mData.HasData)
        mData.PressSound.Play();
    return true;
}

void GUIComponent::EmptyHookB(int32_t)
{
}

void GUIComponent::Focus()
{
}

void GUIComponent::Unfocus()
{
}

std::string& GUIComponent::GetDebugName(std::string& name)
{
    name = "GUComponent DatamName = " + mData.Name;
    return name;
}

void GUIComponent::RefreshText()
{
}

void GUIComponent::InvalidateText()
{
}

void GUIComponent::SetFont(HashGuid)
{
}

void GUIComponent::SetText(const char*)
{
}

void GUIComponent::SetColor(Color)
{
}

void GUIComponent::SetColors(Color, Color)
{
}

uint32_t GUIComponent::GetComponentType()
{
    return TYPE_GUI_NONE;
}

void GUIComponent::SetTextColor(Color)
{
}

void GUIComponent::SetScale(float scale)
{
    mScale = scale;
}

void GUIComponent::MultiplyScale(float factor)
{
    // Factors accumulate: two calls with 2 make the scale four times as large. ResetScale returns
    // to the record's value if there is one.
    mScale *= factor;
}

bool GUIComponent::IsActivated()
{
    return false;
}

void GUIComponent::SetPosition(Vector2 position)
{
    mPosition = position;
}

void GUIComponent::Hide()
{
    mIsHidden = true;
}

void GUIComponent::Show()
{
    mIsHidden = false;
}

void GUIComponent::ShowAndEnable()
{
    Show();
    mIsEnabled = true;
}

void GUIComponent::HideAndDisable()
{
    Hide();
    Disable();
}

void GUIComponent::Enable()
{
    mIsEnabled = true;
}

// The speed is for the full range from 0 to 1: FadeIn(2) stores 0.5 per second, so starting at
// opacity 0.5 it takes one second. The stored speed remains in mData and also drives later fades
// started through SetTargetOpacityFull or SetTargetOpacityZero. A pending mFadeDelay still holds
// the fade back.
void GUIComponent::FadeIn(float seconds)
{
    mTargetOpacity = 1.0f;
    if (seconds != 0.0f)
        mData.FadeSpeed = 1.0f / seconds;
    else
        mOpacity = 1.0f;
}

void GUIComponent::FadeOut(float seconds)
{
    mTargetOpacity = 0.0f;
    if (seconds != 0.0f)
        mData.FadeSpeed = 1.0f / seconds;
    else
        mOpacity = 0.0f;
}

void GUIComponent::ClearOpacity()
{
    // Both values are set, otherwise Update would fade the component back towards the old target.
    mTargetOpacity = 0.0f;
    mOpacity = 0.0f;
}

void GUIComponent::SetTargetOpacityFull()
{
    mTargetOpacity = 1.0f;
}

void GUIComponent::SetTargetOpacityZero()
{
    mTargetOpacity = 0.0f;
}

// While something is attached, mPosition has no effect on the result, and a thing takes precedence
// over a component. Attached components are followed recursively, so they must not form a ring.
Vector2 GUIComponent::GetPosition()
{
    const Vector2 offset(mData.OffsetX, mData.OffsetY);
    if (mAttachedThing != nullptr)
    {
        Vector2 scaled = offset;
        if (mData.ScaleWithOwner)
        {
            // An offset of 10 with body scale 1.5 and transition value 2 becomes 30; a thing
            // without a body uses the offset unscaled.
            const BodyComponent* body = mAttachedThing->mBody;
            const float scale = body != nullptr ? body->GetScale() * body->GetScaleTransitionValue() : 1.0f;
            scaled = offset * scale;
        }
        return mAttachedThing->GetLocation() + scaled;
    }
    if (mAttachedComponent != nullptr)
        return mAttachedComponent->GetPosition() + offset;
    return mPosition;
}

Vector2 GUIComponent::GetScreenPosition()
{
    const Vector2 position = GetPosition();
    return mIsInWorldSpace ? Camera::Instance().WorldToScreen(position) : position;
}

void GUIComponent::MoveBy(Vector2 offset)
{
    if (IsOrigin(offset))
        return;
    SetPosition(mPosition + offset);
    // A move under way (or one ended at its destination) is moved with the component, so it does not
    // carry it back to where it stood before (a menu placed anew in the picture on a window change).
    if (!IsOrigin(mMoveTarget))
    {
        // The guard keeps a target of (0, 0) unshifted: adding (5, 0) to it would turn "no move"
        // into a move to (5, 0).
        mMoveStart = mMoveStart + offset;
        mMoveTarget = mMoveTarget + offset;
    }
}

void GUIComponent::MoveTo(Vector2 destination, bool jump)
{
    if (IsOrigin(mPosition) || jump)
        SetPosition(destination);
    // A component still at its record's offset counts as not yet placed, so it appears at the
    // destination instead of sliding there.
    if (mData.HasData && mPosition == Vector2(mData.OffsetX, mData.OffsetY))
        SetPosition(destination);
    // Asking again for the same destination keeps the progress, so repeated calls do not restart
    // an eased move. The start is taken after the jumps above, so a component that jumped has
    // nothing left to travel.
    if (destination != mMoveTarget)
    {
        mMoveStart = mPosition;
        mMoveTarget = destination;
        mMoveProgress = 0.0f;
    }
}

// Follows mParent, not mAttachedComponent. HasGraphic is not asked, so a parent with nothing to
// draw does not hide its children.
bool GUIComponent::IsShownWithParents()
{
    for (GUIComponent* component = this; component != nullptr; component = component->mParent)
    {
        if (component->mIsHidden || component->mScaleTarget <= 0.0f || component->mScale <= 0.0f ||
            component->mTargetOpacity <= 0.0f)
            return false;
    }
    return true;
}

void GUIComponent::SetAllowHardCodedNumbers(bool allow)
{
    mAllowHardCodedNumbers = allow;
    mLanguage = &Language::sCurrent;
}

void GUIComponent::StartFlash(Color colour, float rate, float seconds)
{
    // Init is skipped for a running flash, which keeps its phase when the colour or rate changes.
    if (!mFlash.mActive)
    {
        mFlash.Init();
        mFlash.mActive = true;
    }
    mFlash.mColor = colour;
    mFlash.mSpeed = rate;
    mFlash.mRemaining = seconds;
}

void GUIComponent::RestartFlash(Color colour, float rate, float seconds)
{
    mFlash.Init();
    mFlash.mActive = true;
    mFlash.mColor = colour;
    mFlash.mSpeed = rate;
    mFlash.mRemaining = seconds;
}

void GUIComponent::SetFlashRange(float minimum, float maximum)
{
    if (!mFlash.mActive)
        return;
    mFlash.mMinValue = minimum;
    mFlash.mMaxValue = maximum;
}

void GUIComponent::CopyFlash(const FlashState& flash)
{
    CopyFlashState(mFlash, flash);
}

void GUIComponent::PlaceOnScreen(Drawable& drawable) const
{
    drawable.mScreenSpace = mIsInWorldSpace ? 0 : 1;
    drawable.mNoParallax = drawable.mScreenSpace;
}

void GUIComponent::ApplyFlashOverlay(Drawable& drawable)
{
    if (!mFlash.mActive)
        return;
    // Exactly 0 seconds remaining still draws. Past that, each call raises the count and leaves
    // the drawable's mode untouched; a flash given new time sets the count back to 0.
    if (mFlash.mRemaining < 0.0f)
    {
        ++mFlash.mExpiredCount;
        return;
    }
    mFlash.mExpiredCount = 0;
    drawable.mDrawMode = mData.AddColor ? kFlashAddColorDrawMode : kFlashDrawMode;
    // The allocation can give null, so the colour is written only when there is an extension.
    // Reset comes first, as it would otherwise wipe the colour; the flash's current value goes in
    // as alpha.
    if (DrawableExt* extension = DrawManager::AllocDrawableExt(drawable.mDrawableExtIndex))
    {
        extension->Reset();
        extension->mLerpColor = Color::WithAlpha(mFlash.mColor, mFlash.GetValue());
    }
}

void GUIComponent::RunPressedCallbacks()
{
    // A callback must not add to or clear the list it is called from, since the loop holds
    // iterators into that vector.
    for (const GUICallback& callback : mPressedCallbacks)
        callback();
    for (const GUIComponentCallback& callback : mPressedComponentCallbacks)
        callback(this);
}

// For position (100, 50) and size 40 by 20, x is 100 for LEFT, 60 for RIGHT and 80 for CENTER; y
// is 50 for TOP, else 40. Halving is done in float and then truncated towards zero, so width 5
// centred at 10 gives 7.5 and x is 7.
Rectangle GUIComponent::PlaceByJustification(Vector2 position, int32_t width, int32_t height) const
{
    Rectangle bounds(0, 0, width, height);
    switch (mData.Justification)
    {
    case Justification::LEFT:
        bounds.x = static_cast<int32_t>(position.x);
        break;
    case Justification::RIGHT:
        bounds.x = static_cast<int32_t>(position.x - static_cast<float>(width));
        break;
    case Justification::CENTER:
        bounds.x = static_cast<int32_t>(position.x - static_cast<float>(width) / 2.0f);
        break;
    default:
        break;
    }
    if (mData.VerticalJustification == VerticalJustification::TOP)
        bounds.y = static_cast<int32_t>(position.y);
    else
        bounds.y = static_cast<int32_t>(position.y - static_cast<float>(height) / 2.0f);
    return bounds;
}

}  // namespace vel
