#pragma once
// World: the singleton that holds the running map. World::Instance is null while no world exists.
//
// Least form: the world is not built yet. A World object carries its clocks, its running, pause and
// single-step switches, its entity manager, the map from thing ids to active things, the group
// sets and the set of things whose components changed; its lifetime sets the singleton:
// constructing one makes it the instance, destroying it clears it. The application creates it with
// Init and ends it with Exit. The world never owns a thing: RemoveRenderComponent takes a thing out
// of every set before it is destroyed.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class CachedScriptActionArgs;
class EntityManager;
class GameEvent;
class IRenderComponent;
class ScriptActionArgs;
class Thing;

class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Instance();
    // The running world's map name; empty without a world or a map.
    static std::string GetCurrentMapName();
    // Creates the world (a second call keeps the first).
    static void Init();
    // Creates the world's member managers and systems over `entityManager`; they come with the
    // world, so for now it only keeps the entity manager.
    void Init(EntityManager& entityManager);
    // Empties the application's gameplay pools and destroys the world.
    static void Exit();

    // Stops the world and empties what it holds (maps, systems, game events, groups, the camera)
    // for a fresh game. The world's contents come with it: so far only the running flag drops
    // and the call is reported through sCallRecorder as "Clear <0 or 1>".
    void Clear(bool full);
    // Asks for one step while the world is paused and restarts the debug frame-step count;
    // nothing while it runs.
    void StepFrame();

    // The active thing with the id; null when none.
    Thing* GetThing(int32_t id) const;
    // Registers an active thing under its id (an id already taken is reported and keeps its
    // thing) and files it into the set of each of its groups (its map thing's groups for a placed
    // thing). A null thing does nothing.
    void ActivateThing(Thing* thing);
    // Takes a thing out of the id map, its group sets and the changed set; other kinds of render
    // component are not filed here.
    void RemoveRenderComponent(IRenderComponent* component);
    // Removes the group from the active thing's groups and the thing from the group's set; false
    // when no active thing has the id or the group has no set.
    bool RemoveFromGroup(int32_t id, HashGuid group);
    // Erases the thing from the group's set; false when the group has no set.
    bool RemoveFromGroupSet(Thing* thing, HashGuid group);
    // The thing's component list changed: the next step refreshes it against the thing systems.
    void MarkComponentsChanged(Thing* thing);
    bool IsDirty(Thing* thing) const;
    // The things of a group; an unknown group has none.
    const std::unordered_set<Thing*>& GetGroupThings(HashGuid group) const;

    // Live game events past this count after an update are reported; none is dropped.
    static constexpr size_t kMaxGameEvents = 500;

    // Each adder builds its event and queues it as pending: it first runs in the next
    // UpdateGameEvents, never in the step that added it.
    void AddDelayedEvent(float delay, std::function<void()> callback);
    void AddPersistentEvent(std::function<void()> update, float duration);
    void AddPersistentEventUntil(std::function<void()> update, std::function<bool()> until);
    void AddScriptUpdateEvent(std::function<bool(CachedScriptActionArgs&, float)> update, const ScriptActionArgs& args,
                              float timeout, const std::string& name);
    void AddUpdateEvent(std::function<bool(float)> update, float duration);
    // Moves the pending events behind the live ones, updates each live event in order with the
    // scaled step and destroys the finished ones, keeping the others' order.
    void UpdateGameEvents(float dt);
    // Discards every event, pending ones first, telling each through OnKill.
    void ClearGameEvents();
    size_t GetGameEventCount() const { return mGameEvents.size(); }
    size_t GetPendingGameEventCount() const { return mPendingGameEvents.size(); }

    int32_t mFrameCount = 0;   // 0 while no map runs; +1 per world step
    float mWorldTime = 0.0f;   // seconds: the sum of the scaled steps
    bool mIsRunning = false;
    // How fast the world runs: 1 at rest, always above 0. Entities scale it by their
    // TimeModifierFraction.
    float mSpeedModifier = 1.0f;
    bool mIsPaused = false;
    bool mStepOneFrame = false;  // lets one step run while paused
    EntityManager* mEntityManager = nullptr;
    // The current map's name; empty while no map is loaded.
    std::string mMapName;

    static LeastFormCallRecorder sCallRecorder;

    std::unordered_map<int32_t, Thing*> mThings;
    std::unordered_map<HashGuid, std::unordered_set<Thing*>, HashGuidHash> mGroupThings;
    std::unordered_set<Thing*> mDirtyThings;
    std::vector<std::unique_ptr<GameEvent>> mPendingGameEvents;
    std::vector<std::unique_ptr<GameEvent>> mGameEvents;
};

}  // namespace vel
