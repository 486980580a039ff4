#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/AnimationPool.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Animations/SlideAnimation.h"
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

template <class T>
IAnimationPool* NewAnimationPool(AnimationLayer layer)
{
    using Pool = AnimationPool<T>;
    return VEL_NEW(Pool, T::kPoolType, static_cast<uint8_t>(layer));
}

void DestroyEntityOf(const Animation& animation)
{
    if (EntityManager* entities = EntityManager::ForEntity(animation.mEntity))
        entities->DestroyEntity(animation.mEntity);
}

// The handle on a live entity that has one. Slot 0 of the World manager's book pool has the zero
// handle, so the handle alone cannot tell that the entity has none.
bool ReadHandleOfEntity(Entity entity, AnimHandle& handle)
{
    EntityManager* entities =
        entity.IsNull() || !EntityManager::IsAlive(entity) ? nullptr : EntityManager::ForEntity(entity);
    const void* address =
        entities != nullptr ? entities->GetComponent(entity, ComponentManager::AnimHandle, nullptr) : nullptr;
    if (address == nullptr)
        return false;
    handle = LoadComponentValue<AnimHandle>(address);
    return true;
}

// The pool type a record's animation takes: models by their record, others by AnimationType. A
// name without record plays as a bare book until creation by name refuses it.
uint32_t PoolTypeOfData(const AnimationData* data)
{
    if (data == nullptr)
        return BookAnimation::kPoolType;
    if (ModelAnimation::IsModelData(data))
        return ModelAnimation::kPoolType;
    return static_cast<uint32_t>(data->mDef.mType);
}

}  // namespace

AnimationManager::AnimationManager(AnimationLayer layer) : mLayer(layer)
{
    mOwnedPools[0] = NewAnimationPool<BookAnimation>(layer);
    mOwnedPools[1] = NewAnimationPool<ModelAnimation>(layer);
    mOwnedPools[2] = NewAnimationPool<SlideAnimation>(layer);
    mOwnedPools[3] = NewAnimationPool<ConstantAnimation>(layer);
    mOwnedPools[4] = NewAnimationPool<DatalessAnimation>(layer);
    mPoolsByType[static_cast<uint32_t>(AnimationType::Book)] = mOwnedPools[0];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Model)] = mOwnedPools[1];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Slide)] = mOwnedPools[2];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Constant)] = mOwnedPools[3];
    mPoolsByType[static_cast<uint32_t>(AnimationType::ConstantNoUpdate)] = mOwnedPools[3];
    mPoolsByType[static_cast<uint32_t>(AnimationType::Dataless)] = mOwnedPools[4];
}

AnimationManager::~AnimationManager()
{
    for (const Animation* animation : mAnimations)
        DestroyEntityOf(*animation);
    for (IAnimationPool*& pool : mOwnedPools)
    {
        pool->Clear();
        VEL_DELETE(pool);
        pool = nullptr;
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
    return TakeFromPool(PoolTypeOfData(data), name, location, owner, data);
}

Animation* AnimationManager::TakeFromPool(uint32_t poolType, HashGuid name, Vector2 location, Thing* owner,
                                          AnimationData* data)
{
    IAnimationPool* pool = GetPool(poolType);
    VEL_CHECK(pool != nullptr, "pool", nullptr, "pool == null");
    if (pool == nullptr)
        return nullptr;
    EntityManager& entities = EntityManager::GetManager(kLayerEntityManagers[static_cast<uint32_t>(mLayer)]);
    const Entity entity = entities.CreateEntity();
    if (entity.IsNull())
        return nullptr;
    Animation* animation = pool->Allocate(entity);
    if (animation == nullptr)
    {
        entities.DestroyEntity(entity);
        return nullptr;
    }
    animation->Defaults();
    animation->mName = name;
    animation->mLocation = location;
    animation->mOwner = owner;
    animation->mTimeModifierThing = owner;
    animation->mData = data;

    AnimHandle handle{};
    ReadHandleOfEntity(entity, handle);
    std::vector<uint32_t>& positions = mListPositions[handle.GetType()];
    if (positions.size() <= handle.GetIndex())
        positions.resize(handle.GetIndex() + 1u);
    positions[handle.GetIndex()] = static_cast<uint32_t>(mAnimations.size());
    mAnimations.push_back(animation);
    mListHandles.push_back(handle);
    return animation;
}

uint32_t AnimationManager::GetAnimationCount() const
{
    return static_cast<uint32_t>(mAnimations.size());
}

Animation* AnimationManager::CreateFromTextureForThing(HashGuid name, TextureHandle texture, Thing* owner)
{
    Animation* animation = CreateAnimationAtLocation(name, owner != nullptr ? owner->GetLocation() : Vector2());
    if (animation == nullptr)
        return nullptr;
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
        Animation* animation = manager->mAnimations[i];
        if (animation->mStopped || animation->mDrawnByLight)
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

IAnimationPool* AnimationManager::GetPool(uint32_t poolType) const
{
    return poolType < kPoolTypeCount ? mPoolsByType[poolType] : nullptr;
}

Animation* AnimationManager::GetAnimation(uint32_t poolType, uint32_t poolIndex) const
{
    IAnimationPool* pool = GetPool(poolType);
    if (pool == nullptr || poolIndex >= pool->GetSlotCount())
        return nullptr;
    return pool->Get(poolIndex);
}

bool AnimationManager::Holds(const Animation* animation, AnimHandle handle) const
{
    return handle.GetManager() == static_cast<uint32_t>(mLayer) &&
           GetAnimation(handle.GetType(), handle.GetIndex()) == animation && !animation->IsDisposed();
}

void AnimationManager::RemoveFromList(AnimHandle handle)
{
    const uint32_t position = mListPositions[handle.GetType()][handle.GetIndex()];
    const AnimHandle last = mListHandles.back();
    mAnimations[position] = mAnimations.back();
    mListHandles[position] = last;
    mListPositions[last.GetType()][last.GetIndex()] = position;
    mAnimations.pop_back();
    mListHandles.pop_back();
}

void AnimationManager::DestroyAnimation(Animation* animation)
{
    while (animation != nullptr)
    {
        const Entity entity = animation->mEntity;
        AnimHandle handle{};
        if (!ReadHandleOfEntity(entity, handle) || !Holds(animation, handle))
            return;
        Animation* next = animation->mChild;
        RemoveFromList(handle);
        mPoolsByType[handle.GetType()]->Free(entity);
        if (EntityManager* entities = EntityManager::ForEntity(entity))
            entities->DestroyEntity(entity);
        animation = next;
    }
}

Animation* ResolveAnimHandle(AnimHandle handle)
{
    const AnimationManager* manager = AnimationManager::sManagers[handle.GetManager()];
    return manager != nullptr ? manager->GetAnimation(handle.GetType(), handle.GetIndex()) : nullptr;
}

}  // namespace vel
