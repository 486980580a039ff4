// The model's drawing on the main thread: the world's draw of a prepared model with its shadow
// (Draw), the model-sheet pass's record of it (SubmitModel), large obstacle models drawn in place,
// the bone debug view, the model's rectangles on the map (from the measured bounds once the model
// was prepared, else from its model file's box) and the draw order's test of a marker against a
// bone.
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Linux/Code/Clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vel
{

namespace
{

// The cosine of 30 degrees: a height of 100 lifts a point 86.6 units up the map, which means a
// smaller y.
constexpr float kDrawCos30 = 0.8660254f;
// The file's box is drawn twice its size, its anchor seven tenths down.
constexpr float kFileBoxScale = 2.0f;
// Seven tenths of the box lie above the draw location and three tenths below it.
constexpr float kFileBoxAnchorY = 0.7f;

}  // namespace

// Places the measured bounds around the thing's draw location. The bounds' width and height are a
// size, but their x and y are fractions saying where in that size the location falls. Without an
// owner the bounds are empty, and the result is a rectangle of zero size at the raised point.
Rectangle ModelAnimation::GetModelBoundsRect(Vector2 location, float height, float parallax, bool tall) const
{
    const RectangleF bounds = mOwner == nullptr ? RectangleF()
                              : tall            ? mOwner->mGrannyModel.mTallBoundsRect
                                                : mOwner->mGrannyModel.mBoundsRect;
    Vector2 point = GetDrawLocation(location, 1.0f);
    point.y -= height * kDrawCos30;
    // Parallax moves the location itself, before the anchor offset is taken off, so that offset is
    // not affected by it. A factor of 1 skips the call.
    if (parallax != 1.0f)
        Camera::Instance().ApplyParallax(point, parallax);
    // With bounds of 200 by 100 and fractions 0.5 and 0.75, a point at (1000, 500) gives the
    // corner (900, 425). The clamp keeps the location inside the rectangle even when a measured
    // fraction falls outside 0 to 1.
    if (bounds.width > 0.0f && bounds.height > 0.0f)
    {
        point.x -= std::clamp(bounds.x, 0.0f, 1.0f) * bounds.width;
        point.y -= std::clamp(bounds.y, 0.0f, 1.0f) * bounds.height;
    }
    // The corner is floored, so -0.5 becomes -1 rather than 0 and rounding goes the same way on
    // both sides of the map's origin. The size is merely cut, so 99.9 becomes 99.
    return Rectangle(static_cast<int32_t>(std::floor(point.x)), static_cast<int32_t>(std::floor(point.y)),
                     TruncateToInt32(bounds.width), TruncateToInt32(bounds.height));
}

// Prefers the measured bounds, which exist once both sides of mBoundsRect are above zero, and then
// answers with the tall variant. Until then it estimates from the model file's box, so callers get
// a usable rectangle before the first preparation.
Rectangle ModelAnimation::GetLocalBounds(Vector2 location, float zLocation, float parallax) const
{
    if (mOwner != nullptr && mOwner->mGrannyModel.mBoundsRect.width > 0.0f &&
        mOwner->mGrannyModel.mBoundsRect.height > 0.0f)
        return GetModelBoundsRect(location, zLocation, parallax, true);
    const float s = GetScale();
    // A file box 100 wide and 80 high at scale 1 becomes 200 by 160. Its left edge is then 100
    // left of the location and its top 112 above it, before height and parallax are applied.
    const float width = (mModelBoundsMax.x - mModelBoundsMin.x) * s * kFileBoxScale;
    const float height = (mModelBoundsMax.y - mModelBoundsMin.y) * s * kFileBoxScale;
    Vector2 point = GetDrawLocation(location, 1.0f);
    point.x -= width * 0.5f;
    point.y -= height * kFileBoxAnchorY;
    point.y -= zLocation * kDrawCos30;
    if (parallax != 1.0f)
        Camera::Instance().ApplyParallax(point, parallax);
    return Rectangle(TruncateToInt32(point.x), TruncateToInt32(point.y), TruncateToInt32(width),
                     TruncateToInt32(height));
}

}  // namespace vel

