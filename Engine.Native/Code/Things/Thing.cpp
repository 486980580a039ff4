#include "Code/Things/Thing.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Light.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace vel
{

namespace
{

constexpr float kAmbientSoundFadeSeconds = 0.2f;

int32_t* NewSharedCount()
{
    return VEL_NEW(int32_t, 1);
}

}  // namespace

Thing::Thing(uint32_t type) : IRenderComponent(type), mSpawnTime(World::CurrentTime()), mSharedCount(NewSharedCount()) {}

Thing::Thing(Vector2 location) : Thing(location, nullptr, nullptr) {}

Thing::Thing(Vector2 location, ThingData* data, MapThing* mapThing) : Thing(kType)
{
    mDisposed = false;
    mLocation = location;
    mSpawnLocation = location;
    mData = data;
    mMapThing = mapThing;
    ReloadData();
}

// The copy's render-component part is built fresh; the parent link, script table, geometry,
// transitions, sweep polygon and model instance start empty.
Thing::Thing(const Thing& other) : IRenderComponent(kType)
{
    CopyMembers(const_cast<Thing&>(other), false);
    ++*mSharedCount;
    AdoptComponents();
}

Thing::Thing(Thing&& other) noexcept : IRenderComponent(other)
{
    CopyMembers(other, true);
    ++*mSharedCount;
    AdoptComponents();
}

// A thing that gives up the last share of its own set tears that set down before it takes over
// the other's: a share dropped silently would leave the set's components undeleted.
Thing& Thing::operator=(const Thing& other)
{
    if (this == &other)
        return *this;
    IRenderComponent::operator=(other);
    if (mSharedCount != other.mSharedCount)
    {
        DropShare();
        CopyMembers(const_cast<Thing&>(other), false);
        ++*mSharedCount;
    }
    else
    {
        CopyMembers(const_cast<Thing&>(other), false);
    }
    AdoptComponents();
    return *this;
}

Thing& Thing::operator=(Thing&& other) noexcept
{
    if (this == &other)
        return *this;
    IRenderComponent::operator=(std::move(other));
    if (mSharedCount != other.mSharedCount)
    {
        DropShare();
        CopyMembers(other, true);
        ++*mSharedCount;
    }
    else
    {
        CopyMembers(other, true);
    }
    AdoptComponents();
    return *this;
}

Thing::~Thing()
{
    DropShare();
}

void Thing::CopyMembers(Thing& other, bool swapVectors)
{
    mVisible = other.mVisible;
    mAnimFreeze = other.mAnimFreeze;
    mSuppressSounds = other.mSuppressSounds;
    mDisposed = other.mDisposed;
    mId = other.mId;
    mName = other.mName;
    mAttachOffsetZ = other.mAttachOffsetZ;
    mZLocation = other.mZLocation;
    mTallness = other.mTallness;
    mTimeModifierFraction = other.mTimeModifierFraction;
    mElapsedTimeMultiplier = other.mElapsedTimeMultiplier;
    mSpawnTime = other.mSpawnTime;
    mLocation = other.mLocation;
    mSpawnLocation = other.mSpawnLocation;
    mBounds = other.mBounds;
    mDirection = other.mDirection;
    mData = other.mData;
    mBody = other.mBody;
    mLife = other.mLife;
    mPhysics = other.mPhysics;
    mVacuum = other.mVacuum;
    mMagnetism = other.mMagnetism;
    mLightOccluder = other.mLightOccluder;
    mTranslate = other.mTranslate;
    mPlayerNearby = other.mPlayerNearby;
    mFlash = other.mFlash;
    mShake = other.mShake;
    mText = other.mText;
    mSpeech = other.mSpeech;
    mInteract = other.mInteract;
    mAnimation = other.mAnimation;
    mLight = other.mLight;
    mAttachOffset = other.mAttachOffset;
    mDebugName = other.mDebugName;
    mMapThing = other.mMapThing;
    mSharedCount = other.mSharedCount;
    mPrepped.store(other.mPrepped.load());
    mParallax = other.mParallax;
    mLastImpulsedFxTime = other.mLastImpulsedFxTime;
    mAmbientSoundId = other.mAmbientSoundId;
    mDead = other.mDead;
    mUseScreenLocation = other.mUseScreenLocation;
    mValidateZTransition = other.mValidateZTransition;
    mApplied = other.mApplied;
    if (swapVectors)
    {
        mChildIds.swap(other.mChildIds);
        mAttachedAnimsFront.swap(other.mAttachedAnimsFront);
        mAttachedAnimsBack.swap(other.mAttachedAnimsBack);
        mGroupNames.swap(other.mGroupNames);
        mComponents.swap(other.mComponents);
        mSpawnedAnimations.swap(other.mSpawnedAnimations);
    }
    else
    {
        mChildIds = other.mChildIds;
        mAttachedAnimsFront = other.mAttachedAnimsFront;
        mAttachedAnimsBack = other.mAttachedAnimsBack;
        mGroupNames = other.mGroupNames;
        mComponents = other.mComponents;
        mSpawnedAnimations = other.mSpawnedAnimations;
    }
}

void Thing::DropShare()
{
    if (mSharedCount == nullptr || --*mSharedCount > 0)
        return;
    TearDownSharedState();
}

void Thing::TearDownSharedState()
{
    VEL_DELETE(mSharedCount);
    mSharedCount = nullptr;
    ReleaseAnimationsBeforeDispose();
    ReleaseWorldHold();
    mSpawnedAnimations.clear();
    mAttachedAnimsBack.clear();
    mAttachedAnimsFront.clear();
    mGeometry.reset();
    RetireLight();
    ResetComponents();

    if (World* world = World::Instance())
    {
        // World::RemoveFromGroup edits mGroupNames, so the walk goes over a copy.
        const std::vector<HashGuid> groups = mGroupNames;
        for (HashGuid group : groups)
            world->RemoveFromGroup(mId, group);
        world->RemoveRenderComponent(this);
    }
    mMapThing = nullptr;
    mEntity = Entity::Null();
    DeleteComponents();
}

uint64_t Thing::PackSortKey(int32_t depth, int32_t boundsX)
{
    // The bias keeps the order of signed values within the 26-bit fields; values beyond wrap.
    const uint64_t top = static_cast<uint64_t>(static_cast<int64_t>(depth) + kSortKeyBias) & kSortKeyFieldMask;
    const uint64_t middle = static_cast<uint64_t>(static_cast<int64_t>(boundsX) + kSortKeyBias) & kSortKeyFieldMask;
    return (top << 38) | (middle << 12);
}

void Thing::UpdateSortKey()
{
    if (!IsVisible() && mLight == nullptr)
        return;
    int32_t depth;
    if (mSortMode == SortMode::Id)
        depth = mId;
    else if (mGeometry)
    {
        depth = TruncateToInt32(mGeometry->mSortY);
        mSortValue = static_cast<uint32_t>(depth);
    }
    else
        depth = static_cast<int32_t>(static_cast<int64_t>(mBounds.y) + mBounds.height);
    mSortKey = PackSortKey(depth, mBounds.x);
    SyncRenderState();
}

bool Thing::Tick(float dt)
{
    if (Update(dt))
    {
        mDead = true;
        return true;
    }
    mGrannyModel.AdvancePhases(dt);
    return false;
}

bool Thing::Update(float dt)
{
    return false;
}

void Thing::MarkDead()
{
    mDead = true;
}

void Thing::QueueRemoval()
{
    mDead = true;
}

float Thing::GetAlpha() const
{
    VEL_ASSERT(mBody != nullptr);
    return mBody != nullptr ? static_cast<float>(mBody->GetColor().Alpha()) / 255.0f : 1.0f;
}

void Thing::SetAlpha(float alpha)
{
    VEL_ASSERT(mBody != nullptr);
    if (mBody != nullptr)
        mBody->SetColor(Color::WithAlpha(mBody->GetColor(), alpha));
}

void Thing::MarkUseableDirty()
{
    UseableManager::MarkDirty(this);
}

void Thing::StartAmbientSound(int32_t limit)
{
    if (mData == nullptr || !mData->mDef.mAmbientSound.IsValid())
        return;
    if (mAmbientSoundId != 0)
        AudioManager::StopSound(mAmbientSoundId, true);
    mAmbientSoundId = SoundCue::PlayOnThing(mData->mDef.mAmbientSound, this, limit);
}

void Thing::StopAmbientSound()
{
    if (mAmbientSoundId == 0)
        return;
    AudioManager::FadeOutSound(mAmbientSoundId, kAmbientSoundFadeSeconds);
    mAmbientSoundId = 0;
}

}  // namespace vel
