/*
 * Shows a single texture, named by its path, at a fixed location or on an owner, reading one
 * shared record in place of data of its own. A set-up call stores the path and loads the texture;
 * after that PrepareDraw fills or reuses the draw record, and Draw or SubmitDrawable hands it on
 * and forgets its index. ReloadTexture marks the record dirty, which forces the next PrepareDraw
 * to build it anew. Draw also adds the owner's on-screen size to a small table of atomic counters
 * shared by all dataless animations.
 */
#include "Code/Things/Animations/DatalessAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Animations/SpriteDrawRecord.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <atomic>
#include <cmath>
#include <memory>

namespace vel
{

namespace
{

// Set in the key of a record built this frame and cleared when the cached copy is used again.
constexpr uint32_t kDatalessBuiltBit = Drawable::kMeshCacheRebuild;
// The cosine of 30 degrees: a height of 100 at scale 1 lifts the bounds by about 86.6.
constexpr float kDatalessHeightToScreen = 0.8660254f;
constexpr int32_t kDatalessBytesPerPixel = 4;
constexpr int32_t kDatalessBytesPerKilobyte = 1024;
// The effect selector of a light's sprite drawn without shadow.
constexpr uint8_t kDatalessLightSelector = 3;

// The values the shared record gives every dataless animation.
void SetDatalessSharedValues(AnimationData& record)
{
    AnimationDef& def = record.mDef;
    def.mType = AnimationType::Dataless;
    def.mLocationFromOwner = OwnerInheritMode::Maintain;
    def.mLocationZFromOwner = OwnerInheritMode::Maintain;
    def.mScaleFromOwner = OwnerInheritMode::Maintain;
    def.mScaleVectorFromOwner = OwnerInheritMode::Maintain;
    def.mAngleFromOwner = OwnerInheritMode::Maintain;
    def.mUseAttachedGroup = true;
    def.mUseAttachedSpriteEffects = true;
    def.mUseAttachedFlasher = true;
    def.mUseAttachedShake = true;
    def.mUseAttachedAddColor = true;
    def.mScale = 1.0f;
    def.mScaleX = 1.0f;
    def.mScaleY = 1.0f;
    def.mOnlyWhenVisible = true;
}

// One overlay counter: the group's id (0 while the slot is free) and its kilobytes. A slot is taken
// by a compare-exchange of its id, so several submitting threads can add at once.
struct OverlayGroupSlot
{
    // Once taken, a slot keeps its group for the rest of the run; nothing sets the id back to 0.
    std::atomic<uint32_t> mGroupId{0};
    std::atomic<int32_t> mKilobytes{0};
};

OverlayGroupSlot sOverlayGroups[DatalessAnimation::kOverlayGroupCount];

// Finds the group's slot and, when take is set, claims the first free one for a new group. Gives
// null for an id of 0, for an unknown group without take, and when every slot belongs to another
// group. Callers must test for null.
OverlayGroupSlot* FindOverlaySlot(HashGuid group, bool take)
{
    const uint32_t id = group.GetId();
    if (id == 0)
        return nullptr;
    for (OverlayGroupSlot& slot : sOverlayGroups)
    {
        uint32_t held = slot.mGroupId.load(std::memory_order_acquire);
        if (held == id)
            return &slot;
        // A failed exchange writes the winner's id into held. If two threads add group 7 for the
        // first time, both see 0 and one wins; the other now holds 7 and matches in the test
        // below, so the group never gets two slots. If another group won, the scan goes on.
        if (held == 0 && take && slot.mGroupId.compare_exchange_strong(held, id, std::memory_order_acq_rel))
            return &slot;
        if (held == id)
            return &slot;
    }
    return nullptr;
}

}  // namespace

AnimationData* DatalessAnimation::SharedData()
{
    // Never destroyed: GameDataManager::Release may run from the exit handlers, after the
    // function statics are gone, and still calls ReleaseStatics.
    static AnimationData* sSharedData = [] {
        AnimationData* record = VEL_NEW(AnimationData);
        SetDatalessSharedValues(*record);
        return record;
    }();
    return sSharedData;
}

void DatalessAnimation::ReleaseStatics()
{
    AnimationData& record = *SharedData();
    // Assigned over, not deleted: animations keep this address in pData, so the record must stay
    // in place with its shared values restored.
    record = AnimationData();
    SetDatalessSharedValues(record);
}

// Defaults comes first because it would wipe the fields set after it. The path must be stored
// before ReloadTexture, which looks up and reports by that string.
void DatalessAnimation::InitAtLocation(HashGuid texturePath, Vector2 location, Vector2 drawOffset)
{
    Defaults();
    pData = SharedData();
    mLocation = location;
    mDrawOffset = drawOffset;
    mTexturePath = texturePath.c_str();
    mName = texturePath;
    ReloadTexture();
    ApplyOwnerInvert();
}

void DatalessAnimation::InitOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset)
{
    Defaults();
    pData = SharedData();
    // Without a thing the animation is still set up and can be drawn, but has no owner, so Draw
    // counts no overlay kilobytes for it.
    if (thing != nullptr)
        Attach(thing);
    mDrawOffset = drawOffset;
    mTexturePath = texturePath.c_str();
    mName = texturePath;
    ReloadTexture();
    ApplyOwnerInvert();
}