namespace vel
{

namespace
{

constexpr uint8_t kModelShadowBlendState = 5;
constexpr uint8_t kModelShadowDepthState = 1;
constexpr uint8_t kModelReopenedDepthState = 0;
constexpr uint8_t kLargeModelOpaqueBlendState = 5;
constexpr uint8_t kLargeModelTransparentBlendState = 1;
constexpr uint8_t kLargeModelDepthState = 2;
// Measured in world units: the square is built on the map and converted to the screen afterwards.
constexpr float kBoneMarkerSize = 4.0f;
constexpr Color kBoneMarkerColor(81, 204, 250, 255);
constexpr int32_t kBoneNameFontSize = 20;
constexpr Vector2 kBoneNameOffset(40.0f, 0.0f);

// The uniforms the two passes start afresh, interned once (function statics initialise once
// whatever thread comes first).
struct ModelDrawUniforms
{
    HashGuid mShadowEffect{"Shadow3D"};
    HashGuid mShadowUniforms[3] = {HashGuid("ShadowProj"), HashGuid("BoneMatrices"), HashGuid("ObjToWorld")};
    HashGuid mModelEffect{"Granny3D"};
    HashGuid mViewToClipCenter{"ViewToClipCenter"};
    HashGuid mLargeModelUniforms[10] = {
        HashGuid("ObjToWorld"),          HashGuid("BoneMatrices"),        HashGuid("ViewToClipCenter"),
        HashGuid("ObjColor"),            HashGuid("ShouldAdd"),           HashGuid("LerpColor"),
        HashGuid("TextureOffset"),       HashGuid("DeathVfxProgression"), HashGuid("DeathVfxOutlineThickness"),
        HashGuid("DeathVfxOutlineColor")};
};

// Hands out the one shared set, built on the first call, so the names are not interned again for
// every model drawn.
const ModelDrawUniforms& DrawUniforms()
{
    static const ModelDrawUniforms sUniforms;
    return sUniforms;
}

// The cast turns -1, the value Draw stores for a model with nothing to draw, into 4294967295, so
// the range check sees it as a very large index.
bool IsDrawnIndex(int32_t index)
{
    return DrawManager::IsValidDrawableIndex(static_cast<uint32_t>(index));
}

// Views the model's pose as Matrix4 without copying. The two layouts must agree, and the pointer
// still refers to the model's own storage.
const Matrix4* PoseMatrices(const GrannyModel& model)
{
    return reinterpret_cast<const Matrix4*>(model.GetWorldPoseMatrices());
}

}  // namespace

// The common gate of the shadow and model passes: it gives the owner's model only when the pose is
// set up, a model file is named and the drawable index is valid. Null means there is nothing to
// draw. The pointer is into the owner, so callers must not free it.
GrannyModel* ModelAnimation::GetDrawnModel() const
{
    VEL_CHECK(mOwner != nullptr, "pAttachedTo", nullptr);
    if (mOwner == nullptr || !mPoseSetUp)
        return nullptr;
    GrannyModel& model = mOwner->mGrannyModel;
    if (model.mModelFileName.empty() || !IsDrawnIndex(model.mDrawableIndex))
        return nullptr;
    return &model;
}

// Unpacks the cell from one 64-bit value, x in the low half and y in the high half:
// 0x0000000200000001 gives (1, 2). Copying the bits keeps the sign, so a low half of 0xFFFFFFFF
// reads as -1.
Vector2 ModelAnimation::GetSheetCell() const
{
    const uint32_t low = static_cast<uint32_t>(mModelPoseValue);
    const uint32_t high = static_cast<uint32_t>(mModelPoseValue >> 32);
    int32_t x = 0;
    int32_t y = 0;
    std::memcpy(&x, &low, sizeof(x));
    std::memcpy(&y, &high, sizeof(y));
    return Vector2(static_cast<float>(x), static_cast<float>(y));
}

// Interrupts the batch the world is drawing, draws the shadow and then the model with their own
// states, and opens the batch again for whatever follows. It needs a world pose built since the
// last call, and the depth argument is used just to pass it on to the child animation.
void ModelAnimation::Draw(float depth)
{
    VEL_CHECK(mOwner != nullptr, "pAttachedTo", nullptr);
    if (mOwner == nullptr || !mPoseSetUp || mOwner->mGrannyModel.mModelFileName.empty() || !mWorldPoseBuilt)
        return;
    // Cleared ahead of the later returns, so one built pose is drawn at most once. Another call
    // before the next preparation stops at the test above.
    mWorldPoseBuilt = false;
    // The preparation counted itself only when it built a Drawable (not at alpha 0).
    if (mPrepped.load(std::memory_order_relaxed) > 0)
        mPrepped.fetch_sub(1, std::memory_order_relaxed);
    GrannyModel& model = mOwner->mGrannyModel;
    if (!IsDrawnIndex(model.mDrawableIndex))
        return;
    const uint32_t index = static_cast<uint32_t>(model.mDrawableIndex);
    Drawable* drawable = DrawManager::GetDrawable(index);
    const RectangleF& bounds = model.mBoundsRect;
    // The sheet cell, size and anchor are written before the paths split. The zero-size test below
    // reads the size from here, and the large path later overwrites it through SubmitModel.
    drawable->mEffectSize = Vector2(bounds.width, bounds.height);
    drawable->mEffectOffset = GetSheetCell();
    drawable->mEffectPivot = Vector2(bounds.x, bounds.y);

    const bool large = pData->mDef.mLargeObstacle3DModel;
    // An ordinary model needs a valid model target to be drawn from. A large obstacle draws in
    // place and can do without one.
    const bool sheeted = mModelPoseIndex >= 0 && mModelPoseIndex < static_cast<int32_t>(DrawManager::kModelTargetCount);
    // This exit comes before the current batch is closed, so there is no state to put back. It
    // also skips the child animation.
    if (drawable->mColor.Alpha() == 0 || drawable->mEffectSize.x == 0.0f || drawable->mEffectSize.y == 0.0f ||
        !(large || sheeted))
    {
        model.mDrawableIndex = -1;
        return;
    }

    // Read while the caller's batch is still open, because the batch opened at the end has to
    // continue with the same effect and blend state.
    const uint32_t effect = DrawManager::GetCurrentEffect();
    const uint8_t blendState = DrawManager::GetCurrentBlendState();
    const Rectangle viewport = DrawManager::GetViewport();
    const bool zPass = DrawManager::IsInZPass();
    DrawManager::End();
    // The mark is lifted while the shadow and model are drawn and set again just before the batch
    // reopens, so the caller finds the pass as it left it.
    if (zPass)
        DrawManager::MarkZPass(false);
    // The shadow goes first so that the model is drawn over it.
    if (drawable->mCastsShadow != 0)
        DrawShadow(index, viewport);
    if (large)
        DrawLargeObstacleModel(pData->mDef.mTransparent3DModel);
    else
        DrawManager::DrawModelSprite(index, static_cast<int32_t>(model.mModelFileName.GetId()), viewport,
                                     static_cast<uint32_t>(mModelPoseIndex));
    if (zPass)
        DrawManager::MarkZPass(true);
    // Effect and blend state are the caller's, but the depth state is a fixed one, not the state
    // that was active on entry.
    DrawManager::Begin(effect, blendState, kModelReopenedDepthState, 0);

    // The child comes after the batch is open again, because its own Draw closes the current batch
    // and reopens it in the same way.
    if (pChildAnimation != nullptr)
    {
        const AnimationData* childData = pChildAnimation->Data();
        VEL_CHECK(childData != nullptr && childData->mDef.mType == AnimationType::Model,
                  "pChildAnimation->Data()->mDef.mType == AnimationType::Model", nullptr,
                  "Make sure all children of animation type model are model animations as well. Parent %s Child %s",
                  pData->mName.c_str(), pChildAnimation->GetName());
        pChildAnimation->Draw(depth);
    }
    model.mDrawableIndex = 0;
}

// Works in two steps: the model and its attachments are drawn into a temporary shadow target, then
// that result is cast into the colour target that was bound on entry. The caller must have closed
// its batch, since this opens one of its own and changes targets.
void ModelAnimation::DrawShadow(uint32_t index, const Rectangle& viewport)
{
    // Without the application's targets (no renderer) there is nothing to draw the shadow into.
    RenderTargetManager* targets = DrawManager::sRenderTargets;
    if (targets == nullptr)
        return;
    // Targets and view are remembered before anything changes. The view is passed to the shadow
    // batch by address, so the local copy must live until that batch has ended.
    RenderTarget2D* colorTarget = DrawManager::GetColorTarget();
    RenderTarget2D* depthTarget = DrawManager::GetDepthTarget();
    const Matrix4 view = DrawManager::GetCurrentViewMatrix();
    RenderTarget2D* shadow = nullptr;
    targets->AcquireRenderTarget(shadow, RenderTargetType::SHADOW_3D);
    // Nothing has been bound or acquired at this point, so leaving needs no clean-up.
    if (shadow == nullptr)
        return;
    const ModelDrawUniforms& uniforms = DrawUniforms();
    for (HashGuid uniform : uniforms.mShadowUniforms)
        DrawManager::ResetResourceData3D(uniforms.mShadowEffect, uniform);
    DrawManager::SetRenderTarget(shadow, nullptr, nullptr);
    DrawManager::SetViewport(
        Rectangle(0, 0, static_cast<int32_t>(shadow->mWidth), static_cast<int32_t>(shadow->mHeight)));
    // Colour alone is cleared, as no depth target is bound for this pass. Without it, the
    // silhouette of whatever used the target before would remain in this shadow.
    DrawManager::Clear(Color(0u), true, false, false);
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Shadow3D), kModelShadowBlendState,
                       kModelShadowDepthState, 0, nullptr, &view);
    DrawShadowCasters();
    DrawManager::End();
    targets->ReleaseRenderTarget(RenderTargetType::SHADOW_3D);
    // The viewport has to be restored along with the targets, because the shadow pass set it to
    // the shadow target's size.
    DrawManager::SetRenderTarget(colorTarget, depthTarget, nullptr);
    DrawManager::SetViewport(viewport);

    // The cast is sized and anchored by the tall bounds, while the model's own sprite uses the
    // normal ones.
    const RectangleF& tall = mOwner->mGrannyModel.mTallBoundsRect;
    DrawManager::DrawShadowCast(index, mOwner->mGrannyModel.mModelFileName, tall.width, tall.height, tall.x, tall.y);
}

