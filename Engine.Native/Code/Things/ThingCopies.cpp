#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/World.h"

#include <utility>
#include <vector>

namespace vel
{

namespace
{

template <typename Element>
void TakeVector(std::vector<Element>& to, std::vector<Element>& from)
{
    to = std::move(from);
    from.clear();
}

}  // namespace

// The copy's render-component part is built fresh; the parent link, script table, geometry,
// transitions, sweep polygon and model instance start empty.
Thing::Thing(const Thing& other) : Thing(other, kType)
{
}

Thing::Thing(const Thing& other, uint32_t type) : IRenderComponent(type)
{
    CopyMembers(other);
    CopyLists(other);
    JoinShareOf(other);
}

// The moved-to thing joins the set before the moved-from one leaves it, so it is the newest copy
// that the moved-from thing's registrations pass to.
Thing::Thing(Thing&& other) noexcept : IRenderComponent(other)
{
    CopyMembers(other);
    TakeLists(other);
    JoinShareOf(other);
    other.LeaveShare();
    other.ForgetSharedState();
}

// A thing taking another set leaves its own first, under its old identity: as the last copy it
// tears that set down, otherwise the set's remaining copies take it over.
Thing& Thing::operator=(const Thing& other)
{
    if (this == &other)
        return *this;
    if (!SharesWith(other))
        LeaveShare();
    IRenderComponent::operator=(other);
    CopyMembers(other);
    CopyLists(other);
    JoinShareOf(other);
    return *this;
}

Thing& Thing::operator=(Thing&& other) noexcept
{
    if (this == &other)
        return *this;
    if (!SharesWith(other))
        LeaveShare();
    IRenderComponent::operator=(std::move(other));
    CopyMembers(other);
    TakeLists(other);
    JoinShareOf(other);
    other.LeaveShare();
    other.ForgetSharedState();
    return *this;
}

Thing::~Thing()
{
    // A thing torn down without a disposal must not stay listed.
    std::erase(ThingEntityMap::sTargetables, this);
    LeaveShare();
}

int32_t Thing::GetShareCount() const
{
    int32_t count = 0;
    for (const Thing* copy = NewestCopy(); copy != nullptr; copy = copy->mOlderCopy)
        ++count;
    return count;
}

void Thing::CopyMembers(const Thing& other)
{
    ForgetDrawGridRect();
    ForgetLightBounds();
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
    mPrepped.store(other.mPrepped.load());
    mParallax = other.mParallax;
    mLastImpulsedFxTime = other.mLastImpulsedFxTime;
    mAmbientSoundId = other.mAmbientSoundId;
    mDead = other.mDead;
    mUseScreenLocation = other.mUseScreenLocation;
    mValidateZTransition = other.mValidateZTransition;
    mApplied = other.mApplied;
}

void Thing::CopyLists(const Thing& other)
{
    mChildIds = other.mChildIds;
    mAttachedAnimsFront = other.mAttachedAnimsFront;
    mAttachedAnimsBack = other.mAttachedAnimsBack;
    mGroupNames = other.mGroupNames;
    mComponents = other.mComponents;
    mSpawnedAnimations = other.mSpawnedAnimations;
}

void Thing::TakeLists(Thing& other)
{
    TakeVector(mChildIds, other.mChildIds);
    TakeVector(mAttachedAnimsFront, other.mAttachedAnimsFront);
    TakeVector(mAttachedAnimsBack, other.mAttachedAnimsBack);
    TakeVector(mGroupNames, other.mGroupNames);
    TakeVector(mComponents, other.mComponents);
    TakeVector(mSpawnedAnimations, other.mSpawnedAnimations);
}

void Thing::JoinShareOf(const Thing& other)
{
    if (SharesWith(other))
        Unlink();
    Thing* newest = other.NewestCopy();
    newest->mNewerCopy = this;
    mOlderCopy = newest;
    AdoptComponents();
}

bool Thing::SharesWith(const Thing& other) const
{
    return NewestCopy() == other.NewestCopy();
}

Thing* Thing::NewestCopy() const
{
    // A thing is never const as a member of a set; only the entry point of the walk may be.
    Thing* copy = const_cast<Thing*>(this);
    while (copy->mNewerCopy != nullptr)
        copy = copy->mNewerCopy;
    return copy;
}

void Thing::Unlink()
{
    if (mOlderCopy != nullptr)
        mOlderCopy->mNewerCopy = mNewerCopy;
    if (mNewerCopy != nullptr)
        mNewerCopy->mOlderCopy = mOlderCopy;
    mOlderCopy = nullptr;
    mNewerCopy = nullptr;
}

void Thing::LeaveShare()
{
    Thing* const newer = mNewerCopy;
    Thing* const older = mOlderCopy;
    Unlink();
    if (newer == nullptr && older == nullptr)
    {
        TearDownSharedState();
        return;
    }
    Thing* const heir = newer != nullptr ? newer->NewestCopy() : older;
    // Newest first: a component that several copies hold goes to the newest of them.
    for (Thing* copy = heir; copy != nullptr; copy = copy->mOlderCopy)
        copy->ClaimComponentsOf(this);
    HandRegistrationsTo(heir);
}

void Thing::HandRegistrationsTo(Thing* heir)
{
    if (World* world = World::Instance())
    {
        if (world->mDirtyThings.erase(this) != 0)
            world->mDirtyThings.insert(heir);
        for (ThingSystemType key : World::kSystemOrder)
        {
            if (ThingSystem* system = world->GetSystem(key))
                system->Replace(this, heir);
        }
    }
    ThingEntityMap::Replace(this, heir);
}

void Thing::ForgetSharedState()
{
    ForgetComponents();
    ForgetLightBounds();
    mInteract = nullptr;
    mAnimation = nullptr;
    mLight = nullptr;
    mAmbientSoundId = 0;
    mChildIds.clear();
    mAttachedAnimsFront.clear();
    mAttachedAnimsBack.clear();
    mGroupNames.clear();
    mSpawnedAnimations.clear();
}

void Thing::TearDownSharedState()
{
    ForgetDrawGridRect();
    ForgetLightBounds();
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

}  // namespace vel
