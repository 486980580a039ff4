/*
 * Shows a single unchanging texture and reuses its finished draw record while nothing about it has
 * changed. ReloadTexture fetches the texture, settles the origin and marks the record dirty;
 * PrepareDraw then builds it afresh, or copies mCachedDrawable when that is clean and valid.
 * Update leaves its outcome in mUpdateResult, which UpdateChain reads afterwards to report the
 * end. Draw or SubmitDrawable hands on what PrepareDraw left in mDrawable. The bounds methods
 * measure by the same texture and origin, and give an empty rectangle at the location without one.
 */
#include "Code/Things/Animations/ConstantAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/SpriteDrawRecord.h"
#include "Code/World/World.h"

#include <cmath>

namespace vel
{

namespace
{

// Set on every draw record the constant and dataless kinds build, cleared on a copy from the cache.
constexpr uint32_t kConstantBuiltBit = Drawable::kMeshCacheRebuild;
// The low 22 bits of the key hold the entity index; the manager number sits above them.
constexpr uint32_t kConstantEntityIndexBits = 22;
// Ones in the low 22 bits, 4194303.
constexpr uint32_t kConstantEntityIndexMask = (1u << kConstantEntityIndexBits) - 1u;
// Height rises on screen by the isometric cosine.
constexpr float kConstantHeightToScreen = 0.8660254f;

}  // namespace

uint32_t ConstantAnimation::MeshCacheKeyOf(Entity entity)
{
    // Index 5 in manager 2 gives 5 + 2 * 4194304 = 8388613. The mask cuts the index to its own
    // bits so that it cannot spill into the manager's, and equal indices of different managers
    // keep different keys.
    return (entity.mIndex & kConstantEntityIndexMask) |
           (static_cast<uint32_t>(entity.mManager) << kConstantEntityIndexBits);
}

void ConstantAnimation::Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
                             Animation* spawner)
{
    BeginInit(data, location, owner);
    // Follows BeginInit, which is given the record, because it reads pData.
    ReloadTexture();
    mMuted = muted;
    mGroup = group;
    InitFromData(spawner, true);
}

void ConstantAnimation::Update(float dt)
{
    if (pChildAnimation != nullptr)
        pChildAnimation->Update(dt);
    // Returns before this step sets its bits; the child above has already advanced.
    if (CheckOwnerConditions())
        return;
    // Counted as alive first; only a finished animation that does not loop takes the bit back
    // below.
    mUpdateResult |= kUpdateUpdated | kUpdateAlive;
    if (!IsFinished())
        return;
    // A stopped animation ends even if its record loops. The base Replay is enough here, as there
    // is no frame to go back to.
    if (!mStopped && IsLooping())
    {
        Animation::Replay(false);
        mUpdateResult |= kUpdateLooped;
    }
    else
    {
        mUpdateResult &= static_cast<uint8_t>(~kUpdateAlive);
    }
}

int32_t ConstantAnimation::UpdateChain(float dt)
{
    if (pChildAnimation != nullptr && pChildAnimation->UpdateChain(dt) == kChainFinished)
        ReplaceFinishedChild();
    // Reports what Update decided, so it has to run after it in the same step.
    return (mUpdateResult & kUpdateAlive) != 0 ? 0 : kChainFinished;
}

void ConstantAnimation::ReloadTexture()
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    // Without an asset manager or a record the handle is empty, which makes GetBaseTexture try
    // again on a later call.
    mTexture =
        assets != nullptr && pData != nullptr ? assets->GetTexture(pData->mDef.mFilePath, GetName()) : TextureHandle();
    mOrigin = pData != nullptr ? Vector2(pData->mDef.mOriginX, pData->mDef.mOriginY) : Vector2();
    mTextureData = nullptr;
    // An origin of 0, 0 counts as not given and becomes the centre: a 64 by 48 source gives 32,
    // 24. An origin of 0, 10 is kept. Only this branch fills mTextureData; otherwise it stays null
    // and the bounds methods look the data up themselves.
    if (mOrigin.x == 0.0f && mOrigin.y == 0.0f && mTexture.IsValid())
    {
        mTextureData = TextureHandleManager::Get(mTexture);
        if (mTextureData != nullptr)
            mOrigin = Vector2(static_cast<float>(mTextureData->mAtlasEntry.mSourceWidth) / 2.0f,
                              static_cast<float>(mTextureData->mAtlasEntry.mSourceHeight) / 2.0f);
    }
    // The cached record still names the old texture and origin, so it must not be copied again.
    // The child is marked as well.
    mDrawDirty = true;
    if (pChildAnimation != nullptr)
        MarkDirty(pChildAnimation);
}