// Expects the shadow batch to be open. False means that the model itself could not be drawn;
// attachments that are skipped do not change the result.
bool ModelAnimation::DrawShadowCasters()
{
    GrannyModel* model = GetDrawnModel();
    if (model == nullptr)
        return false;
    DrawManager::DrawModelShadow(static_cast<uint32_t>(model->mDrawableIndex), model->mModelFileName,
                                 PoseMatrices(*model));
    const ThingData* thingData = mOwner->GetData();
    // Passes when the thing has no data, and otherwise expects the data to name the same model
    // file as the one being drawn.
    VEL_CHECK(thingData == nullptr || thingData->mDef.mGrannyModel == model->mModelFileName,
              "pAttachedTo->GetThingData()->mDef.mGrannyModel == pAttachedTo->GetGrannyModel().ModelFileName", nullptr,
              "Thing %s model data %s and the actual model file used %s should be the same while drawing shadows",
              mOwner->GetDebugName(), thingData != nullptr ? thingData->mDef.mGrannyModel.c_str() : "",
              model->mModelFileName.c_str());
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        // An attachment without a record of its own casts a shadow; one with a record only when it
        // allows it.
        const AnimationData* base = GameDataManager::GetAnimationData(attachment.mBaseAnimation);
        if (base != nullptr && !base->mDef.mEnable3DShadow)
            continue;
        const GrannyModel* child = model->GetChildModel(attachment.mChildModelName);
        if (child == nullptr || !IsDrawnIndex(child->mDrawableIndex))
            continue;
        DrawManager::DrawModelShadow(static_cast<uint32_t>(child->mDrawableIndex), child->mModelFileName,
                                     PoseMatrices(*child));
    }
    return true;
}

