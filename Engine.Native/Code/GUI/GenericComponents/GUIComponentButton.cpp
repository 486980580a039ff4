/*
 * Runs a menu button: it picks and draws a stack of textures and child animations, keeps a label
 * in step, and turns input into presses. The label and the top animation exist from construction
 * on, while the graphic and selection animations are made on first need, so code checks those two
 * for null. Key, pad and control handlers all end in Press, which runs the callbacks and then the
 * record's reactions. Selection and cursor events start animations on the children; Update
 * advances them and Draw places them anew each frame.
 */
#include "Code/GUI/GenericComponents/GUIComponentButton.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/World/Camera.h"

#include <cfloat>
#include <cstdarg>

namespace vel
{
namespace
{

// A negative channel means the record sets no colour. Black (0, 0, 0) counts as set, while -1 in
// one channel is enough to turn the colour off.
bool ButtonHasSelectedColor(const ComponentData& record)
{
    return record.SelectedRed >= 0.0f && record.SelectedGreen >= 0.0f && record.SelectedBlue >= 0.0f;
}

}  // namespace

// The two texture setters run before the label exists. That works because an empty graphic only
// clears handles there; a setter that touches mTextBox has to come after the make_unique below.
GUIComponentButton::GUIComponentButton(MenuScreen* owner) : mOwner(owner)
{
    mIsEnabled = true;
    mData.TextJustification = Justification::CENTER;
    SetNormalTexture(HashGuid(), true);
    SetSelectedTexture(HashGuid());
    mTextBox = std::make_unique<GUIComponentTextBox>(mPosition);
    mTopAnimation = std::make_unique<GUIComponentAnimation>();
    mTopAnimation->mParent = this;
}

// The header only forward-declares the child classes, so the destructor must be defined here,
// where their full types are known. The children go while the button's other members still exist;
// mTopAnimation points back at it through mParent.
GUIComponentButton::~GUIComponentButton()
{
    mTopAnimation.reset();
    mTextBox.reset();
    mSelectedAnimation.reset();
    mGraphicAnimation.reset();
}

// An empty graphic or a missing asset manager gives an empty handle, which DrawLayer skips. The
// requester name passed along is the record's name when there is one.
TextureHandle GUIComponentButton::FetchTexture(HashGuid graphic, bool searchLooseArt) const
{
    if (graphic.empty() || GameAssetManager::sInstance == nullptr)
        return TextureHandle();
    const char* requester = mData.Name.empty() ? "GUIComponentButton" : mData.Name.c_str();
    return GameAssetManager::sInstance->GetTexture(graphic, requester, searchLooseArt);
}

GUIComponentAnimation& GUIComponentButton::GraphicAnimation()
{
    // The child is made once and takes the record held at that moment. SetData passes a later
    // record to the label but not to this child, so the record belongs on the button before its
    // graphics.
    if (mGraphicAnimation == nullptr)
    {
        mGraphicAnimation = std::make_unique<GUIComponentAnimation>(mPosition);
        mGraphicAnimation->SetData(mData);
    }
    return *mGraphicAnimation;
}

GUIComponentAnimation& GUIComponentButton::SelectedAnimation()
{
    if (mSelectedAnimation == nullptr)
    {
        mSelectedAnimation = std::make_unique<GUIComponentAnimation>(mPosition);
        mSelectedAnimation->SetData(mData);
    }
    return *mSelectedAnimation;
}

void GUIComponentButton::SetNormalTexture(HashGuid graphic, bool searchLooseArt)
{
    // A name with an animation definition goes to SetAnimation, which also fills mNormalTexture.
    // Any other name ends the graphic child, because Draw prefers that child over the plain
    // texture for as long as it exists.
    if (!graphic.empty() && GameDataManager::GetAnimationData(graphic) != nullptr)
    {
        SetAnimation(graphic);
        return;
    }
    mNormalTexture = FetchTexture(graphic, searchLooseArt);
    if (mGraphicAnimation != nullptr)
    {
        mGraphicAnimation->CancelAnimation();
        mGraphicAnimation.reset();
    }
}

void GUIComponentButton::SetAnimation(HashGuid animation)
{
    // Callers pass record fields without checking them, so an empty name must leave the current
    // graphic alone. Returning before GraphicAnimation() also avoids making a child with nothing
    // to play.
    if (animation.empty())
        return;
    GUIComponentAnimation& child = GraphicAnimation();
    // Asking again for the animation that already plays does not restart it.
    if (child.HasAnimation() && animation.EqualsString(child.GetAnimationName()))
        return;
    child.SetAnimation(animation, 0, false);
    // The child's texture is copied because GetBounds, ContainsPoint and IsPointOver look at
    // mNormalTexture and not at the child.
    if (child.HasAnimation())
        mNormalTexture = child.GetCurrentTexture();
}

void GUIComponentButton::SetSelectedTexture(HashGuid graphic)
{
    if (graphic.empty())
    {
        mSelectedTexture = TextureHandle();
        return;
    }
    // This uses the same child as the record's SelectedOnAnimation, so whichever is set later is
    // what the overlay plays.
    if (GameDataManager::GetAnimationData(graphic) != nullptr)
    {
        GUIComponentAnimation& child = SelectedAnimation();
        child.SetAnimation(graphic, 0, false);
        mSelectedTexture = child.GetCurrentTexture();
        return;
    }
    mSelectedTexture = FetchTexture(graphic, true);
}

void GUIComponentButton::SetHoverTexture(HashGuid graphic)
{
    mHoverTexture = FetchTexture(graphic, true);
}

void GUIComponentButton::SetBackTexture(HashGuid graphic)
{
    mBackTexture = FetchTexture(graphic, true);
}

void GUIComponentButton::SetFrontTexture(HashGuid graphic)
{
    mFrontTexture = FetchTexture(graphic, true);
}

void GUIComponentButton::RefreshGraphicGlyph()
{
    // Going through SetNormalTexture means a glyph that is a plain texture also removes a graphic
    // animation left from before.
    SetNormalTexture(Controls::TranslateGlyph(mData.Graphic), true);
}

void GUIComponentButton::RefreshAlternateGraphicGlyph()
{
    SetNormalTexture(Controls::TranslateGlyph(mData.AlternateGraphic), true);
}

void GUIComponentButton::SetLocalizedText(const char* textId)
{
    mTextBox->mTextId = textId != nullptr ? textId : "";
    mTextBox->SetText(GameDataManager::GetDisplayName(textId));
}

void GUIComponentButton::ShowAlternateText()
{
    // The first non-empty id wins, in the order mouse text, display name, help text. With none set
    // the label keeps its present text.
    if (ConfigOptions::UseMouse && mData.HasData && !mData.MouseAlternateHelpTextId.empty())
        SetLocalizedText(mData.MouseAlternateHelpTextId.c_str());
    else if (!mData.AlternateDisplayNameId.empty())
        SetLocalizedText(mData.AlternateDisplayNameId.c_str());
    else if (!mData.AlternateHelpTextId.empty())
        SetLocalizedText(mData.AlternateHelpTextId.c_str());
}

void GUIComponentButton::AppendText(const char* text)
{
    mTextBox->AppendText(text);
}

void GUIComponentButton::SetTextFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = GUIComponentTextBox::FormatText(format, arguments);
    va_end(arguments);
    // The text is already formatted, so it is passed on as an argument to "%s". Used as the format
    // itself, a result such as "50%" from "50%%" would have its percent sign read a second time.
    mTextBox->SetTextFormat("%s", text.c_str());
}

