// Creation of animations from their records: the common step every creation path ends in, and the
// paths by name that check the name and record first.
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

namespace vel
{

namespace
{

// The first entry of kGraphicsQualityPresetNames counts as the lowest preset, so the order of that
// list decides when CreateFromData leaves out records with mIgnoreIfMinConfigPreset.
bool IsLowestQualityPreset()
{
    return ConfigOptions::GraphicsQualityPreset == kGraphicsQualityPresetNames[0];
}

// A location a RequiresUnblocked animation may not appear at: inside a unit-stopping obstacle or
// a unit that blocks spawns.
bool IsCreationBlocked(Vector2 location)
{
    return GridManager::IsLocationBlocked(location, false, true, true, true, false, true);
}

// The draw group a new animation takes: the record's, else its spawner's; the world's group
// manager makes a missing one.
HashGuid CreationGroupOf(const AnimationData& data, const Animation* spawner)
{
    const HashGuid group = !data.mDef.mGroupName.empty() ? data.mDef.mGroupName
                           : spawner != nullptr          ? spawner->GetGroup()
                                                         : HashGuid();
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    // An empty group goes back as it is, so the group manager is never asked to make a group
    // without a name.
    if (group.empty() || groups == nullptr)
        return group;
    const MapThingGroup* made = groups->GetOrCreateGroup(group);
    // The name comes from the group the manager handed back; the requested name is the fallback
    // when it hands back none.
    return made != nullptr ? made->GetName() : group;
}

// A model record is pooled under ModelAnimation::kPoolType whatever its mType says; for other
// records mType is the pool key.
uint32_t CreationPoolTypeOf(const AnimationData& data)
{
    return ModelAnimation::IsModelData(&data) ? ModelAnimation::kPoolType : static_cast<uint32_t>(data.mDef.mType);
}

}  // namespace

// Every refusal comes before TakeFromPool, so a refused creation takes nothing out of the pool.
// The result is initialised but not registered: the Create paths pass it to Register, while the
// New paths hand it to their caller as it is.
Animation* AnimationManager::CreateFromData(AnimationData* data, Vector2 location, Thing* owner, bool muted,
                                            Animation* spawner)
{
    VEL_CHECK(data != nullptr, "data", nullptr, "data == null");
    // The swap comes first, so the blocked and preset tests below read the flags of the
    // replacement record.
    data = ResolveSwappedData(data);
    if (data == nullptr)
        return nullptr;
    if (data->mDef.mRequiresUnblocked && IsCreationBlocked(location))
        return nullptr;
    if (data->mDef.mIgnoreIfMinConfigPreset && IsLowestQualityPreset())
        return nullptr;
    // The random pick comes after those tests, so the picked record's own blocked and preset flags
    // are not read here. Pool type, group and Init all use the pick, which keeps the pooled object
    // and its record matched.
    data = ResolveRandomData(data, location, owner);
    if (data == nullptr)
        return nullptr;
    Animation* animation = TakeFromPool(CreationPoolTypeOf(*data));
    if (animation != nullptr)
        animation->Init(data, CreationGroupOf(*data, spawner), location, owner, muted, spawner);
    return animation;
}

// Stricter than the quiet paths: a missing record is reported, and a record with mDieWithOwner is
// refused when there is no owner.
Animation* AnimationManager::NewAnimation(HashGuid name, Vector2 location, Thing* owner, bool muted, Animation* spawner)
{
    if (IsNullAnimationName(name))
        return nullptr;
    AnimationData* data = GameDataManager::GetAnimationData(name);
    VEL_CHECK(data != nullptr, "data", nullptr, "Unable to find animation data: %s", name.c_str());
    // An animation that dies with its owner has nothing to live for without one.
    if (data == nullptr || (owner == nullptr && data->mDef.mDieWithOwner))
        return nullptr;
    return CreateFromData(data, location, owner, muted, spawner);
}

// Takes the record straight to CreateFromData, so the mDieWithOwner refusal of NewAnimation does
// not apply on this path.
Animation* AnimationManager::CreateAnimation(HashGuid name, Thing* owner, Vector2 location, Animation* spawner)
{
    if (!ConfigOptions::EnableVfx || IsNullAnimationName(name))
        return nullptr;
    AnimationData* data = GameDataManager::GetAnimationData(name);
    if (data == nullptr)
    {
        VEL_REPORT("false", nullptr, "Unable to find animation data: %s", name.c_str());
        return nullptr;
    }
    Animation* animation = CreateFromData(data, location, owner, false, spawner);
    // A failed creation reaches Register as null, so Register has to accept null; its result alone
    // decides what the caller gets.
    return Register(animation) ? animation : nullptr;
}

Animation* AnimationManager::CreateAnimationAtLocation(HashGuid name, Vector2 location)
{
    if (!ConfigOptions::EnableVfx)
        return nullptr;
    Animation* animation = NewAnimation(name, location, nullptr, false, nullptr);
    return Register(animation) ? animation : nullptr;
}

Animation* AnimationManager::CreateAnimationOnThing(HashGuid name, Thing* thing)
{
    if (!ConfigOptions::EnableVfx)
        return nullptr;
    Animation* animation = NewAnimationOnThing(name, thing, false);
    return Register(animation) ? animation : nullptr;
}

// A missing record gives null without a report, for names that may have no animation. The
// mDieWithOwner rule is not applied either.
Animation* AnimationManager::NewAnimationQuiet(HashGuid name, Vector2 location, Thing* owner, bool muted)
{
    AnimationData* data = IsNullAnimationName(name) ? nullptr : GameDataManager::GetAnimationData(name);
    return data != nullptr ? CreateFromData(data, location, owner, muted, nullptr) : nullptr;
}

// The location passed on is a default one; a record that keeps its owner's location is placed by
// Animation::GetLocation from the thing instead.
Animation* AnimationManager::NewAnimationOnThing(HashGuid name, Thing* thing, bool muted)
{
    AnimationData* data = IsNullAnimationName(name) ? nullptr : GameDataManager::GetAnimationData(name);
    return data != nullptr ? CreateFromData(data, Vector2(), thing, muted, nullptr) : nullptr;
}

Animation* AnimationManager::NewLaunchAnimation(HashGuid name, Vector2 location)
{
    if (IsNullAnimationName(name))
        return nullptr;
    AnimationData* data = GameDataManager::GetLaunchAnimationData(name);
    VEL_CHECK(data != nullptr, "data", nullptr, "Unable to find animation data: %s", name.c_str());
    // The animation is made by the Launch layer's manager, not by the one this is called on, so it
    // comes from that manager's TakeFromPool. Without a Launch manager the result is null.
    AnimationManager* launch = sManagers[static_cast<uint32_t>(AnimationLayer::Launch)];
    if (data == nullptr || launch == nullptr)
        return nullptr;
    return launch->CreateFromData(data, location, nullptr, false, nullptr);
}

// Shared first step of both dataless paths. It returns an object that is not yet initialised, so
// the caller must run InitAtLocation or InitOnThing on it before use.
DatalessAnimation* AnimationManager::TakeDataless(HashGuid texturePath)
{
    if (texturePath.empty())
        return nullptr;
    Animation* animation = TakeFromPool(DatalessAnimation::kPoolType);
    if (animation == nullptr)
        return nullptr;
    VEL_CHECK(animation->GetType() == DatalessAnimation::kType, "anim", nullptr);
    // The cast below holds only for this exact type, so an object of another type is given up
    // through DestroyAnimation and the caller gets null.
    if (animation->GetType() != DatalessAnimation::kType)
    {
        DestroyAnimation(animation);
        return nullptr;
    }
    return static_cast<DatalessAnimation*>(animation);
}

Animation* AnimationManager::NewDatalessAnimation(HashGuid texturePath, Vector2 location, Vector2 drawOffset)
{
    DatalessAnimation* animation = TakeDataless(texturePath);
    if (animation != nullptr)
        animation->InitAtLocation(texturePath, location, drawOffset);
    return animation;
}

Animation* AnimationManager::NewDatalessAnimationOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset)
{
    DatalessAnimation* animation = TakeDataless(texturePath);
    if (animation != nullptr)
        animation->InitOnThing(texturePath, thing, drawOffset);
    return animation;
}

}  // namespace vel