// Draws the model straight into the current colour target, with a depth target of its own so its
// parts are sorted among themselves without writing to the scene's depth. Without a target manager
// the model is drawn with no depth target.
void ModelAnimation::DrawLargeObstacleModel(bool transparent)
{
    RenderTarget2D* colorTarget = DrawManager::GetColorTarget();
    RenderTarget2D* depthTarget = DrawManager::GetDepthTarget();
    const Rectangle viewport = DrawManager::GetViewport();
    RenderTargetManager* targets = DrawManager::sRenderTargets;
    RenderTarget2D* ownDepth = nullptr;
    if (targets != nullptr)
        targets->AcquireRenderTarget(ownDepth, RenderTargetType::FULLSCREEN_DEPTH_3);
    DrawManager::SetRenderTarget(colorTarget, ownDepth, nullptr);
    DrawManager::SetViewport(viewport);
    // Just the depth is cleared: the colour target already holds the scene the model is drawn
    // onto.
    DrawManager::Clear(Color(0u), false, true, false);

    const ModelDrawUniforms& uniforms = DrawUniforms();
    for (HashGuid uniform : uniforms.mLargeModelUniforms)
        DrawManager::ResetResourceData3D(uniforms.mModelEffect, uniform);
    RenderParams params;
    // ViewToClipCenter is among the names reset above, so the camera's matrix is supplied after
    // that loop.
    params.SetMatrix(uniforms.mViewToClipCenter, Camera::Instance().GetViewProjection());
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Granny3D),
                       transparent ? kLargeModelTransparentBlendState : kLargeModelOpaqueBlendState,
                       kLargeModelDepthState, 0, &params);
    SubmitModel(true);
    DrawManager::End();

    // Released only if it was acquired. A non-null ownDepth also implies that targets is not null.
    if (ownDepth != nullptr)
        targets->ReleaseRenderTarget(RenderTargetType::FULLSCREEN_DEPTH_3);
    DrawManager::SetRenderTarget(colorTarget, depthTarget, nullptr);
    DrawManager::SetViewport(viewport);
}

