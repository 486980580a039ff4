// The animations an animation brings to life besides itself: its child chain, the animations its
// record creates at set-up and at its end, the events of its slides, and on disposal the release
// of what it created.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/SlideData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Random.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// The debug print category of animation sounds.
constexpr uint32_t kSlideSoundPrintCategory = 8;

bool IsModelRecord(const Animation* animation)
{
    return animation != nullptr && animation->pData != nullptr && animation->pData->mDef.mType == AnimationType::Model;
}

// An entry names its animation only while the entity is alive and the slot still the animation's.
bool IsLiveEntry(const Animation* animation, Entity entity)
{
    return animation != nullptr && !entity.IsNull() && EntityManager::IsAlive(entity) && animation->mEntity == entity;
}

// Stopped at once, hidden and without a successor: it hangs on a model marker of the animation
// that is going. Its update result is cleared too, so the step it is in counts it neither alive nor
// looped.
void StopIfOnMarker(Animation* animation, bool dieWithOwner)
{
    if (!dieWithOwner || animation->pData == nullptr || animation->pData->mDef.mGrannyAttachedMarkerLocation.empty())
        return;
    Animation::Stop(animation, true, true);
    animation->mUpdateResult = 0;
}

void ReportCreatedLoop(const std::vector<Animation*>& visited)
{
    for (const Animation* animation : visited)
        VEL_LOG(kLogInfo, "%s", animation->GetDebugText().c_str());
    VEL_REPORT("false", nullptr, "loop detected in CreatedAnims chain, check log for details");
}

}  // namespace

Animation* Animation::AddChildAnimation(HashGuid name)
{
    if (name.empty())
        return nullptr;
    // The new animation goes to the end of the chain.
    if (pChildAnimation != nullptr)
        return pChildAnimation->AddChildAnimation(name);
    AnimationManager* manager = GetManager();
    Animation* child = manager != nullptr ? manager->NewAnimation(name, mLocation, mOwner, mMuted, nullptr) : nullptr;
    if (child == nullptr)
        return nullptr;
    const char* parentName = pData != nullptr ? pData->mName.c_str() : mName.c_str();
    if (mOwner != nullptr)
    {
        if (child->pData != nullptr && child->pData->mDef.mDrawBehindOwner)
        {
            mOwner->AttachAnimationBack(child);
            return nullptr;
        }
        pChildAnimation = child;
        if (IsModelRecord(this) != IsModelRecord(child))
        {
            VEL_LOG(kLogError, "Make sure all children of animation type model are model animations as well. Parent %s Child %s",
                    parentName, name.c_str());
            VEL_REPORT("type == childType", nullptr,
                       "Make sure all children of animation type model are model animations as well. Parent %s Child %s",
                       parentName, name.c_str());
        }
        if (Unit* unit = GetOwnerUnit())
            child->SetOwnerUnit(unit);
    }
    else
    {
        pChildAnimation = child;
        if (IsModelRecord(this) != IsModelRecord(child))
        {
            VEL_LOG(kLogError,
                    "Please make sure all children of animation type model are model animations as well. Parent %s Child %s",
                    parentName, name.c_str());
            VEL_REPORT("type == childType", nullptr,
                       "Please make sure all children of animation type model are model animations as well. Parent %s "
                       "Child %s",
                       parentName, name.c_str());
        }
    }
    child->mParentAnimation = this;
    return child;
}

void Animation::ReplaceFinishedChild()
{
    Animation* child = pChildAnimation;
    if (child == nullptr)
        return;
    const AnimationData* childData = child->pData;
    const HashGuid chainTo = childData != nullptr ? childData->mDef.mChainTo : HashGuid();
    Animation* grandchild = childData != nullptr && childData->mDef.mTransferChildren ? child->DetachChild() : nullptr;
    pChildAnimation = nullptr;
    child->mParentAnimation = nullptr;
    if (AnimationManager* manager = GetManager())
        manager->DestroyAnimation(child);

    Animation* successor = chainTo.empty() ? nullptr : AddChildAnimation(chainTo);
    if (successor != nullptr)
    {
        successor->mOffset = mOffset;
        successor->SetParallax(mParallax);
        if (EntityManager* entities = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr)
            entities->CopyComponent(ComponentManager::WobbleOffsetZ, mEntity, successor->mEntity);
    }
    // Without a successor the handed-on chain stays with this animation rather than being lost.
    (successor != nullptr ? successor : this)->AppendChild(grandchild);
}

void Animation::UpdateChild(float dt)
{
    if (pChildAnimation != nullptr)
        pChildAnimation->Update(dt);
}

void Animation::CreateAnimationOnEnd()
{
    // Both a finished run's owner (OnFinished) and the manager, as it removes the animation, ask
    // for the end animation: the first of them makes it.
    if (mEndAnimationCreated || pData == nullptr || pData->mDef.mCreateAnimationOnEnd.empty())
        return;
    AnimationManager* manager = GetManager();
    if (manager == nullptr || manager->mIsClearing)
        return;
    mEndAnimationCreated = true;
    Thing* owner = mOwner != nullptr && !mOwner->mDisposed ? mOwner : nullptr;
    manager->CreateAnimation(pData->mDef.mCreateAnimationOnEnd, owner, GetLocation(), nullptr);
}