void GUIComponentButton::AppendTextFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = GUIComponentTextBox::FormatText(format, arguments);
    va_end(arguments);
    mTextBox->AppendTextFormat("%s", text.c_str());
}

std::string GUIComponentButton::GetTextCopy() const
{
    return mTextBox->GetTextCopy();
}

void GUIComponentButton::SetTextScale(float scale)
{
    // Only the label is scaled. SetScale on the button also sets the label's scale, so a separate
    // text scale has to be applied after it.
    mTextBox->SetScale(scale);
}

void GUIComponentButton::ApplyTextScale()
{
    if (mData.HasData)
        SetTextScale(mData.TextScale);
}

void GUIComponentButton::ApplyFonts()
{
    // An empty Font ends the method, so NonEnglishFont counts only beside a Font. When both apply,
    // the second SetFont replaces the first; without a language the plain Font stays.
    if (!mData.HasData || mData.Font.empty())
        return;
    SetFont(mData.Font);
    if (mLanguage != nullptr && mLanguage->mCode != Language::kEnglish && !mData.NonEnglishFont.empty())
        SetFont(mData.NonEnglishFont);
}

bool GUIComponentButton::IsSelected()
{
    if (mForceSelected)
        return true;
    return IsVisible() && mOwner != nullptr && mOwner->GetSelectedComponent() == this;
}

