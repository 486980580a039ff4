#pragma once
// Animation entities for motion tests: animations of the World layer (entity manager 0) made by
// the animation manager from the scope's record "Moving", each entity carrying its AnimHandle, the
// components its set-up gives it and those a test adds.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"

#include <initializer_list>

namespace vel::test
{

class AnimationScope
{
public:
    AnimationScope()
    {
        AnimationManager::Init();
        mRecord.mName = HashGuid("Moving");
        mRecord.mDef.mType = AnimationType::Constant;
        GameDataManager::sAnimationDataMap[mRecord.mName] = &mRecord;
    }
    ~AnimationScope()
    {
        AnimationManager::Exit();
        GameDataManager::sAnimationDataMap.erase(mRecord.mName);
        Manager().mCommandBuffer.Clear();
        Manager().Update(0.0f);
    }
    AnimationScope(const AnimationScope&) = delete;
    AnimationScope& operator=(const AnimationScope&) = delete;

    static EntityManager& Manager() { return EntityManager::GetManager(ManagerId::World); }

    Animation* Create(std::initializer_list<ComponentType> types, Vector2 location = {})
    {
        Animation* animation = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]
                                   ->CreateAnimationAtLocation(HashGuid("Moving"), location);
        if (types.size() != 0)
            Manager().AddComponents(animation->mEntity, types.begin(), static_cast<int32_t>(types.size()));
        return animation;
    }

private:
    // The record of every animation the scope creates.
    AnimationData mRecord;
};

}  // namespace vel::test