TextureHandle ConstantAnimation::GetBaseTexture() const
{
    // Loads on first use, even from const callers. The reload also sets the origin and marks the
    // draw record dirty, so a call can change more than the texture.
    if (!mTexture.IsValid())
        const_cast<ConstantAnimation*>(this)->ReloadTexture();
    return mTexture;
}

void ConstantAnimation::Restart()
{
    Animation::Restart();
    // Beyond the base restart, the start count and duration are renewed only for records that
    // allow it.
    if (pData == nullptr || !pData->mDef.mAllowRestart)
        return;
    const World* world = World::Instance();
    mStartUpdate = world != nullptr ? world->mFrameCount : 0;
    EntityManager* entities = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    // Only an entity that already has a duration gets it set again, to the same value.
    if (entities != nullptr && entities->HasComponent(mEntity, ComponentManager::Duration))
        SetDuration(GetDuration());
}

void ConstantAnimation::PrepareDraw()
{
    // Counted once for each preparation, cached or built, and taken back by ConsumePrepared.
    mPrepped.fetch_add(1, std::memory_order_acq_rel);
    Drawable* drawable = DrawManager::AllocDrawable(mDrawable);
    // Both tests are needed: the flag tells that something changed, the bit that a record was ever
    // stored.
    if (!mDrawDirty && (mCachedDrawable.mMeshCacheKey & kCachedDrawableValid) != 0)
    {
        // The copy is not a new build, so it must not carry the rebuild bit it was stored with.
        mCachedDrawable.mMeshCacheKey &= ~kConstantBuiltBit;
        *drawable = mCachedDrawable;
    }
    else
    {
        *drawable = DrawManager::kDefaultDrawable;
        const float drawScale = GetDrawScale();
        VEL_CHECK(!std::isnan(drawScale), "!isnan( drawScale )", nullptr);
        const Vector2 axes = GetDrawScaleVector();
        const Vector2 location = GetLocation();
        Vector2 at = location;
        // Screen space places the record by hand, with the draw offset scaled and the shake added;
        // otherwise GetDrawLocation does the placing.
        if (mScreenSpace)
        {
            const Vector2 shake = GetTotalShakeOffset();
            at.x += mDrawOffset.x * drawScale + shake.x;
            at.y += mDrawOffset.y * drawScale + shake.y + GetShiftOffsetY();
        }
        else
        {
            at = GetDrawLocation(location, 1.0f);
        }
        mDrawPosition = Vector3(at.x, at.y, GetZLocation());
        const float rotation = GetDrawRotation();
        drawable->mTexture = GetBaseTexture();
        drawable->mPosition = Vector4{mDrawPosition.x, mDrawPosition.y, mDrawPosition.z, 0.0f};
        // Widens the x axis only; the height keeps the plain draw scale.
        const float stretch = GetObstacleScaleX(location, rotation, drawScale);
        drawable->mScale = Vector2(axes.x * drawScale * stretch, axes.y * drawScale);
        FillSpriteDrawRecord(*this, *drawable, rotation);
        drawable->mParallax = mScreenSpace ? 1.0f : GetParallax();
        drawable->mDrawableExtIndex = mDrawableExtIndex;
        ApplySpriteFlash(*this, *drawable);
        // Marks the record as freshly built, in contrast to the copy above.
        drawable->mMeshCacheKey |= kConstantBuiltBit;
    }
    // Replaces only the id bits, so the flag bits beside them survive. Done for copies and new
    // builds alike.
    drawable->mMeshCacheKey = (drawable->mMeshCacheKey & ~Drawable::kMeshCacheIdMask) | MeshCacheKeyOf(mEntity);
    // Stored after the id and the flags are in place, so a later copy is complete. The dirty flag
    // falls only here: while caching is not allowed, a dirty record stays dirty and is built again
    // each time.
    if (CanCacheDraw())
    {
        drawable->mMeshCacheKey |= kCachedDrawableValid;
        mCachedDrawable = *drawable;
        mDrawDirty = false;
    }
    else
    {
        drawable->mMeshCacheKey &= ~kCachedDrawableValid;
    }
    if (pChildAnimation != nullptr)
        pChildAnimation->PrepareDraw();
}

void ConstantAnimation::Draw(float depth)
{
    ConsumePrepared();
    mDrawDepth = depth;
    // An index of 0 means nothing was prepared, so nothing is submitted.
    if (mDrawable != 0)
        DrawManager::SubmitDrawableWithDepth(mDrawable, depth);
    // Cleared so that the same record is not submitted twice.
    mDrawable = 0;
    if (pChildAnimation != nullptr)
        pChildAnimation->Draw(depth);
}