// Records the model and its attachments into the batch the caller has open. With noScreenQuad it
// draws in place, as DrawLargeObstacleModel asks; otherwise it fills in the sheet cell and the
// owner's heights.
void ModelAnimation::SubmitModel(bool noScreenQuad)
{
    GrannyModel* model = GetDrawnModel();
    if (model == nullptr)
        return;
    const uint32_t index = static_cast<uint32_t>(model->mDrawableIndex);
    Drawable* drawable = DrawManager::GetDrawable(index);
    if (noScreenQuad)
    {
        // Replaces the size Draw wrote earlier. Offset and pivot keep their values, and the
        // attachments below copy this zero size too.
        drawable->mEffectSize = Vector2(0.0f, 0.0f);
    }
    else
    {
        const RectangleF& bounds = model->mBoundsRect;
        drawable->mEffectSize = Vector2(bounds.width, bounds.height);
        drawable->mEffectOffset = GetSheetCell();
        drawable->mEffectPivot = Vector2(bounds.x, bounds.y);
        drawable->mTotalHeight = mOwner->mModelTotalHeight;
        drawable->mStartHeight = mOwner->mModelStartHeight;
    }
    drawable->mOutlineColor = mOutlineColor;
    // A fully transparent model ends the call here, so its attachments are not drawn either.
    if (drawable->mColor.Alpha() == 0)
        return;
    DrawManager::DrawModel(index, model->mModelFileName, PoseMatrices(*model), 0);
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const GrannyModel* child = model->GetChildModel(attachment.mChildModelName);
        if (child == nullptr || !IsDrawnIndex(child->mDrawableIndex))
            continue;
        const uint32_t childIndex = static_cast<uint32_t>(child->mDrawableIndex);
        Drawable* childDrawable = DrawManager::GetDrawable(childIndex);
        // Attachments take over the model's cell, size and pivot, so they land in the same place
        // as the body they hang on.
        childDrawable->mEffectOffset = drawable->mEffectOffset;
        childDrawable->mEffectSize = drawable->mEffectSize;
        childDrawable->mEffectPivot = drawable->mEffectPivot;
        childDrawable->mOutlineColor = mOutlineColor;
        DrawManager::DrawModel(childIndex, child->mModelFileName, PoseMatrices(*child), 0);
    }
}

