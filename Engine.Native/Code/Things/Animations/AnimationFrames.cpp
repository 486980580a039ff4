/*
 * Moves an animation along its frames and derives values its draw uses: flash, shifts, shake,
 * scale, sorting and outline. Frame changes made here go through SetFrame, which wraps the
 * position into the record's range and mirrors it to the entity's AnimFrame component. Values tied
 * to a chain come from walking its links: mParentAnimation upwards for flash, shake and offsets,
 * pChildAnimation downwards for frames, scale and outlines. Flash state can be shared between
 * animations, so its copy and its expired count are handled under spin locks picked by address.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Thing.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace vel
{

namespace
{

// The draw mode of a Drawable that the renderer outlines (its extension gives the threshold and
// the step across a texel).
constexpr uint8_t kOutlineDrawMode = 2;

// A record's frame range; an animation without record has the single frame 0.
struct AnimationFrameRange
{
    int32_t mStart = 0;
    int32_t mEnd = 0;
};

AnimationFrameRange FrameRangeOf(const AnimationData* data)
{
    if (data == nullptr)
        return {};
    return {data->mDef.mStartFrame, data->mDef.mEndFrame};
}

// The phase is in degrees of one run: 90 adds 0.25 to mFraction, and the sum is wrapped to the
// range 0 to 1. Equal ends mean no shift and give 0, even when both are 5.
float ShiftOf(const Animation& animation, float start, float end)
{
    const AnimationData* data = animation.Data();
    if (data == nullptr || start == end)
        return 0.0f;
    const float t = WrapFloat(animation.mFraction + data->mDef.mPhaseOffsetShiftOverDuration / 360.0f, 0.0f, 1.0f);
    return animation.EvaluateShift(start, end, data->mDef.mPingPongShiftOverDuration, t);
}

// The expired counts of flash states are read and written under one of these locks, chosen by
// the count's address: the draw jobs of one chain's children share their parent's count.
constexpr size_t kFlashCountLockCount = 64;
std::atomic_flag sFlashCountLocks[kFlashCountLockCount];
constexpr size_t kFlashStateCountOffset = offsetof(FlashState, mExpiredCount);
constexpr size_t kFlasherStateOffset = offsetof(FlasherComponent, mFlashState);

class FlashCountLock
{
public:
    // Dropping the low 4 bits puts addresses of one 16-byte block on the same lock: 0x1040 gives
    // 0x104, and 260 % 64 is lock 4. Different states may land on one lock, so a thread must not
    // hold two of these at once.
    explicit FlashCountLock(const void* flashState)
        : mLock(sFlashCountLocks[(reinterpret_cast<uintptr_t>(flashState) >> 4) % kFlashCountLockCount])
    {
        // Spins until the flag was found clear. Acquire pairs with the release in the destructor,
        // so a holder sees the count the last holder wrote. The lock is not re-entrant: taking it
        // twice on one thread spins for ever.
        while (mLock.test_and_set(std::memory_order_acquire))
        {
        }
    }
    ~FlashCountLock() { mLock.clear(std::memory_order_release); }
    FlashCountLock(const FlashCountLock&) = delete;
    FlashCountLock& operator=(const FlashCountLock&) = delete;

private:
    std::atomic_flag& mLock;
};

// The flash state's bytes in a FlasherComponent of the animation's entity; null without one.
uint8_t* FlasherStateOf(const Animation& animation)
{
    EntityManager* entities =
        EntityManager::IsAlive(animation.mEntity) ? EntityManager::ForEntity(animation.mEntity) : nullptr;
    void* address = entities != nullptr
                        ? entities->GetComponent(animation.mEntity, ComponentManager::FlasherComponent, nullptr)
                        : nullptr;
    // Handed out as bytes, which callers read and write with memcpy at offsetof positions, so the
    // address needs no particular alignment.
    return address != nullptr ? static_cast<uint8_t*>(address) + kFlasherStateOffset : nullptr;
}

// The bytes of the flash drawn for the animation (see Animation::GetActiveFlash); null for none.
uint8_t* ActiveFlashOf(const Animation& animation)
{
    // The nearest active flash wins, starting with the animation itself and going up through its
    // parents; an inactive one is passed over. The owner's flash is considered only after that,
    // and only if the record asks for it.
    for (const Animation* link = &animation; link != nullptr; link = link->mParentAnimation)
    {
        uint8_t* state = FlasherStateOf(*link);
        if (state == nullptr)
            continue;
        // The inner block gives the lock back before the return. Both callers lock the same state
        // again and would otherwise wait for themselves.
        bool active = false;
        {
            const FlashCountLock lock(state);
            std::memcpy(&active, state + offsetof(FlashState, mActive), sizeof(active));
        }
        if (active)
            return state;
    }
    const AnimationData* data = animation.Data();
    const Thing* owner = animation.mOwner;
    if (data != nullptr && data->mDef.mUseAttachedFlasher && owner != nullptr && owner->mFlash != nullptr &&
        owner->mFlash->mFlash.mActive)
        return reinterpret_cast<uint8_t*>(&owner->mFlash->mFlash);
    return nullptr;
}

}  // namespace

// Copies the flash out under the lock, so the copy cannot overlap a count update made by
// CanCacheDraw. On false the argument is left untouched.
bool Animation::GetActiveFlash(FlashState& flash) const
{
    const uint8_t* state = ActiveFlashOf(*this);
    if (state == nullptr)
        return false;
    const FlashCountLock lock(state);
    std::memcpy(static_cast<void*>(&flash), state, sizeof(FlashState));
    return true;
}

// More than a query, although const: when a flash is found it also updates that flash's
// mExpiredCount, so the number of calls matters. The refusals before the flash lookup leave the
// count alone.
bool Animation::CanCacheDraw() const
{
    if (ConfigOptions::EditingMode || !ConfigOptions::UseRenderMeshCache || !mAllowDrawCache)
        return false;
    if (mOwnerUnitId != -1 || (pData != nullptr && pData->mDef.mType == AnimationType::Constant))
        return false;
    if (uint8_t* state = ActiveFlashOf(*this))
    {
        const FlashCountLock lock(state);
        float remaining = 0.0f;
        uint32_t count = 0;
        std::memcpy(&remaining, state + offsetof(FlashState, mRemaining), sizeof(remaining));
        std::memcpy(&count, state + kFlashStateCountOffset, sizeof(count));
        // A flash runs while mRemaining is 0 or more. A running one resets the count and forbids
        // caching. An expired one adds 1 per call, so three calls after a reset leave 3, and the
        // owner tests below then decide.
        const bool running = remaining >= 0.0f;
        count = running ? 0 : count + 1;
        std::memcpy(state + kFlashStateCountOffset, &count, sizeof(count));
        if (running)
            return false;
    }
    if (mOwner == nullptr)
        return true;
    // Either the owner or the owner's parent can forbid caching; missing data on either forbids
    // nothing.
    if (const Thing* parent = mOwner->mParent.Get())
    {
        if (parent->mData != nullptr && !parent->mData->mDef.mAllowDrawableCache)
            return false;
    }
    return mOwner->mData == nullptr || mOwner->mData->mDef.mAllowDrawableCache;
}

void Animation::SetFrame(float framePosition)
{
    const AnimationFrameRange range = FrameRangeOf(pData);
    mFramePosition = WrapFloat(framePosition, static_cast<float>(range.mStart), static_cast<float>(range.mEnd));
    // The position keeps its fraction while mFrame is cut to a whole number: 7.8 shows frame 7.
    mFrame = static_cast<int32_t>(mFramePosition);
    EntityManager* entities = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    // Only an AnimFrame the entity already has is updated, and the write goes through the command
    // buffer, not straight into the component.
    if (entities == nullptr || !entities->HasComponent(mEntity, ComponentManager::AnimFrame))
        return;
    const AnimFrame value{range.mStart, range.mEnd, mFramePosition};
    entities->mCommandBuffer.SetComponent(mEntity, ComponentManager::AnimFrame, &value);
}

void Animation::AddFrames(int32_t frames)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        const int32_t count = animation->pData != nullptr ? animation->pData->mDef.mNumFrames : 0;
        // Each link uses its own frame count. Whole runs are taken off first, which keeps the
        // float sum small: with 8 frames, 19 becomes 3 and -19 becomes -3. A count of 0 must skip
        // the remainder, which would divide by zero.
        const int32_t step = count != 0 ? frames % count : frames;
        animation->SetFrame(animation->mFramePosition + static_cast<float>(step));
    }
}

void Animation::SetFrameFromFraction(float fraction, bool writeTarget)
{
    SetFrame(FractionToFrame(fraction));
    if (!writeTarget)
        return;
    EntityManager* entities = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    void* address =
        entities != nullptr ? entities->GetComponent(mEntity, ComponentManager::DataPlaySpeed, nullptr) : nullptr;
    if (address == nullptr)
        return;
    DataPlaySpeed speed = LoadComponentValue<DataPlaySpeed>(address);
    if (speed.mPlaySpeed == 0.0f)
        return;
    // The target takes the whole frame, not the fractional position: after a jump to 15.5 it is
    // 15.
    speed.mTargetFrame = static_cast<float>(mFrame);
    StoreComponentValue<DataPlaySpeed>(address, speed);
}

// Sets up an eased run instead of jumping: the frame position stays, and the component gets the
// target, the present position as its start and an elapsed time of 0. Without a DataPlaySpeed
// component, or at a play speed of 0, nothing changes.
void Animation::SetFrameTarget(float fraction, float timeValue, float firstEase, float secondEase)
{
    EntityManager* entities = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    void* address =
        entities != nullptr ? entities->GetComponent(mEntity, ComponentManager::DataPlaySpeed, nullptr) : nullptr;
    if (address == nullptr)
        return;
    DataPlaySpeed speed = LoadComponentValue<DataPlaySpeed>(address);
    if (speed.mPlaySpeed == 0.0f)
        return;
    speed.mTargetFrame = FractionToFrame(fraction);
    speed.mEaseStartFrame = mFramePosition;
    speed.mEaseDuration = timeValue;
    speed.mEaseElapsed = 0.0f;
    speed.mEaseControl1 = firstEase;
    speed.mEaseControl2 = secondEase;
    StoreComponentValue<DataPlaySpeed>(address, speed);
}

float Animation::FractionToFrame(float fraction) const
{
    if (pData == nullptr)
        return 0.0f;
    const AnimationFrameRange range = FrameRangeOf(pData);
    // For frames 10 to 19 the count is 10, so a fraction of 0.5 gives 15, while 1.0 gives 20 and
    // is held to 19 by the clamp.
    const int32_t count = range.mEnd > 0 ? range.mEnd - range.mStart + 1 : pData->mDef.mNumFrames;
    const float frame = static_cast<float>(range.mStart) + fraction * static_cast<float>(count);
    return std::min(std::max(frame, static_cast<float>(range.mStart)), static_cast<float>(range.mEnd));
}

float Animation::EvaluateShift(float start, float end, bool pingPong, float t) const
{
    // Ping-pong splits the run into a way out and a way back, each stretched to 0 to 1: t = 0.25
    // becomes 0.5 from start to end, and t = 0.75 becomes 0.5 with the ends swapped.
    if (pingPong)
    {
        if (t >= 0.5f)
        {
            t = (t - 0.5f) * 2.0f;
            std::swap(start, end);
        }
        else
        {
            t *= 2.0f;
        }
    }
    const bool smoothStep = pData != nullptr && pData->mDef.mSmoothStep;
    const float easeIn = pData != nullptr ? pData->mDef.mEaseIn : 0.0f;
    const float easeOut = pData != nullptr ? pData->mDef.mEaseOut : 0.0f;
    return Interpolate(start, end, t, false, smoothStep, easeIn, easeOut);
}

float Animation::GetShiftOffsetX() const
{
    if (pData == nullptr)
        return 0.0f;
    float offset = ShiftOf(*this, pData->mDef.mStartOffsetX, pData->mDef.mEndOffsetX);
    // The parent's value already includes its own parent's when its record sets the flag too, so
    // offsets add up along the chain. The first link without the flag ends the sum.
    if (pData->mDef.mUseParentOffset && mParentAnimation != nullptr)
        offset += mParentAnimation->GetShiftOffsetX();
    return offset;
}

float Animation::GetShiftOffsetY() const
{
    if (pData == nullptr)
        return 0.0f;
    float offset = ShiftOf(*this, pData->mDef.mStartOffsetY, pData->mDef.mEndOffsetY);
    if (pData->mDef.mUseParentOffset && mParentAnimation != nullptr)
        offset += mParentAnimation->GetShiftOffsetY();
    return offset;
}

// Unlike X and Y, this takes no share from the parent, even with mUseParentOffset set.
float Animation::GetShiftOffsetZ() const
{
    return pData != nullptr ? ShiftOf(*this, pData->mDef.mStartOffsetZ, pData->mDef.mEndOffsetZ) : 0.0f;
}

Vector2 Animation::GetTotalShakeOffset() const
{
    Vector2 total;
    for (const Animation* link = this; link != nullptr; link = link->mParentAnimation)
        total += link->mShakeOffset;
    return total;
}

bool Animation::UsesAddColor() const
{
    if (pData == nullptr)
        return false;
    if (pData->mDef.mAddColor)
        return true;
    const bool followsOwner = pData->mDef.mUseAttachedFlasher || pData->mDef.mUseAttachedAddColor;
    return followsOwner && mOwner != nullptr && mOwner->mData != nullptr && mOwner->mData->mDef.mAddColor;
}

uint32_t Animation::GetSortValue() const
{
    const bool fromOwner =
        mOwner != nullptr && pData != nullptr && pData->mDef.mSortFromOwner != OwnerInheritMode::Ignore;
    // Read from the owner on each call, so it follows changes made after the animation's own
    // mSortValue was set.
    return fromOwner ? mOwner->mSortValue : mSortValue;
}

void Animation::SetScaleFraction(float t)
{
    // Returning here also skips the recursion, so children and created animations below such a
    // record keep their scale.
    if (pData == nullptr || pData->mDef.mScaleMax <= 0.0f)
        return;
    // Not above 0 (NaN included) is 0.
    const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    // A range of 0.5 to 1.5 with 0.25 gives 0.75. The others below receive the fraction, not this
    // scale, and apply it to their own range.
    mBody.SetScale(pData->mDef.mScaleMin + clamped * (pData->mDef.mScaleMax - pData->mDef.mScaleMin));
    if (pChildAnimation != nullptr)
        pChildAnimation->SetScaleFraction(clamped);
    for (Animation* created : GetLiveCreatedAnimations())
        created->SetScaleFraction(clamped);
}

float Animation::GetLastChildWobble() const
{
    if (pChildAnimation == nullptr)
        return 0.0f;
    const Animation* last = pChildAnimation;
    while (last->pChildAnimation != nullptr)
        last = last->pChildAnimation;
    return last->mWobbleZ;
}

// Writes the entity's Duration value into TimeRemaining, or 0 when it has no Duration.
void Animation::ResetTimeRemaining(Entity entity)
{
    if (!EntityManager::IsAlive(entity))
        return;
    EntityManager* entities = EntityManager::ForEntity(entity);
    float duration = 0.0f;
    if (const void* address = entities->GetComponent(entity, ComponentManager::Duration, nullptr))
        duration = LoadComponentValue<Duration>(address);
    entities->AddComponent(entity, ComponentManager::TimeRemaining, &duration);
}

void Animation::UpdateAndPrepare(float dt)
{
    if (IsActive())
    {
        // All bits of kModelType must be set to count as a model; a model goes to Draw without
        // PrepareDraw.
        if ((GetType() & kModelType) != kModelType)
            PrepareDraw();
        Draw(dt);
        return;
    }
    VEL_CHECK(pChildAnimation != nullptr || GetType() != ConstantAnimation::kType,
              "pChildAnimation || (this->mType != IRenderComponent::Type::ConstantAnimation)", nullptr,
              "A halted constant animation without child: %s", mName.c_str());
}

Drawable* Animation::GetDrawable() const
{
    return mDrawable != 0 ? DrawManager::GetDrawable(mDrawable) : nullptr;
}

// Prepares the animation, then submits a recoloured copy of each link's drawable and leaves the
// prepared ones as they are. A link without a drawable is skipped, while one without a texture or
// size ends the walk. The result is this animation, not the last link, once at least one outline
// was submitted; otherwise it is null.
Animation* Animation::DrawOutline(Color colour, float thickness, float value, int32_t noDepth)
{
    if (!IsActive())
        return nullptr;
    PrepareDraw();
    Animation* drawn = nullptr;
    for (Animation* link = this; link != nullptr; link = link->pChildAnimation)
    {
        const Drawable* prepared = link->GetDrawable();
        if (prepared == nullptr)
            continue;
        const TextureData* texture = TextureHandleManager::Get(prepared->mTexture);
        if (texture == nullptr)
        {
            VEL_REPORT("false", nullptr, "null texture found, skipping DrawOutline");
            break;
        }
        Vector2 size;
        if (ConfigOptions::EditingMode && texture->mTexturePtr != nullptr)
        {
            size = Vector2(static_cast<float>(texture->mTexturePtr->mWidth),
                           static_cast<float>(texture->mTexturePtr->mHeight));
        }
        else
        {
            // A texture without a valid atlas region has no size to outline.
            const Rectangle& region = texture->mAtlasEntry.mRect;
            if (region.width <= 0 || region.height <= 0)
                break;
            size = Vector2(static_cast<float>(region.width), static_cast<float>(region.height));
        }
        uint32_t index = 0;
        Drawable* outline = DrawManager::AllocDrawable(index);
        *outline = *prepared;
        outline->mColor = colour;
        outline->mDrawMode = kOutlineDrawMode;
        // The copied drawable still carries the source's extension index. Allocating a new
        // extension replaces it, so the outline's threshold and step do not land in the
        // original's.
        DrawableExt* extension = DrawManager::AllocDrawableExt(outline->mDrawableExtIndex);
        extension->Reset();
        extension->mOutlineThreshold = value;
        // Turns the thickness into a fraction of the texture region: 2 on a 64 by 32 region gives
        // steps of 0.03125 and 0.0625.
        extension->mStepSize = Vector2(thickness / size.x, thickness / size.y);
        if (noDepth != 0)
            outline->mDepth = 0.0f;
        DrawManager::SubmitDrawable(index);
        drawn = this;
    }
    // The outline's own preparation is not drawn as the animation.
    if (mPrepped.load(std::memory_order_relaxed) > 0)
        mPrepped.fetch_sub(1, std::memory_order_relaxed);
    return drawn;
}

}  // namespace vel
