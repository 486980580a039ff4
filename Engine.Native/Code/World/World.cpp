#include "Code/World/World.h"

#include "Code/App.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Memory.h"

namespace vel
{
namespace
{

World* sInstance = nullptr;

}  // namespace

World::World()
{
    sInstance = this;
}

World::~World()
{
    if (sInstance == this)
        sInstance = nullptr;
}

World* World::Instance()
{
    return sInstance;
}

std::string World::GetCurrentMapName()
{
    return sInstance ? sInstance->mMapName : std::string();
}

void World::Init()
{
    if (sInstance == nullptr)
        VEL_NEW(World);
}

void World::Init(EntityManager& entityManager)
{
    mEntityManager = &entityManager;
}

void World::Exit()
{
    World* world = sInstance;
    if (world == nullptr)
        return;
    // The gameplay pools hold the world's combat objects.
    if (App::Exists())
        App::Instance()->ClearGameplayPools();
    VEL_DELETE(world);
}

LeastFormCallRecorder World::sCallRecorder;

void World::Clear(bool full)
{
    mIsRunning = false;
    ReportLeastFormCall(sCallRecorder, "The world", full ? "Clear 1" : "Clear 0");
}

void World::StepFrame()
{
    if (!mIsPaused)
        return;
    mStepOneFrame = true;
    Debug::sStepFrameHoldCount = 0;
}

Thing* World::GetThing(int32_t id) const
{
    const auto found = mThings.find(id);
    return found != mThings.end() ? found->second : nullptr;
}

void World::ActivateThing(Thing* thing)
{
    if (thing == nullptr)
        return;
    if (!mThings.emplace(thing->mId, thing).second)
        VEL_ASSERT_FAIL_MSG("Thing trying to be activated but already exists (%s)", thing->GetDebugName());
    const MapThing* mapThing = thing->GetMapThing();
    const std::vector<HashGuid>& groups = mapThing != nullptr ? mapThing->mDef.mGroupNames : thing->mGroupNames;
    VEL_CHECK(mapThing != nullptr || !groups.empty(), "groupNames.size() > 0", nullptr, "thing has no group!");
    for (HashGuid group : groups)
        mGroupThings[group].insert(thing);
}

void World::RemoveRenderComponent(IRenderComponent* component)
{
    Thing* thing = cast<Thing>(component);
    if (thing == nullptr)
        return;
    const MapThing* mapThing = thing->GetMapThing();
    const int32_t id = mapThing != nullptr ? mapThing->mDef.mId : thing->mId;
    const auto found = mThings.find(id);
    if (found != mThings.end() && found->second == thing)
        mThings.erase(found);
    for (HashGuid group : mapThing != nullptr ? mapThing->mDef.mGroupNames : thing->mGroupNames)
        RemoveFromGroupSet(thing, group);
    mDirtyThings.erase(thing);
}

bool World::RemoveFromGroup(int32_t id, HashGuid group)
{
    Thing* thing = GetThing(id);
    if (thing == nullptr)
        return false;
    thing->RemoveFromGroup(group);
    return RemoveFromGroupSet(thing, group);
}

bool World::RemoveFromGroupSet(Thing* thing, HashGuid group)
{
    const auto found = mGroupThings.find(group);
    if (found == mGroupThings.end())
        return false;
    found->second.erase(thing);
    return true;
}

void World::MarkComponentsChanged(Thing* thing)
{
    mDirtyThings.insert(thing);
}

bool World::IsDirty(Thing* thing) const
{
    return mDirtyThings.contains(thing);
}

const std::unordered_set<Thing*>& World::GetGroupThings(HashGuid group) const
{
    static const std::unordered_set<Thing*> sNoThings;
    const auto found = mGroupThings.find(group);
    return found != mGroupThings.end() ? found->second : sNoThings;
}

}  // namespace vel
