#pragma once
// The records of one frame's 2D and model draws, shared by the draw manager, which fills them on the
// main thread, and the renderer, which replays them on the render thread: Drawable (one draw),
// DrawableExt (an optional extension a Drawable names by index) and TextDrawable (one text run,
// copied whole into its draw command). Each frame slot of the render command ring holds arrays of
// Drawables and DrawableExts; index 0 of either is never used, and 0 means "none".
//
// A Drawable's member defaults are the default record: every new Drawable starts as a copy of
// Drawable{} and the replay resets the used ones to it. A DrawableExt is not reset when taken; its
// user calls Reset first (the replay does too after the frame). The records own nothing but the
// extension's point storage and the text drawable's text.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/RenderMeshType.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class RenderTarget2D;
class SpriteFont;
namespace Bink
{
class Movie;
}

constexpr Color kDrawableWhite{0xFFFFFFFFu};
constexpr Color kDrawableBlack{0xFF000000u};

struct Drawable
{
    // mMeshCacheKey: bits 0-23 the id of a cached mesh; kMeshCacheRebuild asks the cache to rebuild
    // it; kMeshCacheStatic marks the mesh as cacheable across frames.
    static constexpr uint32_t kMeshCacheIdMask = 0xFFFFFFu;
    static constexpr uint32_t kMeshCacheRebuild = 0x1000000u;
    static constexpr uint32_t kMeshCacheStatic = 0x2000000u;
    // mFlip bits.
    static constexpr uint8_t kFlipHorizontal = 1;
    static constexpr uint8_t kFlipVertical = 2;

    Bink::Movie* mMovie = nullptr;
    TextureHandle mTexture;
    // World position (x, y, z); the mesh builder uses it when no destination rectangle is given.
    alignas(16) Vector4 mPosition;
    // Goes into every vertex (the vertices' w) and into model drawing.
    float mDepth = 0.0f;
    // A width or height of -1: no rectangle given.
    RectangleF mDestRect{-1.0f, -1.0f, -1.0f, -1.0f};
    Vector2 mOrigin;
    // A width or height of -1: the whole texture frame.
    Rectangle mSourceRect{-1, -1, -1, -1};
    // Colour added to the texel (red, green, blue reach the vertices).
    Vector4 mAddColor;
    Color mColor = kDrawableWhite;
    Vector2 mScale{1.0f, 1.0f};
    Vector2 mPostRotateScale{1.0f, 1.0f};
    float mRotation = 0.0f;
    // The turn rotation, a model's facing angle (added about the vertical axis) and the value the 2D
    // mesh builder copies into every vertex.
    float mShaderParams[3] = {0.0f, 0.0f, 1.0f};
    // A model's rotation in degrees about x, y and z.
    Vector4 mRotation3D;
    // Also the stretch angle of a stretched quad.
    float mDiscardHeight = 0.0f;
    // Also the stretch factor of a stretched quad.
    float mHeightScale = 1.0f;
    // Also the turn mode (0, 1 or 2).
    uint32_t mUserValue = 0;
    float mVerticalOffset = 0.0f;
    float mVertexScalar = 1.0f;
    // The sprite kinds' owner skew (a stretch by the scale along the angle, in radians), the
    // record's isometric skew axis (0 none), the ambient light the sprite takes, the strength of a
    // light's sprite and whether it is placed in screen pixels.
    float mSkewAngle = 0.0f;
    float mSkewScale = 1.0f;
    uint32_t mIsometricSkew = 0;
    float mAmbient = 1.0f;
    float mLightIntensity = 1.0f;
    uint8_t mScreenSpace = 0;
    uint32_t mDrawableExtIndex = 0;
    float mParallax = 1.0f;
    uint8_t mDrawMode = 0;
    uint8_t mFlip = 0;
    RenderMeshType mMeshType = RenderMeshType::Vertical;
    uint8_t mNoParallax = 0;
    uint32_t mMeshCacheKey = 0;
    uint8_t mCastsShadow = 0;
    // A model ignores the spotlight.
    uint8_t mDisableSpotlight = 0;
    alignas(16) Matrix4 mTransform = Matrix4::Identity();
    // Also the ground shadow's colour.
    Color mOutlineColor = kDrawableBlack;
    float mEffectProgress = 0.0f;
    Color mEffectOutlineColor = kDrawableBlack;
    float mEffectOutlineThickness = 0.1f;
    TextureHandle mEffectTexture;
    // Also a model's cell in the model render sheet.
    Vector2 mEffectOffset;
    // With mEffectPivot the ground-shadow quad: width, height and pivot.
    Vector2 mEffectSize;
    Vector2 mEffectPivot;
    // With mStartHeight the owner's two values for the model executor.
    float mTotalHeight = 0.0f;
    float mStartHeight = 0.0f;
};

struct DrawableExt
{
    static constexpr uint32_t kModelTextures = 6;

    std::vector<Vector2> mPoints;
    RenderTarget2D* mShadowMap = nullptr;
    float mOutlineThreshold = 0.0f;
    Vector2 mStepSize;
    Color mBaseColor = kDrawableWhite;
    // Also a model's flash colour, its alpha the strength.
    Color mLerpColor = kDrawableWhite;
    TextureHandle mModelTextures[kModelTextures];
    // Also the mask textures of a model's meshes.
    TextureHandle mModelSecondTextures[kModelTextures];
    float mMaskAlpha = 1.0f;
    Vector4 mMaskAnimation{-1.0f, 99.0f, -1.0f, 99.0f};

    // Back to the defaults, keeping the point storage; the outline threshold and step size stay.
    void Reset()
    {
        mPoints.clear();
        mShadowMap = nullptr;
        mBaseColor = kDrawableWhite;
        mLerpColor = kDrawableWhite;
        for (uint32_t i = 0; i < kModelTextures; ++i)
        {
            mModelTextures[i] = TextureHandle();
            mModelSecondTextures[i] = TextureHandle();
        }
        mMaskAlpha = 1.0f;
        mMaskAnimation = Vector4{-1.0f, 99.0f, -1.0f, 99.0f};
    }
};

struct TextDrawable
{
    std::string mText;
    SpriteFont* mFont = nullptr;
    Vector2 mOrigin;
    Vector2 mPosition;
    Vector2 mShadowOffset;
    float mFactors[2] = {1.0f, 1.0f};
    float mDepth = 1.0f;
    float mOutlineThickness = 0.0f;
    float mShadowBlur = 0.0f;
    float mScale = 1.0f;
    float mRotation = 0.0f;
    Color mColor = kDrawableWhite;
    Color mShadowColor;
    Color mOutlineColor = kDrawableWhite;
    // Bit 0 flips the text horizontally, bit 1 vertically.
    uint8_t mFlip = 0;
    // Passed as the batch flag when the text batch starts.
    uint8_t mMarquee = 0;
    // Hidden text: every character is drawn as a solid box of its cell, in the white texture.
    uint8_t mSpoiler = 0;
    // Screen text ignores the depth of the scene.
    uint8_t mScreenSpace = 1;
};

}  // namespace vel
