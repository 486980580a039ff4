// The animations an animation brings to life besides itself: its child chain, the animations its
// record creates at set-up and at its end, and on disposal the release of what it created.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Platform/Os/Log.h"

#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

bool IsModelRecord(const Animation* animation)
{
    return animation != nullptr && animation->mData != nullptr && animation->mData->mDef.mType == AnimationType::Model;
}

// An entry names its animation only while the entity is alive and the slot still the animation's.
bool IsLiveEntry(const Animation* animation, Entity entity)
{
    return animation != nullptr && !entity.IsNull() && EntityManager::IsAlive(entity) && animation->mEntity == entity;
}

// Stopped at once, hidden and without a successor: it hangs on a model marker of the animation
// that is going.
void StopIfOnMarker(Animation* animation, bool dieWithOwner)
{
    if (dieWithOwner && animation->mData != nullptr && !animation->mData->mDef.mGrannyAttachedMarkerLocation.empty())
        Animation::Stop(animation, true, true);
}

void ReportCreatedLoop(const std::vector<Animation*>& visited)
{
    for (const Animation* animation : visited)
        VEL_LOG(kLogInfo, "Animation Name = %s",
                (animation->mData != nullptr ? animation->mData->mName : animation->mName).c_str());
    VEL_REPORT("false", nullptr, "loop detected in CreatedAnims chain, check log for details");
}

}  // namespace

Animation* Animation::AddChildAnimation(HashGuid name)
{
    if (name.empty())
        return nullptr;
    // The new animation goes to the end of the chain.
    if (mChild != nullptr)
        return mChild->AddChildAnimation(name);
    AnimationManager* manager = GetManager();
    Animation* child = manager != nullptr ? manager->NewAnimation(name, mLocation, mOwner, mMuted, nullptr) : nullptr;
    if (child == nullptr)
        return nullptr;
    const char* parentName = mData != nullptr ? mData->mName.c_str() : mName.c_str();
    if (mOwner != nullptr)
    {
        if (child->mData != nullptr && child->mData->mDef.mDrawBehindOwner)
        {
            mOwner->AttachAnimationBack(child);
            return nullptr;
        }
        mChild = child;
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
        mChild = child;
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
    Animation* child = mChild;
    if (child == nullptr)
        return;
    const AnimationData* childData = child->mData;
    const HashGuid chainTo = childData != nullptr ? childData->mDef.mChainTo : HashGuid();
    Animation* grandchild = childData != nullptr && childData->mDef.mTransferChildren ? child->DetachChild() : nullptr;
    mChild = nullptr;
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
    if (mChild != nullptr)
        mChild->Update(dt);
}

void Animation::CreateAnimationOnEnd()
{
    if (mData == nullptr || mData->mDef.mCreateAnimationOnEnd.empty())
        return;
    AnimationManager* manager = GetManager();
    if (manager == nullptr || manager->mIsClearing)
        return;
    Thing* owner = mOwner != nullptr && !mOwner->mDisposed ? mOwner : nullptr;
    manager->CreateAnimation(mData->mDef.mCreateAnimationOnEnd, owner, GetLocation(), nullptr);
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
        if (!IsLiveEntry(animation, current.mEntity) || (animation->mCreatedAnims.empty() && animation->mChild == nullptr))
            continue;
        const bool dieWithOwner = animation->mData != nullptr && animation->mData->mDef.mGrannyDieWithOwnerAnimation;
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
        Animation* child = animation->mChild;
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
