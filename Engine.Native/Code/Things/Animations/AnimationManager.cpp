#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vel
{

AnimationManager* AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Count)] = {};
LeastFormCallRecorder AnimationManager::sCallRecorder;
uint32_t AnimationManager::sActiveBoneCount = 0;

namespace
{

constexpr const char* kLayerNames[] = {"World", "GUI", "Launch", "Debug"};
// The entity manager of each layer's animations: World and Debug share the world's.
constexpr ManagerId kLayerEntityManagers[] = {ManagerId::World, ManagerId::Gui, ManagerId::Launch, ManagerId::World};
// The one list stands for every pool; its handles carry this type code.
constexpr uint32_t kListPoolType = 0;

std::string FormatFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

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

Animation* AnimationManager::CreateAnimationAtLocation(HashGuid name, Vector2 location)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimationAtLocation " + name.c_str() + " " +
                            FormatFloat(location.x) + " " + FormatFloat(location.y));
    return Register(name, location, nullptr);
}

Animation* AnimationManager::CreateAnimation(HashGuid name, Thing* owner, Vector2 location, Animation* parent)
{
    static_cast<void>(parent);
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimation " + name.c_str() + " " +
                            std::to_string(owner != nullptr ? owner->mId : -1) + " " + FormatFloat(location.x) + " " +
                            FormatFloat(location.y));
    return Register(name, location, owner);
}

Animation* AnimationManager::CreateAnimationOnThing(HashGuid name, Thing* owner)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimationOnThing " + name.c_str());
    return Register(name, owner != nullptr ? owner->GetLocation() : Vector2(), owner);
}

Animation* AnimationManager::Register(HashGuid name, Vector2 location, Thing* owner)
{
    auto animation = std::make_unique<Animation>(name, location);
    animation->mOwner = owner;
    animation->mData = GameDataManager::GetAnimationData(name);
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

void AnimationManager::Update(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", std::string(GetLayerName()) + " Update");
}

void AnimationManager::RemoveAll()
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", std::string(GetLayerName()) + " RemoveAll");
}

void AnimationManager::Reset()
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", std::string(GetLayerName()) + " Reset");
}

void AnimationManager::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " HotLoad " + (path != nullptr ? path : ""));
}

}  // namespace vel