void GUIComponentButton::Select()
{
    // The test must come before the flag is set, since IsSelected answers true as soon as
    // mForceSelected is on and OnSelected would then be skipped.
    if (!IsSelected())
        OnSelected(nullptr);
    mForceSelected = true;
}

void GUIComponentButton::Deselect()
{
    // OnUnselected runs while the flag still stands. Clearing the flag removes only the forcing: a
    // visible button that is its owner's selected component still answers true to IsSelected.
    if (IsSelected())
        OnUnselected();
    mForceSelected = false;
}

void GUIComponentButton::SetGamepadButton(int32_t button)
{
    mGamepadButton = button;
    mGamepadShortcutEnabled = true;
}

void GUIComponentButton::SetEnabled(bool enabled)
{
    mIsEnabled = enabled;
    // Disabling this way starts no animation; Disable calls this first and then adds them.
    if (!enabled && mData.RemoveFormattingOnDisable)
        mTextBox->mSuppressFormats = true;
}

void GUIComponentButton::ResetState()
{
    mTextBox->ResetState();
    if (mGraphicAnimation != nullptr)
        mGraphicAnimation->ResetState();
    mTopAnimation->ResetState();
    if (mSelectedAnimation != nullptr)
        mSelectedAnimation->ResetState();
    GUIComponent::ResetState();
}

bool GUIComponentButton::HasText()
{
    return mTextBox->HasText();
}

void GUIComponentButton::DrawLayer(const Drawable& layer, TextureHandle texture, Vector2 offset, bool mirrored)
{
    // Layers without a texture are skipped here, so Draw can pass each handle without testing it.
    // When no drawable can be allocated the layer is simply left out for this frame.
    if (!texture.IsValid())
        return;
    uint32_t index = 0;
    Drawable* drawable = DrawManager::AllocDrawable(index);
    if (drawable == nullptr)
        return;
    *drawable = layer;
    // The slot holds its own copy of the shared layer, so the offset, origin and flip set below do
    // not leak into the next layer.
    drawable->mTexture = texture;
    drawable->mPosition.x += offset.x;
    drawable->mPosition.y += offset.y;
    // The texture's anchor follows the justification, as an image's does.
    const auto width = static_cast<float>(texture.GetWidth());
    const auto height = static_cast<float>(texture.GetHeight());
    // Starting from zero anchors at the top left. A 64 by 32 texture centred on both axes gets
    // origin (32, 16).
    drawable->mOrigin = Vector2();
    if (mData.Justification == Justification::RIGHT)
        drawable->mOrigin.x = width;
    else if (mData.Justification == Justification::CENTER)
        drawable->mOrigin.x = width / 2.0f;
    if (mData.VerticalJustification == VerticalJustification::BOTTOM)
        drawable->mOrigin.y = height;
    else if (mData.VerticalJustification == VerticalJustification::CENTER)
        drawable->mOrigin.y = height / 2.0f;
    // Only the back, normal and front layers pass true; the selection graphic does not follow the
    // record's flips.
    if (mirrored)
        drawable->mFlip = static_cast<uint8_t>((mData.FlipHorizontal ? Drawable::kFlipHorizontal : 0) |
                                               (mData.FlipVertical ? Drawable::kFlipVertical : 0));
    DrawManager::SubmitDrawable(index);
}