// Models are drawn through Draw and SubmitModel, so a call here is just reported and the index is
// ignored.
void ModelAnimation::SubmitDrawable(uint32_t index)
{
    VEL_REPORT("false", nullptr);
}

// Marks the bones of the model and then those of its attachments. An owner with a model file is
// enough; no drawable is needed.
void ModelAnimation::DrawBoneDebug()
{
    if (mOwner == nullptr || mOwner->mGrannyModel.mModelFileName.empty())
        return;
    const GrannyModel& model = mOwner->mGrannyModel;
    const int32_t bones = Granny3D::GetBoneCount(model.mModelFileName);
    for (int32_t bone = 0; bone < bones; ++bone)
        DrawBoneMarker(mModelViewProjection, model.GetBonePosition(bone),
                       Granny3D::GetBoneName(model.mModelFileName, bone));
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const GrannyModel* child = model.GetChildModel(attachment.mChildModelName);
        // A child on a bone that was not found hangs nowhere: it has no bones to show.
        if (child == nullptr || child->mAttachBoneIndex < 0)
            continue;
        // Read from right to left: the attachment's offset is applied first, then the parent's
        // bone, then the projection. Changing the order would put the child's markers in the wrong
        // place.
        const Matrix4 hung = mModelViewProjection * model.GetBoneMatrix(child->mAttachBoneIndex) * child->mAttachOffset;
        const int32_t childBones = Granny3D::GetBoneCount(child->mModelFileName);
        for (int32_t bone = 0; bone < childBones; ++bone)
            DrawBoneMarker(hung, child->GetBonePosition(bone), Granny3D::GetBoneName(child->mModelFileName, bone));
    }
}