void Animation::OnFinished()
{
    // An update job (the model kind ends in its Update) neither turns the owner nor registers
    // animations: the end waits for the main thread, where the owner's post-update or the
    // manager's removal of the animation completes it.
    if (!Thread::IsMainThread())
    {
        mFinishPending = true;
        return;
    }
    mFinishPending = false;
    ApplyOwnerEndAngle();
    CreateAnimationOnEnd();
}

void Animation::CompleteEnd()
{
    if (mFinishPending)
        OnFinished();
    else
        CreateAnimationOnEnd();
}

void Animation::ProcessSlideEvents(const SlideData& entry, uint32_t* soundChannel, bool skipAfterStart)
{
    const World* world = World::Instance();
    const bool skip = skipAfterStart && pData != nullptr && pData->mDef.mTransferFrameFromThis && world != nullptr &&
                      world->mFrameCount == mStartUpdate;
    if (!mMuted && !skip && mBody.GetColor().Alpha() != 0 && RandomChance(entry.mSoundPlayChance))
    {
        SoundCue sound = entry.mSound;
        if (sound.IsValid())
        {
            uint32_t channel = 0;
            bool printed = true;
            if (mOwner == nullptr)
            {
                const Vector2 location = GetLocation();
                channel = static_cast<uint32_t>(
                    sound.PlayAtPosition(mScreenSpace ? Camera::Instance().ScreenToWorld(location) : location));
                printed = mScreenSpace;
            }
            else if (mOwner->mBody == nullptr || (mOwner->mBody->GetColor().Alpha() > 0 && mOwner->mBody->mAlpha > 0.0f))
            {
                channel = static_cast<uint32_t>(
                    sound.PlayOnThing(mOwner, nullptr, pData != nullptr ? pData->mDef.mSoundManagerCap : 0));
            }
            if (soundChannel != nullptr)
                *soundChannel = channel;
            if (channel != 0 && printed)
                DebugPrintf(kSlideSoundPrintCategory, "   |---> from Animation %s", (pData != nullptr ? pData->mName : mName).c_str());
        }
        if (mOwner != nullptr && (entry.mFootstepSound.IsValid() || !entry.mFootstepFxL.empty() || !entry.mFootstepFxR.empty()))
            FootstepFxSystem::QueueFootstep(mOwner, entry.mFootstepSound, entry.mFootstepFxL, entry.mFootstepFxR);
    }
    AnimationManager* manager = GetManager();
    if (!entry.mVisualFx.empty() && !skip && manager != nullptr)
    {
        const int32_t cap = pData != nullptr ? pData->mDef.mVisualFxManagerCap : 0;
        const bool overCap = cap > 0 && static_cast<float>(manager->GetAnimationCount()) >=
                                            static_cast<float>(cap) * ConfigOptions::VfxManagerCapMultiplier;
        if (!overCap)
        {
            Unit* unit = GetOwnerUnit();
            const HashGuid marker = pData != nullptr ? pData->mDef.mUseAttachedMarkerLocation : HashGuid();
            const Vector2 location =
                !marker.empty() && unit != nullptr ? unit->GetPointLocation(marker.GetId()) : GetLocation();
            manager->CreateAnimation(entry.mVisualFx, mOwner, location, nullptr);
        }
    }
    if (entry.mDisableOwnerForDuration > 0.0f)
    {
        if (Unit* unit = GetOwnerUnit())
            unit->mStatus.DisableAll(entry.mDisableOwnerForDuration, false);
    }
}

void Animation::StopCreatedAnims()
{
    // Growable containers: a created graph of any size is walked whole.
    std::vector<CreatedAnimation> pending{CreatedAnimation{this, mEntity}};
    std::unordered_set<uint32_t> seen;
    std::vector<Animation*> visited;
    while (!pending.empty())
    {
        const CreatedAnimation current = pending.back();
        pending.pop_back();
        seen.insert(current.mEntity.ToWord());
        Animation* animation = current.mAnimation;
        if (!IsLiveEntry(animation, current.mEntity) || (animation->mCreatedAnims.empty() && animation->pChildAnimation == nullptr))
            continue;
        const bool dieWithOwner = animation->pData != nullptr && animation->pData->mDef.mGrannyDieWithOwnerAnimation;
        for (const CreatedAnimation& entry : animation->mCreatedAnims)
        {
            if (seen.count(entry.mEntity.ToWord()) != 0)
            {
                ReportCreatedLoop(visited);
                continue;
            }
            if (!IsLiveEntry(entry.mAnimation, entry.mEntity))
                continue;
            StopIfOnMarker(entry.mAnimation, dieWithOwner);
            pending.push_back(entry);
            visited.push_back(entry.mAnimation);
        }
        animation->mCreatedAnims.clear();
        Animation* child = animation->pChildAnimation;
        if (child == nullptr)
            continue;
        if (seen.count(child->mEntity.ToWord()) != 0)
        {
            ReportCreatedLoop(visited);
            continue;
        }
        pending.push_back(CreatedAnimation{child, child->mEntity});
        visited.push_back(child);
        StopIfOnMarker(child, dieWithOwner);
    }
}

}  // namespace vel
