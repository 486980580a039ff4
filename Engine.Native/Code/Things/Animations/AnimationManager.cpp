#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{

AnimationManager* AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Count)] = {};
uint32_t AnimationManager::sActiveBoneCount = 0;
std::unordered_map<HashGuid, HashGuid, HashGuidHash> AnimationManager::sSwapTable;

namespace
{

constexpr const char* kLayerNames[] = {"World", "GUI", "Launch", "Debug"};
// The entity manager of each layer's animations: World and Debug share the world's.
constexpr ManagerId kLayerEntityManagers[] = {ManagerId::World, ManagerId::Gui, ManagerId::Launch, ManagerId::World};
// The one list stands for every pool; its handles carry this type code.
constexpr uint32_t kListPoolType = 0;

}  // namespace

AnimationManager::AnimationManager(AnimationLayer layer) : mLayer(layer) {}

namespace
{

void DestroyEntityOf(const Animation& animation)
{
    if (EntityManager* entities = EntityManager::ForEntity(animation.mEntity))
        entities->DestroyEntity(animation.mEntity);
}

}  // namespace

AnimationManager::~AnimationManager()
{
    for (const std::unique_ptr<Animation>& animation : mAnimations)
    {
        if (animation != nullptr)
            DestroyEntityOf(*animation);
    }
}

void AnimationManager::Init()
{
    Exit();
    for (uint32_t i = 0; i < static_cast<uint32_t>(AnimationLayer::Count); ++i)
        sManagers[i] = VEL_NEW(AnimationManager, static_cast<AnimationLayer>(i));
}

void AnimationManager::Exit()
{
    for (AnimationManager*& manager : sManagers)
    {
        VEL_DELETE(manager);
        manager = nullptr;
    }
}

const char* AnimationManager::GetLayerName() const
{
    return kLayerNames[static_cast<uint32_t>(mLayer)];
}

HashGuid AnimationManager::GetSwappedAnimation(HashGuid name)
{
    // A cycle in the table would never end: at most one step per entry.
    for (size_t steps = 0; steps < sSwapTable.size(); ++steps)
    {
        const auto entry = sSwapTable.find(name);
        if (entry == sSwapTable.end())
            break;
        name = entry->second;
    }
    return name;
}

AnimationData* AnimationManager::ResolveSwappedData(AnimationData* data)
{
    for (size_t steps = 0; data != nullptr && steps < sSwapTable.size(); ++steps)
    {
        const auto entry = sSwapTable.find(data->mName);
        if (entry == sSwapTable.end())
            break;
        AnimationData* replacement = GameDataManager::GetAnimationData(entry->second);
        VEL_CHECK(replacement != nullptr, "data", nullptr, "Animation does not exist: %s", entry->second.c_str());
        if (replacement == nullptr)
            break;
        data = replacement;
    }
    return data;
}

Animation* AnimationManager::Register(HashGuid name, Vector2 location, Thing* owner, AnimationData* data)
{
    if (data == nullptr)
        data = GameDataManager::GetAnimationData(name);
    std::unique_ptr<Animation> animation;
    if (ModelAnimation::IsModelData(data))
        animation = std::make_unique<ModelAnimation>(name, location);
    else
        animation = std::make_unique<Animation>(name, location);
    animation->mOwner = owner;
    animation->mTimeModifierThing = owner;
    animation->mData = data;
    EntityManager& entities = EntityManager::GetManager(kLayerEntityManagers[static_cast<uint32_t>(mLayer)]);
    animation->mEntity = entities.CreateEntity();
    if (!animation->mEntity.IsNull())
    {
        const AnimHandle handle = AnimHandle::Make(static_cast<uint32_t>(mAnimations.size()), kListPoolType,
                                                   static_cast<uint32_t>(mLayer));
        entities.AddComponent(animation->mEntity, ComponentManager::AnimHandle, &handle);
    }
    mAnimations.push_back(std::move(animation));
    return mAnimations.back().get();
}

uint32_t AnimationManager::GetAnimationCount() const
{
    return static_cast<uint32_t>(std::count_if(mAnimations.begin(), mAnimations.end(),
                                               [](const std::unique_ptr<Animation>& animation) { return animation != nullptr; }));
}

Animation* AnimationManager::CreateFromTextureForThing(HashGuid name, TextureHandle texture, Thing* owner)
{
    Animation* animation = CreateAnimationAtLocation(name, owner != nullptr ? owner->GetLocation() : Vector2());
    animation->mTexture = texture;
    animation->mOwner = owner;
    return animation;
}

Animation* AnimationManager::CreateFromTexture(HashGuid name, TextureHandle texture)
{
    return CreateFromTextureForThing(name, texture, nullptr);
}

void AnimationManager::GatherAnimsToDrawRange(AnimationManager* manager, uint64_t first, uint64_t end,
                                              GroupDrawMap* drawMap)
{
    World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (manager == nullptr || groups == nullptr)
        return;
    end = std::min<uint64_t>(end, manager->mAnimations.size());
    for (uint64_t i = first; i < end; ++i)
    {
        Animation* animation = manager->mAnimations[i].get();
        if (animation == nullptr || animation->mStopped || animation->mDrawnByLight)
            continue;
        if (animation->mOwner != nullptr && !animation->mOwner->mVisible)
            continue;
        if (!groups->IsGroupVisible(animation->GetGroup()))
            continue;
        world->AddToDrawList(animation, drawMap);
        manager->mGatheredCount.fetch_add(1, std::memory_order_relaxed);
    }
}

void AnimationManager::ReportGatherCount() const
{
    PerfDash::AddToCounter(0, PerfCountId::AnimVfxDrawn,
                           static_cast<int32_t>(mGatheredCount.load(std::memory_order_relaxed)));
}

Animation* AnimationManager::GetAnimation(uint32_t poolType, uint32_t poolIndex) const
{
    if (poolType != kListPoolType || poolIndex >= mAnimations.size())
        return nullptr;
    return mAnimations[poolIndex].get();
}

void AnimationManager::DestroyAnimation(Animation* animation)
{
    while (animation != nullptr)
    {
        const auto slot = std::find_if(mAnimations.begin(), mAnimations.end(),
                                       [animation](const std::unique_ptr<Animation>& held) { return held.get() == animation; });
        if (slot == mAnimations.end())
            return;
        Animation* next = animation->mChild;
        DestroyEntityOf(*animation);
        slot->reset();
        animation = next;
    }
}

Animation* ResolveAnimHandle(AnimHandle handle)
{
    const AnimationManager* manager = AnimationManager::sManagers[handle.GetManager()];
    return manager != nullptr ? manager->GetAnimation(handle.GetType(), handle.GetIndex()) : nullptr;
}

}  // namespace vel