void ConstantAnimation::SubmitDrawable(uint32_t index)
{
    ConsumePrepared();
    if (index != 0)
        DrawManager::SubmitDrawable(index);
    // Cleared only on a match, so submitting another index leaves the waiting record in place.
    if (index == mDrawable)
        mDrawable = 0;
}

Rectangle ConstantAnimation::GetDrawRect() const
{
    // An empty rectangle at the location, not at the world's origin: a thing far away is not taken to
    // be on screen for want of a texture.
    if (mTextureData == nullptr && !mTexture.IsValid())
        return Rectangle(TruncateToInt32(mLocation.x), TruncateToInt32(mLocation.y), 0, 0);
    // The data kept by ReloadTexture saves a lookup; it is null when the record gave its own
    // origin.
    const TextureData* data = mTextureData != nullptr ? mTextureData : TextureHandleManager::Get(mTexture);
    // A valid handle can still have no data, and the rectangle then has no size.
    const int32_t width = data != nullptr ? data->mAtlasEntry.mSourceWidth : 0;
    const int32_t height = data != nullptr ? data->mAtlasEntry.mSourceHeight : 0;
    // Location minus origin is truncated as one value and the draw offset apart from it: 100.2 -
    // 16.9 gives 83, and an offset of 2.8 adds 2, for 85.
    return Rectangle(TruncateToInt32(mLocation.x - mOrigin.x) + TruncateToInt32(mDrawOffset.x),
                     TruncateToInt32(mLocation.y - mOrigin.y) + TruncateToInt32(mDrawOffset.y), width, height);
}

Rectangle ConstantAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    const TextureData* data =
        mTextureData != nullptr ? mTextureData : (mTexture.IsValid() ? TextureHandleManager::Get(mTexture) : nullptr);
    // Without a texture: nothing, at the location (not at the world's origin).
    if (data == nullptr)
        return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
    Vector2 at = GetDrawLocation(location, scale);
    // Height moves the rectangle up the screen: 10 at scale 1 takes 8.66 from y.
    at.y -= zLocation * kConstantHeightToScreen * scale;
    const float drawScale = GetDrawScale();
    const TextureAtlasEntry& entry = data->mAtlasEntry;
    // Measured by the visible part of the atlas entry, so the origin has to be converted into the
    // same space before both are scaled.
    const Rectangle visible = entry.Clip(nullptr);
    const Vector2 origin = entry.ToAtlasSpace(mOrigin, GetSpriteEffects(), visible);
    const Vector2 axes = GetDrawScaleVector();
    // Atlas scale, draw scale and axis scale in one factor: 2 * 0.5 * 1 leaves a visible width of
    // 64 at 64.
    const Vector2 q(entry.mScale.x * drawScale * axes.x, entry.mScale.y * drawScale * axes.y);
    Rectangle bounds(TruncateToInt32(at.x - origin.x * q.x), TruncateToInt32(at.y - origin.y * q.y),
                     TruncateToInt32(static_cast<float>(visible.width) * q.x),
                     TruncateToInt32(static_cast<float>(visible.height) * q.y));
    const float skewScale = GetOwnerSkewScale();
    // The stretch works on the upright rectangle, so it comes before the rotation.
    if (skewScale > 1.0f)
        bounds = GetScaledRectangleBounds(skewScale, GetOwnerSkewAngle(),
                                          -(mDrawOffset.y * Animation::GetDrawScale()), bounds);
    // Turned about the draw location, and skipped when nothing can turn the sprite.
    if (IsTurned())
        bounds = RotatedRectangleBounds(bounds, at, GetDrawRotation());
    return bounds;
}

// Only a record that turns, or a body (its own with UseOwnAngle, the owner's while it keeps the
// owner's angle) that stands at an angle or is turning, can rotate the rectangle.
bool ConstantAnimation::IsTurned() const
{
    if (pData == nullptr)
        return false;
    const auto& def = pData->mDef;
    // A record with a rotation speed counts as turned even at a moment when its angle is 0.
    if (def.mRotationSpeed != 0.0f)
        return true;
    if (def.mUseOwnAngle && (mBody.GetAngle() != 0.0f || mBody.GetAngleTransitionValue() != 0.0f))
        return true;
    // The owner's body matters only while the record keeps the owner's angle; a transition value
    // counts too, so an owner that has only begun to turn is included.
    const BodyComponent* ownerBody = GetOwnerBody();
    return def.mAngleFromOwner == OwnerInheritMode::Maintain && ownerBody != nullptr &&
           (ownerBody->GetAngle() != 0.0f || ownerBody->GetAngleTransitionValue() != 0.0f);
}

}  // namespace vel
