/*
 * Takes a thing out of play: its animations, sound, light, interaction, family links, components
 * and world registrations are let go, and its entity is nulled near the end. Dispose() is the
 * entry point and wraps Dispose(bool), which does most of the work. The smaller release steps also
 * serve TearDownSharedState, which can run after a disposal, so those that own a pointer null it
 * and return early when they find it null.
 */
#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{

// Must run while the animation lists are still filled. Attached animations that do not die with
// their owner are not stopped here.
void Thing::ReleaseAnimationsBeforeDispose()
{
    for (Animation* animation : mSpawnedAnimations)
        Animation::OnAttachedToPreDispose(animation);
    for (const std::vector<Animation*>* list : {&mAttachedAnimsBack, &mAttachedAnimsFront})
    {
        for (Animation* animation : *list)
        {
            if (animation->DiesWithOwner())
                Animation::Stop(animation, false, false);
        }
    }
}

void Thing::ReleaseInteract()
{
    if (mInteract == nullptr)
        return;
    // Unregistered first, while mInteract still exists.
    UseableManager::Remove(this);
    VEL_DELETE(mInteract);
    mInteract = nullptr;
}

void Thing::DestroyMainAnimation()
{
    if (mAnimation == nullptr)
        return;
    if (AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)])
        manager->DestroyAnimation(mAnimation);
    mAnimation = nullptr;
    ForgetDrawGridRect();
}

void Thing::RetireLight()
{
    if (mLight == nullptr)
        return;
    ForgetLightBounds();
    // Without an App there is no light system to tell, and only the pointer is dropped.
    if (App::Exists())
    {
        App::Instance()->mLightSystem.MarkOwnerDirty(mLight);
        App::Instance()->mLightSystem.RemoveLight(mLight);
    }
    mLight = nullptr;
}

void Thing::ReleaseWorldHold()
{
    mDead = true;
    std::erase(ThingEntityMap::sAutoLockables, this);
    std::erase(ThingEntityMap::sTargetables, this);
    ReleaseInteract();
    StopAmbientSound();
    AudioManager::DetachSource(this);
    DestroyMainAnimation();
}

void Thing::Dispose()
{
    if (mDisposed)
        return;
    ReleaseAnimationsBeforeDispose();
    Dispose(true);
    // Set only after Dispose(true), which returns at once when the flag is already up and would
    // skip the whole disposal.
    mDisposed = true;
    DeleteComponents();
}

// Returns true if the thing was already disposed and false if this call did the work.
bool Thing::Dispose(bool fromPublicDispose)
{
    if (mDisposed)
        return true;
    // The life component is notified while the interaction and main animation still exist.
    if (mLife != nullptr)
        mLife->OnOwnerEvent();
    ReleaseWorldHold();
    mGrannyModel.Dispose();

    // The parent lists its children by id, so the id is erased there before mParent is cleared and
    // the parent can no longer be reached.
    if (Thing* parent = mParent.Get())
        std::erase(parent->mChildIds, mId);
    mParent.Clear();
    mAttachOffset = Vector2();
    mAttachOffsetZ = 0.0f;
    ForgetLightBounds();

    World* world = World::Instance();
    // Each child's Detach edits mChildIds, so the walk goes over a copy.
    const std::vector<int32_t> childIds = mChildIds;
    for (int32_t childId : childIds)
    {
        // An id that no longer resolves to a thing is skipped.
        if (Thing* child = World::FindThing(childId))
            child->Detach();
    }
    mChildIds.clear();
    mSpawnedAnimations.clear();
    mAttachedAnimsBack.clear();
    mAttachedAnimsFront.clear();
    if (mGeometry.has_value())
    {
        mGeometry->Clear();
        mGeometry.reset();
    }
    RetireLight();
    ResetComponents();
    if (world != nullptr)
    {
        for (HashGuid group : mGroupNames)
            world->RemoveFromGroupSet(this, group);
        world->RemoveRenderComponent(this);
    }
    // Nulled after the world calls above, which still receive the thing with its entity.
    mEntity = Entity::Null();
    return false;
}

}  // namespace vel