void GUIComponentButton::Draw()
{
    if (!ShouldDraw())
        return;
    const bool selected = IsSelected();
    // A replacing selected texture comes before the hover texture, and hover needs an enabled
    // button. The choice matters only when there is no graphic animation, which otherwise draws in
    // this place.
    TextureHandle graphic = mNormalTexture;
    if (selected && mSelectedGraphicStyle == kSelectedReplacesGraphic)
        graphic = mSelectedTexture;
    else if (IsMouseOver() && mIsEnabled && mHoverTexture.IsValid())
        graphic = mHoverTexture;

    // The selected colour replaces the button colour. Opacity 0.5 then gives 127.5, cut to alpha
    // byte 127; at full opacity the colour keeps its own alpha.
    Color colour = mButtonColor;
    if (selected && ButtonHasSelectedColor(mData))
        colour = mData.GetSelectedColor();
    // Below full opacity the opacity is the alpha: the colour's own alpha does not enter.
    if (mOpacity < 1.0f)
        colour = Color::WithAlphaByte(colour, static_cast<uint8_t>(static_cast<int32_t>(255.0f * mOpacity)));

    const float scale = GetEffectiveScale();
    // This is the template for all the texture layers: colour, scale, position, flash and draw
    // mode must be complete before the first DrawLayer call copies it.
    Drawable layer = DrawManager::kDefaultDrawable;
    layer.mColor = colour;
    layer.mScale = Vector2(scale * mData.ScaleX, scale * mData.ScaleY);
    PlaceOnScreen(layer);
    layer.mPosition = Vector4{mPosition.x, mPosition.y, 0.0f, 0.0f};
    ApplyFlashOverlay(layer);
    if (mData.AddColor)
        layer.mDrawMode = kAddColorDrawMode;

    // The highlight is submitted before the back layer so that it lies under the stack. An
    // existing selection child suppresses it, even one with no animation.
    const Vector2 highlightOffset = mData.HasData ? Vector2(mData.HighlightOffsetX, mData.HighlightOffsetY) : Vector2();
    if (selected && mSelectedAnimation == nullptr && mSelectedGraphicStyle == kSelectedAsHighlight)
        DrawLayer(layer, mSelectedTexture, highlightOffset, false);

    DrawLayer(layer, mBackTexture, Vector2(), true);

    const Vector2 screenPosition = GetScreenPosition();
    if (mGraphicAnimation != nullptr)
    {
        // The child submits its own drawable and does not use the template, so colour, position,
        // opacity and scale are handed over each frame.
        mGraphicAnimation->SetColor(mButtonColor);
        mGraphicAnimation->SetPosition(screenPosition);
        mGraphicAnimation->mOpacity = mOpacity;
        mGraphicAnimation->SetScale(scale);
        mGraphicAnimation->Draw();
    }
    else
    {
        DrawLayer(layer, graphic, Vector2(), true);
    }

    if (mSelectedAnimation != nullptr && mSelectedAnimation->HasAnimation())
    {
        // The off animation plays out after the selection went.
        if (selected || mData.SelectedOffAnimation.EqualsString(mSelectedAnimation->GetAnimationName()))
        {
            mSelectedAnimation->SetPosition(screenPosition + highlightOffset);
            mSelectedAnimation->mOpacity = mOpacity;
            mSelectedAnimation->Draw();
        }
    }
    else if (selected && mData.SelectedAnimationIsOverlay)
    {
        DrawLayer(layer, mSelectedTexture, highlightOffset, false);
    }

    DrawLayer(layer, mFrontTexture, Vector2(), true);

    mTopAnimation->SetPosition(screenPosition);
    mTopAnimation->mOpacity = mOpacity;
    mTopAnimation->Draw();

    GUIComponentTextBox& label = *mTextBox;
    // Both flags are cleared each frame and set again from the current state. Disabled wins over
    // selected: a selected but disabled button draws its label as disabled and at normal text
    // scale.
    label.mIsSelected = false;
    label.mIsDisabled = false;
    float textScale = 1.0f;
    if (selected && mIsEnabled)
    {
        label.mIsSelected = true;
        if (mData.SelectedTextScale > 0.0f)
            textScale = mData.SelectedTextScale;
    }
    else if (!mIsEnabled)
    {
        label.mIsDisabled = true;
    }
    // The label is given a screen position even when the button itself stands in the world.
    label.SetPosition(mIsInWorldSpace ? Camera::Instance().WorldToScreen(mPosition) : mPosition);
    // A target of zero or more lets the label fade on its own towards that opacity; zero is a
    // valid target. A negative one makes it copy the button's opacity.
    if (mData.TextFadeTarget >= 0.0f)
    {
        label.mTargetOpacity = mData.TextFadeTarget;
        label.mData.FadeSpeed = mData.FadeSpeed;
    }
    else
    {
        label.mOpacity = mOpacity;
    }
    // The selected text scale multiplies the button's modifier: 1.5 with a SelectedTextScale of
    // 1.2 gives 1.8.
    label.mScaleModifier = mScaleModifier * textScale;
    if (mData.FlashText)
        label.CopyFlash(mFlash);
    // Passing ShouldDraw at the top is not enough for the label, which also needs IsVisible.
    if (IsVisible())
        label.Draw();
}

