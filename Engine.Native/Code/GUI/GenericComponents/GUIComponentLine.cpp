/*
 * Draws a segment between two stored end points, either through a stretched child animation or as
 * a plain white line. Draw converts world points to the screen, drops segments that cannot be
 * seen, then offers the rest to DrawAnimation and falls back to the white line when that returns
 * false. The child is created by SetAnimation, so the update and flash methods allow for its
 * absence.
 */
#include "Code/GUI/GenericComponents/GUIComponentLine.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/World/Camera.h"

#include <cfloat>
#include <cmath>

namespace vel
{

GUIComponentLine::GUIComponentLine() = default;

GUIComponentLine::GUIComponentLine(Vector2 start, Vector2 end)
{
    SetEndpoints(start, end);
}

// Defined here, where GUIComponentAnimation is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
GUIComponentLine::~GUIComponentLine() = default;

void GUIComponentLine::SetPosition(Vector2 position)
{
    // The shift must be taken before mPosition is overwritten. Moving from (0, 0) to (5, 0)
    // carries a start of (10, 10) to (15, 10).
    const Vector2 change(position.x - mPosition.x, position.y - mPosition.y);
    mStart = Vector2(mStart.x + change.x, mStart.y + change.y);
    mEnd = Vector2(mEnd.x + change.x, mEnd.y + change.y);
    mPosition = position;
}

void GUIComponentLine::SetEndpoints(Vector2 start, Vector2 end)
{
    // mPosition stays as it was, so a later SetPosition still measures its shift from the old
    // position.
    mStart = start;
    mEnd = end;
}

void GUIComponentLine::SetAnimation(HashGuid animation)
{
    if (mAnimation == nullptr)
        mAnimation = std::make_unique<GUIComponentAnimation>();
    mAnimation->SetAnimation(animation, 0, false);
}

void GUIComponentLine::ApplyDataFlash()
{
    GUIComponent::ApplyDataFlash();
    Animation* animation = mAnimation != nullptr ? mAnimation->GetAnimation() : nullptr;
    // The check keeps repeated calls from restarting a flash in progress.
    if (animation != nullptr && !animation->HasFlasher())
        animation->Flash(mData.GetFlashColor(), mData.FlashSpeed, mData.FlashMin, mData.FlashMax, FLT_MAX, false);
}

void GUIComponentLine::StopFlash()
{
    GUIComponent::StopFlash();
    if (mAnimation != nullptr && mAnimation->GetAnimation() != nullptr)
        Animation::StopFlashing(mAnimation->GetAnimation());
}

void GUIComponentLine::Update(float seconds)
{
    GUIComponent::Update(seconds);
    // Both widths start at 0. Setting mWidth alone lets a record with a width speed pull it back
    // toward mWidthTarget.
    if (mWidthTarget != mWidth)
        mWidth = MoveTowards(mWidth, mWidthTarget, mData.WidthChangeSpeed * seconds);
    if (mAnimation != nullptr)
        mAnimation->Update(seconds);
}

bool GUIComponentLine::DrawAnimation(Vector2 a, Vector2 b, float length, Color colour)
{
    Animation* animation = mAnimation != nullptr ? mAnimation->GetAnimation() : nullptr;
    if (animation == nullptr)
        return false;
    // The points arrive in screen coordinates, already converted by Draw, and replace whatever
    // position the child had.
    mAnimation->SetPosition(a);
    mAnimation->SetAngle(AngleTo(a, b));
    mAnimation->SetColor(colour);
    mAnimation->SetScale(1.0f);
    // A definition without a length (or width) of its own spans its frame's.
    const AnimationData* data = animation->Data();
    const TextureHandle frame = animation->GetBaseTexture();
    // A missing frame counts as one pixel, which keeps the divisions below away from zero.
    const auto frameWidth = static_cast<float>(frame.IsValid() ? frame.GetWidth() : 1);
    const auto frameHeight = static_cast<float>(frame.IsValid() ? frame.GetHeight() : 1);
    const float scaleLength = data != nullptr && data->mDef.mScaleLength > 0.0f ? data->mDef.mScaleLength : frameWidth;
    const float scaleWidth = data != nullptr && data->mDef.mScaleWidth > 0.0f ? data->mDef.mScaleWidth : frameHeight;
    // A segment of 300 over a base length of 100 stretches the animation 3 times.
    const float along = length / scaleLength;
    // Width 0 keeps the natural thickness. Otherwise mWidth 8 over a base width of 16 at zoom 2
    // gives 1.
    float across = 1.0f;
    if (data != nullptr && data->mDef.mScaleUniform)
        across = along;
    else if (mWidth != 0.0f)
        across = mWidth / scaleWidth * Camera::Instance().GetZoom();
    animation->mBody.SetScaleXY(along, across);
    mAnimation->Draw();
    return true;
}

void GUIComponentLine::Draw()
{
    if (!ShouldDraw())
        return;
    Vector2 a = mStart;
    Vector2 b = mEnd;
    float zoom = 1.0f;
    const Camera& camera = Camera::Instance();
    if (mIsInWorldSpace)
    {
        a = camera.WorldToScreen(a);
        b = camera.WorldToScreen(b);
        zoom = camera.GetZoom();
    }
    const auto right = static_cast<float>(camera.mViewportWidth);
    const auto bottom = static_cast<float>(camera.mViewportHeight);
    // Rejects only segments with both ends past the same edge; a diagonal that misses a corner
    // still goes on to be drawn.
    if ((a.x < 0.0f && b.x < 0.0f) || (a.y < 0.0f && b.y < 0.0f) || (a.x > right && b.x > right) ||
        (a.y > bottom && b.y > bottom))
        return;
    const Vector2 along = b - a;
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    // The negated test also stops a NaN length, and it guards the division by length below.
    if (!(length > FLT_TRUE_MIN))
        return;
    const Color colour = Color::WithAlpha(Color(255, 255, 255, 255), mOpacity);
    // The animation receives the true length, before the one-pixel minimum is applied.
    if (DrawAnimation(a, b, length, colour))
        return;
    const TextureHandle white = DrawManager::GetWhiteTextureHandle();
    const float width = (mWidth > 0.0f ? mWidth : static_cast<float>(white.GetHeight())) * zoom;
    // One copy, at least a pixel long: a shorter segment is stretched along its direction.
    if (length < 1.0f)
    {
        // From (10, 10) with an offset of (0.3, 0.4) the length is 0.5, so b becomes (10.6, 10.8).
        b = a + Vector2(along.x / length, along.y / length);
        length = 1.0f;
    }
    DrawManager::DrawLine(a, b, width, colour, true, 1.0f, 0.0f);
}

}  // namespace vel