// Projects the bone to the screen, turns that into a map position, draws a small square there and
// shows the bone's name while the cursor is over it.
void ModelAnimation::DrawBoneMarker(const Matrix4& transform, const Vector4& position, HashGuid name) const
{
    const float in[4] = {position.x, position.y, position.z, 1.0f};
    float clip[4];
    TransformVector(transform, in, clip);
    // A point on the camera's plane has no place on the screen.
    if (clip[3] == 0.0f)
        return;
    // Dividing by w and halving maps -1..1 to 0..1, with y flipped because screen y grows
    // downwards. A clip point of (1, 1) with w = 2 gives 0.5 after the division, so fx is 0.75 and
    // fy is 0.25.
    const float fx = clip[0] / clip[3] * 0.5f + 0.5f;
    const float fy = 1.0f - (clip[1] / clip[3] * 0.5f + 0.5f);
    const Vector2 point = ScreenFractionToWorld(fx, fy);
    const RectangleF square(point.x - kBoneMarkerSize * 0.5f, point.y - kBoneMarkerSize * 0.5f, kBoneMarkerSize,
                            kBoneMarkerSize);
    const Camera& camera = Camera::Instance();
    DrawManager::DrawRectangle(camera.WorldToScreenRectF(square), kBoneMarkerColor);

    const PlayerCursor* cursor = CursorManager::GetMouseCursor();
    if (cursor == nullptr)
        return;
    const Vector2 hovered = cursor->GetWorldPosition();
    // Compared in world units, like the square itself. Left and top edges count as inside, right
    // and bottom do not: a bone at x = 100 reacts from 98 up to but not including 102.
    if (hovered.x < square.x || hovered.x >= square.x + square.width || hovered.y < square.y ||
        hovered.y >= square.y + square.height)
        return;
    if (!Fonts::IsInitialized())
        return;
    const FontHandle font = Fonts::GetFontHandle(DEBUG_NAME, kBoneNameFontSize);
    TextDrawable text;
    text.mFont = Fonts::GetSpriteFont(font);
    text.mText = name.c_str();
    text.mColor = Color(0, 0, 0, 255);
    text.mPosition = cursor->mPosition + kBoneNameOffset;
    text.mScale = font.mRatio;
    if (text.mFont != nullptr)
        DrawManager::DrawString(text);
    // Does not depend on the sprite font having been found, so a name can be copied even when it
    // could not be drawn.
    if (Debug::sCopyDebugTextRequested)
        CopyTextToClipboard(name.c_str());
}

}  // namespace vel


namespace vel
{

namespace
{

// The depth (z over w) of a point under a clip-space matrix.
float ClipDepth(const Matrix4& m, const Vector4& point)
{
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    float clip[4];
    TransformVector(m, in, clip);
    // The division makes points at different distances comparable: z = 3 with w = 4 gives 0.75.
    return clip[2] / clip[3];
}

// The fourth column holds the translation, which is the bone's origin in the model's space.
Vector4 DrawBonePosition(const Matrix4& bone)
{
    return Vector4{bone.mColumns[3][0], bone.mColumns[3][1], bone.mColumns[3][2], 1.0f};
}

}  // namespace

// Compares the depth of two bones, a larger value being farther away. The marker is looked for on
// the model first and then on the attachments in list order, where the first one that has it
// decides. Equal depths and a marker found nowhere both give false.
bool ModelAnimation::IsMarkerBehindBone(HashGuid marker, HashGuid reference) const
{
    if (mOwner == nullptr)
        return false;
    const GrannyModel& model = mOwner->mGrannyModel;
    const int32_t referenceBone = Granny3D::FindBoneIndex(model.mModelFileName, reference);
    if (referenceBone == -1)
    {
        VEL_REPORT("false", mOwner->GetDebugName(), "Root bone %s not found in model %s", reference.c_str(),
                   model.mModelFileName.c_str());
        return false;
    }
    const Matrix4 m = GetModelTransform(GetModelAnchor(), GetModelAngle());
    const float referenceDepth = ClipDepth(m, DrawBonePosition(model.GetBoneMatrix(referenceBone)));
    // Without loaded model data the marker counts as not being on the model, and the search goes
    // on to the attachments.
    const int32_t markerBone = mModelData != nullptr ? Granny3D::GetBoneIndex(mModelData, marker) : -1;
    if (markerBone >= 0)
        return ClipDepth(m, DrawBonePosition(model.GetBoneMatrix(markerBone))) > referenceDepth;
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const GrannyModel* child = model.GetChildModel(attachment.mChildModelName);
        if (child == nullptr || child->mAttachBoneIndex < 0 || attachment.mModelData == nullptr)
            continue;
        const int32_t bone = Granny3D::GetBoneIndex(attachment.mModelData, marker);
        if (bone < 0)
            continue;
        // The attachment's bone must reach the same clip space as the reference bone, or the two
        // depths could not be compared.
        const Matrix4 hung = m * model.GetBoneMatrix(child->mAttachBoneIndex) * child->mAttachOffset;
        return ClipDepth(hung, DrawBonePosition(child->GetBoneMatrix(bone))) > referenceDepth;
    }
    return false;
}

}  // namespace vel