bool GUIComponentButton::HasGraphic()
{
    if (HasText() && mTextBox->IsVisible())
        return true;
    if (mGraphicAnimation != nullptr)
    {
        // Once a graphic child exists it decides alone, and mNormalTexture is not consulted. The
        // fade-out and disabled animations count as no graphic although they still play.
        if (!mGraphicAnimation->HasAnimation())
            return false;
        const std::string& name = mGraphicAnimation->GetAnimationName();
        return !mData.FadeOutAnimation.EqualsString(name) && !mData.DisabledFadeOutAnimation.EqualsString(name) &&
               !mData.DisabledAnimation.EqualsString(name);
    }
    return mNormalTexture.IsValid();
}

void GUIComponentButton::RestartDataFlash()
{
    GUIComponent::RestartDataFlash();
    // The graphic child draws itself, outside the ApplyFlashOverlay call in Draw, so the flash has
    // to be started on it too. StopFlash mirrors this.
    if (mGraphicAnimation != nullptr && mGraphicAnimation->HasAnimation())
    {
        mGraphicAnimation->RestartFlash(mData.GetFlashColor(), mData.FlashSpeed, FLT_MAX);
        mGraphicAnimation->SetFlashRange(mData.FlashMin, mData.FlashMax);
    }
}

void GUIComponentButton::StopFlash()
{
    GUIComponent::StopFlash();
    if (mGraphicAnimation != nullptr)
        mGraphicAnimation->StopFlash();
}

// The test includes mIsEnabled, so when a button is disabled under the cursor, OnMouseOff leaves
// the suppression that SetEnabled switched on.
bool GUIComponentButton::SuppressesFormatsUnderCursor() const
{
    return mData.RemoveFormattingOnDisable && mIsEnabled && mData.SelectedTextRed >= 0.0f &&
           mData.SelectedTextGreen >= 0.0f && mData.SelectedTextBlue >= 0.0f;
}

void GUIComponentButton::OnMouseOver()
{
    GUIComponent::OnMouseOver();
    if (SuppressesFormatsUnderCursor())
    {
        mTextBox->mSuppressFormats = true;
        mTextBox->InvalidateText();
    }
    // IsEnabled is asked here and not mIsEnabled, so a faded-out button reacts only with
    // UseableWhenFadedOut.
    if (IsEnabled())
        SetAnimation(mData.UnderCursorOnAnimation);
}

void GUIComponentButton::OnMouseOff()
{
    GUIComponent::OnMouseOff();
    if (SuppressesFormatsUnderCursor())
    {
        mTextBox->mSuppressFormats = false;
        mTextBox->InvalidateText();
    }
    SetAnimation(mData.UnderCursorOffAnimation);
}

void GUIComponentButton::Disable()
{
    SetEnabled(false);
    SetAnimation(mData.DisabledAnimation);
    mTopAnimation->SetAnimation(mData.DisabledTopAnimation, 0, false);
}

bool GUIComponentButton::IsEnabled()
{
    if (IsVisible() || mData.UseableWhenFadedOut)
        return mIsEnabled;
    return false;
}

void GUIComponentButton::OnUnselected()
{
    GUIComponent::OnUnselected();
    // The off animation takes over only if the overlay still plays the on animation; a graphic put
    // there by SetSelectedTexture stays. Draw knows the off animation by its name and keeps
    // showing it after the selection has gone.
    if (mSelectedAnimation != nullptr && mData.SelectedOnAnimation.EqualsString(mSelectedAnimation->GetAnimationName()))
    {
        if (mData.SelectedAnimationIsOverlay)
            mSelectedAnimation->SetAnimation(mData.SelectedOffAnimation, 0, false);
        else
            SetAnimation(mData.SelectedOffAnimation);
    }
    mTopAnimation->SetAnimation(mData.SelectedOffTopAnimation, 0, false);
}

