/*
 * Draws a single texture as a GUI element and answers where it lies, for layout and for the mouse.
 * SetGraphic supplies the texture, Update moves the fill and the tint toward their targets, and
 * Draw copies the resulting state into a drawable. The fill lives in two places that must agree:
 * mSourceRect cuts the picture drawn, while mFillFraction narrows the layout bounds.
 */
#include "Code/GUI/GenericComponents/GUIComponentImage.h"

#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cmath>

namespace vel
{

bool GUIComponentImage::ShouldDraw()
{
    return mTexture.IsValid() && GUIComponent::ShouldDraw();
}

void GUIComponentImage::ResetState()
{
    mTexture = TextureHandle();
    GUIComponent::ResetState();
}

bool GUIComponentImage::ContainsPoint(Vector2 point)
{
    return mTexture.IsValid() && GUIComponent::ContainsPoint(point);
}

void GUIComponentImage::SetColor(Color colour)
{
    // Setting both colours at once leaves Update nothing to fade; a gradual change needs mColor to
    // differ from mImageColor.
    mImageColor = colour;
    mColor = colour;
}

void GUIComponentImage::SetGraphic(HashGuid graphic)
{
    // The empty id, or a call while no asset manager exists, leaves the current texture in place.
    if (graphic.empty() || GameAssetManager::sInstance == nullptr)
        return;
    mTexture =
        GameAssetManager::sInstance->GetTexture(graphic, mData.Name.empty() ? "GUIComponentImage" : mData.Name.c_str());
}

void GUIComponentImage::SetFillFraction(float fraction)
{
    // Written so that NaN falls to 0 as well. A fraction of 0.25 on a texture 200 wide gives a
    // source rectangle 50 wide. mFillFraction is not touched here, so GetBounds does not follow a
    // direct call.
    const float f = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    const int32_t width = mTexture.GetWidth();
    mSourceRect =
        Rectangle(0, 0, static_cast<int32_t>(std::round(f * static_cast<float>(width))), mTexture.GetHeight());
}

Vector2 GUIComponentImage::GetTextureOrigin() const
{
    const auto width = static_cast<float>(mTexture.GetWidth());
    const auto height = static_cast<float>(mTexture.GetHeight());
    // Measured in unscaled texture pixels: a centred 200 x 50 texture gives (100, 25). Other
    // justifications leave the axis at its initial value.
    Vector2 origin;
    if (mData.Justification == Justification::RIGHT)
        origin.x = width;
    else if (mData.Justification == Justification::CENTER)
        origin.x = width / 2.0f;
    if (mData.VerticalJustification == VerticalJustification::BOTTOM)
        origin.y = height;
    else if (mData.VerticalJustification == VerticalJustification::CENTER)
        origin.y = height / 2.0f;
    return origin;
}

Rectangle GUIComponentImage::GetBounds()
{
    float width = static_cast<float>(mTexture.GetWidth());
    float height = static_cast<float>(mTexture.GetHeight());
    // One non-zero fixed dimension replaces both texture dimensions, so a fixed width with height
    // 0 gives bounds of no height.
    if (mFixedWidth != 0 || mFixedHeight != 0)
    {
        width = static_cast<float>(mFixedWidth);
        height = static_cast<float>(mFixedHeight);
    }
    // The fraction is cut off: 200 wide at scale 1.5 and fill 0.5 gives 150. The justification
    // then places this narrowed width, not the full one.
    const auto w = static_cast<int32_t>(width * mScale * mFillFraction);
    const auto h = static_cast<int32_t>(height * mScale);
    Rectangle bounds = PlaceByJustification(mPosition, w, h);
    if (mData.HasData)
    {
        bounds.x += mData.AreaOffsetX;
        bounds.y += mData.AreaOffsetY;
    }
    return bounds;
}

Rectangle GUIComponentImage::GetScreenBounds()
{
    Vector2 point = mPosition;
    if (mIsInWorldSpace)
        point = Camera::Instance().WorldToScreen(point);
    const Vector2 origin = GetTextureOrigin();
    // The record's stretch is drawn, so the mouse finds the picture where it is seen (a slider's
    // track is a short picture stretched along the bar).
    const float scaleX = mScale * mData.ScaleX;
    const float scaleY = mScale * mData.ScaleY;
    // The origin is scaled with the picture. A centred texture 200 wide at mScale 1 and ScaleX 3,
    // positioned at x 500, spans 200 to 800.
    return Rectangle(static_cast<int32_t>(point.x - origin.x * scaleX),
                     static_cast<int32_t>(point.y - origin.y * scaleY),
                     static_cast<int32_t>(static_cast<float>(mTexture.GetWidth()) * scaleX),
                     static_cast<int32_t>(static_cast<float>(mTexture.GetHeight()) * scaleY));
}

void GUIComponentImage::Update(float seconds)
{
    GUIComponent::Update(seconds);
    // The target starts at 0 and the fraction at 1, so a record with a width speed drains the
    // image unless a target is set.
    if (mFillTarget != mFillFraction && mData.WidthChangeSpeed > 0.0f)
    {
        mFillFraction = MoveTowards(mFillFraction, mFillTarget, mData.WidthChangeSpeed * seconds);
        SetFillFraction(mFillFraction);
    }
    // The fade runs only toward a colour other than the default one.
    if (mData.ColorChangeSpeed > 0.0f && mColor != mDefaultColor && mImageColor != mColor)
        mImageColor = Color::MoveTowards(mImageColor, mColor, mData.ColorChangeSpeed * seconds);
}

void GUIComponentImage::Draw()
{
    if (!ShouldDraw() || !mTexture.IsValid() || mOpacity <= 0.0f)
        return;
    const Vector2 position = GetPosition();
    Color colour = mImageColor;
    // The tint's own alpha is multiplied in, so a half-transparent tint at opacity 0.5 ends near a
    // quarter.
    if (mOpacity < 1.0f)
        colour = Color::WithAlpha(colour, static_cast<float>(colour.Alpha()) / 255.0f * mOpacity);
    uint32_t index = 0;
    // Without a free drawable the image is left out of this frame.
    Drawable* drawable = DrawManager::AllocDrawable(index);
    if (drawable == nullptr)
        return;
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = mTexture;
    drawable->mPosition = Vector4{position.x, position.y, 0.0f, 1.0f};
    drawable->mOrigin = GetTextureOrigin();
    const float scale = GetEffectiveScale();
    drawable->mScale = Vector2(scale * mData.ScaleX, scale * mData.ScaleY);
    drawable->mRotation = -mAngle;
    drawable->mSourceRect = mSourceRect;
    drawable->mFlip = mFlip;
    drawable->mAmbient = mData.Ambient;
    PlaceOnScreen(*drawable);
    drawable->mColor = colour;
    // Applied after the tint is stored, so that assignment cannot overwrite the overlay's work.
    ApplyFlashOverlay(*drawable);
    DrawManager::SubmitDrawable(index);
}

}  // namespace vel
