/*
 * Turns an animation's state into the fields of a draw record and picks the selector it is drawn
 * with. FillSpriteDrawRecord writes geometry and colours, and ApplySpriteFlash then settles the
 * draw mode, taking an extension record only while a flash runs. Neither keeps state of its own:
 * all results go into the record passed in or its extension.
 */
#include "Code/Things/Animations/SpriteDrawRecord.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"

namespace vel
{

namespace
{

// Effect selectors of a sprite's draw record (the renderer's draw modes).
constexpr uint8_t kSpriteLightSelector = 3;
constexpr uint8_t kSpriteLightAndShadowSelector = 4;
constexpr uint8_t kSpriteFlashSelector = 5;
constexpr uint8_t kSpriteFlashAddColorSelector = 6;
constexpr uint8_t kSpriteAddColorSelector = 7;
// These two are compared with the animation's mLightMode and are not selectors themselves.
constexpr uint8_t kLightModeSprite = 1;
constexpr uint8_t kLightModeSpriteWithShadow = 2;

}  // namespace

void FillSpriteDrawRecord(const Animation& animation, Drawable& drawable, float rotation)
{
    const AnimationData* data = animation.Data();
    drawable.mSkewAngle = animation.GetOwnerSkewAngle();
    drawable.mSkewScale = animation.GetOwnerSkewScale();
    drawable.mIsometricSkew = data != nullptr ? static_cast<uint32_t>(data->mDef.mIsometricSkew) : 0u;
    drawable.mOrigin = animation.mOrigin;
    // Without data the post-rotate scale keeps whatever the record already held, while the
    // isometric skew above is set to 0.
    if (data != nullptr)
        drawable.mPostRotateScale = Vector2(data->mDef.mPostRotateScaleX, data->mDef.mPostRotateScaleY);
    drawable.mRotation = rotation;
    drawable.mShaderParams[0] = rotation;
    drawable.mFlip = animation.GetSpriteEffects();
    // The base scale, not a kind's own: a slide's scale enlarges the sprite, not its lift.
    drawable.mVerticalOffset = -(animation.mDrawOffset.y * animation.Animation::GetDrawScale());
    drawable.mMeshType = static_cast<RenderMeshType>(animation.GetMeshType());
    drawable.mAmbient = animation.GetAmbient();
    // Screen pixels take the screen's matrix, not the camera's, as the model kind's do.
    drawable.mScreenSpace = animation.IsScreenSpace() ? 1 : 0;
    drawable.mNoParallax = drawable.mScreenSpace;
    drawable.mColor = animation.GetDrawColor();
    drawable.mAddColor = animation.GetDrawAddColor();
}

uint8_t ApplySpriteFlash(const Animation& animation, Drawable& drawable)
{
    FlashState flash;
    const bool addColor = animation.UsesAddColor();
    // A flash whose remaining time is below 0 is passed over, and the sprite gets its ordinary
    // selector.
    if (animation.GetActiveFlashCountingIdle(flash) && flash.mRemaining >= 0.0f)
    {
        DrawableExt* ext = DrawManager::AllocDrawableExt(drawable.mDrawableExtIndex);
        ext->Reset();
        drawable.mDrawMode = addColor ? kSpriteFlashAddColorSelector : kSpriteFlashSelector;
        drawable.mColor = animation.GetDrawColor();
        // The flash's current value becomes the alpha of its colour, so the strength of the blend
        // travels in the colour itself.
        ext->mLerpColor = Color::WithAlpha(flash.mColor, flash.GetValue());
        return drawable.mDrawMode;
    }
    // Add colour is tested first, so a light's sprite that uses it gets selector 7 and its light
    // mode is not looked at.
    if (addColor)
        drawable.mDrawMode = kSpriteAddColorSelector;
    else if (animation.mLightMode == kLightModeSprite)
        drawable.mDrawMode = kSpriteLightSelector;
    else if (animation.mLightMode == kLightModeSpriteWithShadow)
        drawable.mDrawMode = kSpriteLightAndShadowSelector;
    // When no case applied, this is the mode the caller had already put in the record.
    return drawable.mDrawMode;
}

}  // namespace vel