Rectangle GUIComponentButton::GetBounds()
{
    // The label's rectangle is returned as it is, without the area offsets.
    if (mData.UseTextArea)
        return mTextBox->GetTextRect();
    float width = 0.0f;
    float height = 0.0f;
    // One non-zero value is enough to switch to the fixed size, and the other is then taken as it
    // stands: 200 by 0 gives a height of 0.
    if (mFixedWidth != 0 || mFixedHeight != 0)
    {
        width = static_cast<float>(mFixedWidth);
        height = static_cast<float>(mFixedHeight);
    }
    else
    {
        // The selected texture stands in for a missing normal one, so such a button still has an
        // area. Without either, the size is zero.
        const TextureHandle texture = mNormalTexture.IsValid() ? mNormalTexture : mSelectedTexture;
        if (texture.IsValid())
        {
            width = static_cast<float>(texture.GetWidth());
            height = static_cast<float>(texture.GetHeight());
        }
    }
    // The scaled size is cut to whole pixels before placing: 75 wide at scale 1.5 is 112.5 and
    // becomes 112.
    const auto w = static_cast<int32_t>(width * mScale * mData.ScaleX);
    const auto h = static_cast<int32_t>(height * mScale * mData.ScaleY);
    Rectangle bounds = PlaceByJustification(mPosition, w, h);
    bounds.x += mData.AreaOffsetX;
    bounds.y += mData.AreaOffsetY;
    if (mData.AddTextArea)
        bounds = mTextBox->UnionWithTextRect(bounds);
    return bounds;
}

void GUIComponentButton::SetData(const ComponentData& record)
{
    GUIComponent::SetData(record);
    mTextBox->SetData(record);
}

void GUIComponentButton::OnSelected(GUIComponent* previous)
{
    GUIComponent::OnSelected(previous);
    // With this flag, a graphic animation that has not reached its end frame holds back both the
    // selected and the top animation.
    if (mData.SelectedAnimationOnlyIfAnimFinished && mGraphicAnimation != nullptr &&
        mGraphicAnimation->HasAnimation() && !mGraphicAnimation->IsAtEndFrame())
        return;
    // The overlay child is made only for an animation to play: an empty one would hide the
    // highlight of style 2.
    if (mData.SelectedAnimationIsOverlay)
    {
        if (!mData.SelectedOnAnimation.empty())
            SelectedAnimation().SetAnimation(mData.SelectedOnAnimation, 0, false);
    }
    else
        SetAnimation(mData.SelectedOnAnimation);
    mTopAnimation->SetAnimation(mData.SelectedOnTopAnimation, 0, false);
}

void GUIComponentButton::Update(float seconds)
{
    // The children are updated whether or not the button is visible.
    mTextBox->Update(seconds);
    // The button colour moves towards mColor only after mColor has left its default. The step
    // grows with the frame time: speed 100 over 0.02 seconds passes 2 to MoveTowards.
    if (mData.ColorChangeSpeed > 0.0f && mColor != mDefaultColor && mButtonColor != mColor)
        mButtonColor = Color::MoveTowards(mButtonColor, mColor, mData.ColorChangeSpeed * seconds);
    if (mGraphicAnimation != nullptr)
        mGraphicAnimation->Update(seconds);
    if (mSelectedAnimation != nullptr)
        mSelectedAnimation->Update(seconds);
    mTopAnimation->Update(seconds);
    GUIComponent::Update(seconds);
}

bool GUIComponentButton::HandleKeyShortcut(InputHandler& input)
{
    // The kNoHotkey test comes first, so -1 is not looked up as a key. A refused press returns
    // false, which leaves the key unclaimed, unlike the pad handler below.
    if (mHotkey == kNoHotkey || !input.IsKeyPressed(mHotkey))
        return false;
    return Press(input.GetCursorScreenPosition());
}

bool GUIComponentButton::HandleGamepadShortcut(InputHandler& input)
{
    if (!mGamepadShortcutEnabled || !input.IsGamepadButtonPressed(mGamepadButton))
        return false;
    // A refused press still used the button: the screen must not pass it on.
    Press(input.GetCursorScreenPosition());
    return true;
}

bool GUIComponentButton::HandleMouseShortcut(InputHandler&)
{
    return false;
}

