#include "Code/World/World.h"

#include "Code/App.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Things/Thing.h"
#include "Code/World/GameEvents.h"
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
    ClearGameEvents();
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
    ClearGameEvents();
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

void World::AddDelayedEvent(float delay, std::function<void()> callback)
{
    mPendingGameEvents.push_back(std::make_unique<DelayedGameEvent>(delay, std::move(callback)));
}

void World::AddPersistentEvent(std::function<void()> update, float duration)
{
    mPendingGameEvents.push_back(std::make_unique<PersistentGameEvent>(std::move(update), duration));
}

void World::AddPersistentEventUntil(std::function<void()> update, std::function<bool()> until)
{
    mPendingGameEvents.push_back(std::make_unique<PersistentGameEvent>(std::move(update), std::move(until)));
}

void World::AddScriptUpdateEvent(std::function<bool(CachedScriptActionArgs&, float)> update,
                                 const ScriptActionArgs& args, float timeout, const std::string& name)
{
    mPendingGameEvents.push_back(std::make_unique<ScriptUpdateGameEvent>(std::move(update), args, timeout, name));
}

void World::AddUpdateEvent(std::function<bool(float)> update, float duration)
{
    mPendingGameEvents.push_back(std::make_unique<UpdateGameEvent>(std::move(update), duration));
}

void World::UpdateGameEvents(float dt)
{
    // Events added by the callbacks below go to a fresh pending list and wait for the next step.
    std::vector<std::unique_ptr<GameEvent>> arrived;
    arrived.swap(mPendingGameEvents);
    for (std::unique_ptr<GameEvent>& event : arrived)
    {
        mGameEvents.push_back(std::move(event));
    }
    size_t kept = 0;
    for (size_t i = 0; i < mGameEvents.size(); ++i)
    {
        if (mGameEvents[i]->Update(dt))
        {
            mGameEvents[i].reset();
            continue;
        }
        if (kept != i)
        {
            mGameEvents[kept] = std::move(mGameEvents[i]);
        }
        ++kept;
    }
    mGameEvents.resize(kept);
    VEL_CHECK(mGameEvents.size() < kMaxGameEvents, "mGameEvents.size() < kMaxGameEvents", nullptr,
              "Exceeded max game events %zu > %zu", mGameEvents.size(), kMaxGameEvents);
}

void World::ClearGameEvents()
{
    for (std::vector<std::unique_ptr<GameEvent>>* list : {&mPendingGameEvents, &mGameEvents})
    {
        // Taken out first so that an OnKill that queues an event does not grow the list being walked.
        std::vector<std::unique_ptr<GameEvent>> events;
        events.swap(*list);
        for (std::unique_ptr<GameEvent>& event : events)
        {
            event->OnKill();
        }
    }
}

}  // namespace vel