void DatalessAnimation::Update(float dt)
{
    mUpdateResult = kUpdateAlive;
}

int32_t DatalessAnimation::UpdateChain(float dt)
{
    return 0;
}

void DatalessAnimation::ReloadTexture()
{
    const HashGuid id = HashGuid::InternString(mTexturePath);
    GameAssetManager* assets = GameAssetManager::sInstance;
    mTexture = assets != nullptr ? assets->GetTexture(id, GetName()) : TextureHandle();
    mTextureData = mTexture.IsValid() ? TextureHandleManager::Get(mTexture) : nullptr;
    if (mTextureData != nullptr)
    {
        // Divided as floats, so an odd size keeps its half pixel: a width of 101 gives an origin
        // of 50.5.
        mOrigin = Vector2(static_cast<float>(mTextureData->mAtlasEntry.mSourceWidth) / 2.0f,
                          static_cast<float>(mTextureData->mAtlasEntry.mSourceHeight) / 2.0f);
    }
    else
    {
        mOrigin = Vector2();
        // Without an asset manager (a run without content) no texture is loaded at all, so none
        // is reported missing.
        if (assets != nullptr)
        {
            VEL_LOG(kLogError, "Missing Texture :%s", mTexturePath.c_str());
            VEL_REPORT("false", nullptr, "Missing Texture :%s", mTexturePath.c_str());
        }
    }
    // Done whether or not a texture was found, so that a cached record cannot go on showing the
    // previous one.
    mDrawDirty = true;
    if (pChildAnimation != nullptr)
        MarkDirty(pChildAnimation);
}

TextureHandle DatalessAnimation::GetBaseTexture() const
{
    // A getter that may load: it can change the texture, the origin and the dirty flag. A path
    // that stays without a texture is looked up again on each call.
    if (!mTexture.IsValid())
        const_cast<DatalessAnimation*>(this)->ReloadTexture();
    return mTexture;
}