bool GUIComponentButton::ContainsPoint(Vector2 point)
{
    // This guard comes before the base test, so a button with no texture and no fixed size is not
    // hit even if AddTextArea would give it an area.
    if (!mNormalTexture.IsValid() && !mSelectedTexture.IsValid() && mFixedWidth == 0 && mFixedHeight == 0)
        return false;
    return GUIComponent::ContainsPoint(point);
}

void GUIComponentButton::SetContainer(IGUIComponentContainer* container)
{
    GUIComponent::SetContainer(container);
    mTextBox->SetContainer(container);
}

bool GUIComponentButton::HandleInput(InputHandler& input, float)
{
    if (mControl == nullptr || !input.IsControlPressed(mControl))
        return false;
    return Press(input.GetCursorScreenPosition());
}

bool GUIComponentButton::IsPointOver(Vector2 point)
{
    // UseTextArea lifts the guard here, because such a button has its label's rectangle to be
    // pointed at.
    if (!mNormalTexture.IsValid() && !mSelectedTexture.IsValid() && mFixedWidth == 0 && mFixedHeight == 0 &&
        !mData.UseTextArea)
        return false;
    return GUIComponent::IsPointOver(point);
}

void GUIComponentButton::PlayDataSound(const SoundCue& cue)
{
    // Playing a copy leaves the cue in the record unchanged.
    SoundCue copy = cue;
    copy.Play();
}

bool GUIComponentButton::Press(Vector2)
{
    if (!IsEnabled())
    {
        // The refusal sound needs a visible button, so a press on a hidden one fails silently.
        if (mData.HasData && IsVisible())
            PlayDataSound(mData.DisabledPressSound);
        return false;
    }
    // The callbacks run before the record's reactions, which therefore see any state they changed.
    // Members are read after this call, so a callback must not destroy the button.
    RunPressedCallbacks();
    if (mData.HasData)
    {
        if (mData.ForceSelectOnClick && IsVisible())
            Select();
        // Disable starts DisabledAnimation on the graphic child; a PressAnimation set in the
        // record then replaces it. The press still returns true although the button is now
        // disabled.
        if (mData.ForceDeselectOnClick)
            Disable();
        PlayDataSound(mData.PressSound);
        SetAnimation(mData.PressAnimation);
        mTopAnimation->SetAnimation(mData.PressTopAnimation, 0, false);
    }
    return true;
}

std::string& GUIComponentButton::GetDebugName(std::string& name)
{
    // The caller's string is overwritten and returned by reference, so the result lives as long as
    // that string.
    if (mData.HasData)
        name = "GUComponentButton DataName = " + mData.Name + ", Text = " + mTextBox->GetText();
    else
        name = "GUComponentButton Text = " + mTextBox->GetText();
    return name;
}

void GUIComponentButton::RefreshText()
{
    // Without a record there are no text ids, and text set by hand must survive a refresh.
    // Otherwise the first non-empty id wins: mouse help, display name, help.
    if (!mData.HasData)
        return;
    if (ConfigOptions::UseMouse && !mData.MouseHelpTextId.empty())
        SetLocalizedText(mData.MouseHelpTextId.c_str());
    else if (!mData.DisplayNameId.empty())
        SetLocalizedText(mData.DisplayNameId.c_str());
    else if (!mData.HelpTextId.empty())
        SetLocalizedText(mData.HelpTextId.c_str());
}

void GUIComponentButton::SetFont(HashGuid font)
{
    mTextBox->SetFont(font);
}

void GUIComponentButton::SetText(const char* text)
{
    mTextBox->SetText(text);
}

void GUIComponentButton::SetTextColor(Color colour)
{
    mTextBox->SetTextColor(colour);
}

void GUIComponentButton::SetScale(float scale)
{
    mScale = scale;
    mTextBox->SetScale(scale);
}

bool GUIComponentButton::IsActivated()
{
    // UseableWhenFadedOut does not help here: a faded-out button may be enabled and yet not
    // activated.
    return mIsEnabled && IsVisible() && mSelectable;
}

void GUIComponentButton::SetPosition(Vector2 position)
{
    // Draw places the label again, but GetBounds may ask for its text rectangle before that, so
    // the label has to move along at once.
    mTextBox->SetPosition(position);
    mPosition = position;
}

}  // namespace vel
