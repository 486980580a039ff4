// Creation of animations from their records: the common step every creation path ends in, and the
// paths by name that check the name and record first.
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <cstring>

namespace vel
{

namespace
{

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
    if (group.empty() || groups == nullptr)
        return group;
    const MapThingGroup* made = groups->GetOrCreateGroup(group);
    return made != nullptr ? made->GetName() : group;
}

uint32_t CreationPoolTypeOf(const AnimationData& data)
{
    return ModelAnimation::IsModelData(&data) ? ModelAnimation::kPoolType : static_cast<uint32_t>(data.mDef.mType);
}

}  // namespace

Animation* AnimationManager::CreateFromData(AnimationData* data, Vector2 location, Thing* owner, bool muted,
                                            Animation* spawner)
{
    VEL_CHECK(data != nullptr, "data", nullptr, "data == null");
    data = ResolveSwappedData(data);
    if (data == nullptr)
        return nullptr;
    if (data->mDef.mRequiresUnblocked && IsCreationBlocked(location))
        return nullptr;
    if (data->mDef.mIgnoreIfMinConfigPreset && IsLowestQualityPreset())
        return nullptr;
    data = ResolveRandomData(data, location, owner);
    if (data == nullptr)
        return nullptr;
    Animation* animation = TakeFromPool(CreationPoolTypeOf(*data), data->mName, location, owner, data);
    if (animation == nullptr)
        return nullptr;
    animation->mGroup = CreationGroupOf(*data, spawner);
    animation->mMuted = muted;
    animation->SetUpFromData(data, spawner, true);
    return animation;
}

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
    return Register(animation) ? animation : nullptr;
}

}  // namespace vel