void DatalessAnimation::PrepareDraw()
{
    mPrepped.fetch_add(1, std::memory_order_acq_rel);
    Drawable* drawable = DrawManager::AllocDrawable(mDrawable);
    // Reuse needs both a clean flag and a cached record that was really stored; the valid bit
    // covers the time before the first store.
    if (!mDrawDirty && (mCachedDrawable.mMeshCacheKey & kCachedDrawableValid) != 0)
    {
        mCachedDrawable.mMeshCacheKey &= ~kDatalessBuiltBit;
        *drawable = mCachedDrawable;
    }
    else
    {
        *drawable = DrawManager::kDefaultDrawable;
        const float drawScale = GetDrawScale();
        VEL_CHECK(!std::isnan(drawScale), "!isnan( scale )", nullptr, "Nan draw scale");
        const Vector2 location = GetLocation();
        mDrawPosition = Vector3(location.x, location.y, GetZLocation());
        if (mScreenSpace)
        {
            // On screen the draw offset grows with the scale but the shake does not: an offset of
            // 10 at scale 2 moves the sprite by 20.
            const Vector2 shake = GetTotalShakeOffset();
            mDrawPosition.x += mDrawOffset.x * drawScale + shake.x;
            mDrawPosition.y += mDrawOffset.y * drawScale + shake.y;
            mDrawPosition.z += GetShiftOffsetY();
        }
        else
        {
            const Vector2 at = GetDrawLocation(location, 1.0f);
            mDrawPosition.x = at.x;
            mDrawPosition.y = at.y;
        }
        const float rotation = GetDrawRotation();
        // This can reload the texture and so set mDrawDirty; the flag is cleared only further
        // down, once the finished record is stored.
        const TextureHandle texture = GetBaseTexture();
        VEL_CHECK(texture.IsValid() && texture.GetTexture() != nullptr,
                  "drawTexture.IsValid() && drawTexture.GetTexture()->IsValid()", nullptr, "null texture for %s",
                  GetName());
        drawable->mTexture = texture;
        drawable->mPosition = Vector4{mDrawPosition.x, mDrawPosition.y, mDrawPosition.z, 0.0f};
        const Vector2 axes = GetDrawScaleVector();
        drawable->mScale = Vector2(axes.x * drawScale, axes.y * drawScale);
        FillSpriteDrawRecord(*this, *drawable, rotation);
        drawable->mParallax = mScreenSpace ? 1.0f : GetParallax();
        drawable->mDrawableExtIndex = mDrawableExtIndex;
        // A light's sprite shines at its owner's strength.
        if (ApplySpriteFlash(*this, *drawable) == kDatalessLightSelector)
            drawable->mLightIntensity = GetOwnerIntensity();
        drawable->mMeshCacheKey = (drawable->mMeshCacheKey & ~Drawable::kMeshCacheIdMask) |
                                  ConstantAnimation::MeshCacheKeyOf(mEntity) | kDatalessBuiltBit;
        if (CanCacheDraw())
        {
            // Set before the copy, so the cached record itself carries the bit that the reuse test
            // reads.
            drawable->mMeshCacheKey |= kCachedDrawableValid;
            mCachedDrawable = *drawable;
            mDrawDirty = false;
        }
        else
        {
            drawable->mMeshCacheKey &= ~kCachedDrawableValid;
        }
    }
    if (pChildAnimation != nullptr)
        pChildAnimation->PrepareDraw();
}

// Rounds down twice, to whole pixels and then to kilobytes. 1920 x 1080 at factor 1 is 2073600
// pixels, or 8100 kilobytes; at 0.75 it is 6075. Fewer than 256 pixels count as 0. The product of
// width and height must fit in 32 signed bits.
int32_t DatalessAnimation::OverlayKilobytes(int32_t width, int32_t height, float factor)
{
    const auto pixels = static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(width * height) * factor));
    return static_cast<int32_t>(pixels * kDatalessBytesPerPixel / kDatalessBytesPerKilobyte);
}

void DatalessAnimation::AddOverlayKilobytes(HashGuid group, int32_t kilobytes)
{
    // A group without a slot is dropped silently. Relaxed order is enough, since only the sum
    // matters.
    if (OverlayGroupSlot* slot = FindOverlaySlot(group, true))
        slot->mKilobytes.fetch_add(kilobytes, std::memory_order_relaxed);
}

int32_t DatalessAnimation::GetOverlayKilobytes(HashGuid group)
{
    // Looks without taking, so asking about an unknown group gives 0 and uses up no slot.
    const OverlayGroupSlot* slot = FindOverlaySlot(group, false);
    return slot != nullptr ? slot->mKilobytes.load(std::memory_order_relaxed) : 0;
}

void DatalessAnimation::ResetOverlayKilobytes()
{
    // Only the amounts are cleared. The groups keep their slots, so the limit counts the different
    // groups of the whole run, not those of one frame.
    for (OverlayGroupSlot& slot : sOverlayGroups)
        slot.mKilobytes.store(0, std::memory_order_relaxed);
}

void DatalessAnimation::Draw(float depth)
{
    ConsumePrepared();
    if (mOwner != nullptr)
    {
        // mDrawPosition is the one PrepareDraw last computed; frames that reuse the cached record
        // leave it as it was.
        const Rectangle bounds =
            GetLocalBounds(Vector2(mDrawPosition.x, mDrawPosition.y), mDrawPosition.z, GetParallax());
        const Camera& camera = Camera::Instance();
        Rectangle seen = Rectangle::Intersection(bounds, camera.GetViewRect());
        // Both sides are clamped because two negative ones would multiply to a positive area: -10
        // by -20 would count as 200 pixels.
        seen.width = std::max(seen.width, 0);
        seen.height = std::max(seen.height, 0);
        const Rectangle screen = camera.WorldToScreenRect(seen);
        const HashGuid group = mOwner->GetLastGroup();
        AddOverlayKilobytes(group.empty() ? mOwner->mName : group, OverlayKilobytes(screen.width, screen.height, 1.0f));
    }
    mDrawDepth = depth;
    if (mDrawable != 0)
        DrawManager::SubmitDrawableWithDepth(mDrawable, depth);
    // Forgotten after submission, so a second Draw without a new PrepareDraw submits nothing.
    mDrawable = 0;
    if (pChildAnimation != nullptr)
        pChildAnimation->Draw(depth);
}

void DatalessAnimation::SubmitDrawable(uint32_t index)
{
    ConsumePrepared();
    if (index != 0)
        DrawManager::SubmitDrawable(index);
    // The index may belong to another record, so this animation's own is forgotten only when it is
    // the one submitted.
    if (index == mDrawable)
        mDrawable = 0;
}

Rectangle DatalessAnimation::GetDrawRect() const
{
    // An empty rectangle at the location, not at the world's origin: a thing far away is not taken to
    // be on screen for want of a texture.
    if (!mTexture.IsValid())
        return Rectangle(TruncateToInt32(mLocation.x), TruncateToInt32(mLocation.y), 0, 0);
    // Location and offset are cut to whole numbers separately: 10.6 and 0.6 give 10, not 11. The
    // size is the texture's, without the draw scale.
    return Rectangle(TruncateToInt32(mLocation.x - mOrigin.x) + TruncateToInt32(mDrawOffset.x),
                     TruncateToInt32(mLocation.y - mOrigin.y) + TruncateToInt32(mDrawOffset.y), mTexture.GetWidth(),
                     mTexture.GetHeight());
}

Rectangle DatalessAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    // Without a texture: nothing, at the location (not at the world's origin).
    if (mTextureData == nullptr)
        return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
    Vector2 at = location;
    at.y -= zLocation * kDatalessHeightToScreen * scale;
    const float drawScale = GetDrawScale();
    const TextureAtlasEntry& entry = mTextureData->mAtlasEntry;
    const Rectangle visible = entry.Clip(nullptr);
    const Vector2 origin = entry.ToAtlasSpace(mOrigin, mBody.GetFlipFlags(), visible);
    // Atlas scale and draw scale together, applied to origin and size alike. With 2 and 0.5 the
    // factor is 1, so an origin of 50 at x 200 puts the left edge at 150.
    const Vector2 q(entry.mScale.x * drawScale, entry.mScale.y * drawScale);
    return Rectangle(TruncateToInt32(at.x - origin.x * q.x), TruncateToInt32(at.y - origin.y * q.y),
                     TruncateToInt32(static_cast<float>(visible.width) * q.x),
                     TruncateToInt32(static_cast<float>(visible.height) * q.y));
}

std::string DatalessAnimation::GetDebugText() const
{
    std::string line = "DatalessAnimation TexturePath = " + mTexturePath;
    if (mOwner != nullptr)
        line += std::string(", ") + mOwner->GetDebugName();
    return line;
}

}  // namespace vel
