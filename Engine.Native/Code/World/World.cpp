/*
 * Runs the game world: it owns the managers and systems, registers activated things by id and by
 * group, and moves everything on by one step per update. The static Init creates the instance, the
 * member Init fills it, Clear empties it for reuse and Exit tears it down. Things are entered in
 * the registry on activation and leave it, the dirty set and the systems when their render
 * component is removed. Changed things and new game events are queued and taken up at fixed points
 * of the step, so code running inside the step may add more.
 */
#include "Code/World/World.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Systems/BodySystem.h"
#include "Code/Things/Systems/FlashSystem.h"
#include "Code/Things/Systems/LifeSystem.h"
#include "Code/Things/Systems/MagnetismSystem.h"
#include "Code/Things/Systems/PhysicsSystem.h"
#include "Code/Things/Systems/PlayerNearbySystem.h"
#include "Code/Things/Systems/ShakeSystem.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/Systems/SpeechSystem.h"
#include "Code/Things/Systems/StretchAnimToIdSystem.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Systems/TranslateSystem.h"
#include "Code/Things/Systems/VacuumSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/Things/Units/UnitStatus.h"
#include "Code/World/Camera.h"
#include "Code/World/GameEvents.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/UseableManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Mutex.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace vel
{
namespace
{

World* sInstance = nullptr;
// Guards the group, text and model draw maps: draw-gather jobs insert from any thread.
Mutex sDrawListLock;
// Returned by reference for a group without things, so that const lookups need not create an
// entry.
const World::ThingSet sNoThings;

// The step of a speed modifier that eases at once.
constexpr float kInstantRate = 999.0f;

// The layer's enum value is the index into sManagers. The entry can be null, so callers test the
// result.
AnimationManager* AnimationManagerOf(AnimationLayer layer)
{
    return AnimationManager::sManagers[static_cast<uint32_t>(layer)];
}

// Takes the pointer by reference in order to null it: Exit deletes the owned objects and the
// destructor goes through them again, and that second pass must not see the old addresses.
template <typename T>
void DeleteOwned(T*& object)
{
    VEL_DELETE(object);
    object = nullptr;
}

// Swapping with a temporary gives the memory back at the end of the statement; clear() on a vector
// would keep its capacity.
template <typename T>
void ReleaseStorage(T& container)
{
    T().swap(container);
}

}  // namespace

World::World()
{
    // The lock is process-wide while the world is an object, so one that is already initialised is
    // kept as it is.
    if (!sDrawListLock.IsInitialised())
        sDrawListLock.Init(Mutex::kDefaultSpinCount, "World draw lists");
    sInstance = this;
}

// Events get their OnKill first, while sInstance and any managers still present can be reached
// from the callbacks. A world that is not the registered instance leaves sInstance and the shared
// lock alone.
World::~World()
{
    ClearGameEvents();
    DeleteOwnedObjects();
    if (sInstance == this)
    {
        sInstance = nullptr;
        sDrawListLock.Destroy();
    }
}

World* World::Instance()
{
    return sInstance;
}

float World::CurrentTime()
{
    // This is scaled time: it slows down with the speed modifier and stands still while the world
    // is stopped or paused. Without a world it is 0.
    return sInstance != nullptr ? sInstance->mWorldTime : 0.0f;
}

Thing* World::FindThing(int32_t id)
{
    return sInstance != nullptr ? sInstance->GetThing(id) : nullptr;
}

LightSystem* World::GetLightSystem()
{
    return App::Exists() ? &App::Instance()->mLightSystem : nullptr;
}

std::string World::GetCurrentMapName()
{
    return sInstance ? sInstance->mMap.GetName() : std::string();
}

void World::Init()
{
    // The constructor stores the new object in sInstance, so the result of VEL_NEW is not kept
    // here. A second call does nothing.
    if (sInstance == nullptr)
        VEL_NEW(World);
}

// Creates what the managers and systems need once per world. The second call is turned away before
// anything is assigned, because overwriting the owned pointers would leak the objects behind them.
void World::Init(EntityManager& entityManager)
{
    VEL_CHECK(!mIsInitialized, "!mIsInitialized", nullptr, "World initialised twice");
    if (mIsInitialized)
        return;
    mEntityManager = &entityManager;
    mSortScoreSystem = VEL_NEW(SortScoreSystem);
    mOutlineList = VEL_NEW(OutlineList);
    mGroupManager = VEL_NEW(GroupManager);
    mUnitManager = VEL_NEW(UnitManager, entityManager);
    // Comes from its own accessor and is not created here, yet DeleteOwnedObjects deletes it along
    // with the others.
    mObstacleManager = ObstacleManager::Instance();
    mObstacleManager->Init(entityManager);
    mProjectileManager = VEL_NEW(ProjectileManager, entityManager);
    // Non-owning list. Update and Clear walk it in this order: units, projectiles, obstacles.
    mThingManagers = {mUnitManager, mProjectileManager, mObstacleManager};
    mSpeedModifier = 1.0f;
    mSpeedModifierTarget = 1.0f;
    mSpeedModifierRate = 1.0f;
    // Replacing an entry deletes the system it held.
    mThingSystems[ThingSystemType::Flash] = std::make_unique<FlashSystem>();
    mThingSystems[ThingSystemType::Magnetism] = std::make_unique<MagnetismSystem>();
    mThingSystems[ThingSystemType::Shake] = std::make_unique<ShakeSystem>();
    mThingSystems[ThingSystemType::Translate] = std::make_unique<TranslateSystem>();
    mThingSystems[ThingSystemType::PlayerNearby] = std::make_unique<PlayerNearbySystem>();
    mThingSystems[ThingSystemType::Vacuum] = std::make_unique<VacuumSystem>();
    mThingSystems[ThingSystemType::Physics] = std::make_unique<PhysicsSystem>();
    mThingSystems[ThingSystemType::Body] = std::make_unique<BodySystem>();
    mThingSystems[ThingSystemType::Life] = std::make_unique<LifeSystem>();
    mThingSystems[ThingSystemType::Text] = std::make_unique<TextSystem>();
    mThingSystems[ThingSystemType::Speech] = std::make_unique<SpeechSystem>();
    // Set last, because Clear takes it as proof that the sort score system and the outline list
    // exist.
    mIsInitialized = true;
}

void World::DeleteOwnedObjects()
{
    DeleteOwned(mProjectileManager);
    DeleteOwned(mObstacleManager);
    DeleteOwned(mUnitManager);
    DeleteOwned(mGroupManager);
    DeleteOwned(mOutlineList);
    DeleteOwned(mSortScoreSystem);
    // The list holds raw copies of three pointers deleted above, so it is emptied here to keep
    // later walks off freed managers.
    ReleaseStorage(mThingManagers);
}

// The order matters: loading must be finished before anything is emptied, Clear needs the managers
// and systems alive, and the map's things are deleted after the registries have let go of them.
// The world object goes near the end, since the steps before it still use its members.
void World::Exit()
{
    World* world = sInstance;
    if (world == nullptr)
        return;
    // A loading task may still be filling the world.
    LoadTaskScheduler.WaitIdle();
    // Must run before DeleteOwnedObjects, because it clears the sort score system and the outline
    // list through their pointers. World time is left as it is.
    world->Clear(false);
    LiveEditor::Shutdown();
    // The gameplay pools hold the world's combat objects.
    if (App::Exists())
        App::Instance()->ClearGameplayPools();
    UnitStatus::FreeCanceledNames();
    world->DeleteOwnedObjects();
    ReleaseStorage(ThingEntityMap::sAutoLockables);
    ReleaseStorage(ThingEntityMap::sTargetables);
    // Deletes the map things. Clear has already emptied mThings, mInactiveMapThings and the group
    // sets, so none of them is left pointing at freed objects.
    world->mMap.CleanUp();
    GridManager::Shutdown();
    // The entries stay, empty, until the world itself goes.
    for (ThingSystemType key :
         {ThingSystemType::Flash, ThingSystemType::Magnetism, ThingSystemType::Shake, ThingSystemType::Translate,
          ThingSystemType::PlayerNearby, ThingSystemType::Vacuum, ThingSystemType::Physics, ThingSystemType::Body,
          ThingSystemType::Life, ThingSystemType::Text, ThingSystemType::Speech})
    {
        // Resetting the pointer frees the system but keeps the key, so GetSystem answers null
        // afterwards and its callers skip it.
        const auto found = world->mThingSystems.find(key);
        if (found != world->mThingSystems.end())
            found.value().reset();
    }
    ReleaseStorage(world->mPendingGameEvents);
    ReleaseStorage(world->mGroupThings);
    ReleaseStorage(world->mDirtyThings);
    ReleaseStorage(world->mAttachStack);
    ReleaseStorage(world->mShadowLights);
    ReleaseStorage(world->mOccluderDrawables);
    ReleaseStorage(world->mModelSheetEntries);
    ReleaseStorage(world->mNextMapName);
    ReleaseStorage(world->mActivationScratch);
    ReleaseStorage(world->mGroupScratch);
    ReleaseStorage(world->mMissingDataMapThings);
    ReleaseStorage(world->mDrawList);
    world->mAnimationDrawLists.clear();
    world->mLightDrawLists.clear();
    AnimationManager::Exit();
    ThingEntityMap::Clear();
    TextSystem::Shutdown();
    // The destructor sets sInstance to null; this function works on its own copy of the pointer.
    VEL_DELETE(world);
    if (App::Exists())
        App::Instance()->mRenderTargetManager.ReleaseRenderTargets();
}

// --- Run state ---

void World::Update(float dt)
{
    ProfileZone updateZone;
    ProfileZone::Begin(updateZone, "vel::World::Update", __FILE__, __LINE__);
    // While stopped, neither time nor things advance. Entity commands recorded in the meantime are
    // dropped, so they do not pile up and take effect in the first running step.
    if (!mIsRunning)
    {
        DiscardEntityCommands();
        return;
    }
    // A missing input device opens the pause menu, which stops the world from the next step on.
    if (!PlayerManager::Instance().AreAllPlayersReady() && App::Exists())
    {
        if (ScreenManager* screens = App::Instance()->GetScreenManager())
            screens->PushScreen(VEL_NEW(PauseScreen, screens, "PauseScreen"));
    }
    if (IsPaused())
    {
        DiscardEntityCommands();
        return;
    }
    // Eased with the unscaled dt, so ease times and durations are real seconds whatever the
    // modifier is. From there on dt is scaled: with a dt of 0.016 and a modifier of 0.5, mRealTime
    // gains 0.016 and mWorldTime 0.008.
    EaseSpeedModifier(dt);
    mRealTime += dt;
    dt *= mSpeedModifier;
    // Players run before mWorldTime moves, so CurrentTime() still gives them the time of the
    // previous step.
    PlayerManager::Instance().UpdatePlayers(dt);
    mWorldTime += dt;
    ++mFrameCount;

    SystemsManager* systems = mEntityManager != nullptr ? mEntityManager->GetSystemsManager() : nullptr;
    if (mEntityManager != nullptr)
        mEntityManager->mQueryRecordCount = 0;
    if (systems != nullptr)
        systems->RunSystems(dt);

    // Managers run before the dirty set is taken, so a thing they mark is refreshed in the systems
    // within this same step.
    for (ThingManager* manager : mThingManagers)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, manager->GetName(), __FILE__, __LINE__);
        manager->Update(dt);
    }

    // Taken out first: a thing marked while the systems re-file waits for the next step.
    ThingSet dirty;
    dirty.swap(mDirtyThings);
    // Refresh must not delete things: RemoveRenderComponent erases from mDirtyThings, which no
    // longer holds the things walked here.
    for (Thing* thing : dirty)
    {
        for (ThingSystemType key : kSystemOrder)
        {
            if (ThingSystem* system = GetSystem(key))
                system->Refresh(thing);
        }
    }
    // A separate pass after the refreshes, so that every system starts its update with the changes
    // of all dirty things already applied.
    for (ThingSystemType key : kSystemOrder)
    {
        ThingSystem* system = GetSystem(key);
        if (system == nullptr)
            continue;
        ProfileZone zone;
        ProfileZone::Begin(zone, system->GetName(), __FILE__, __LINE__);
        system->Update(dt);
    }

    if (mOutlineList != nullptr)
    {
        mOutlineList->Commit();
        mOutlineList->Advance(dt);
    }
    StretchAnimToIdSystem::Update();
    // The GUI layer is not advanced here, although Clear empties it together with the World layer.
    for (AnimationLayer layer : {AnimationLayer::World, AnimationLayer::Debug})
    {
        if (AnimationManager* animations = AnimationManagerOf(layer))
            animations->Update(dt);
    }
    if (App::Exists())
        App::Instance()->mLightSystem.UpdateAnimations(dt);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Game Events", __FILE__, __LINE__);
        // Events come after managers and systems, so their callbacks see what those did in this
        // step, and before the camera, which can then follow what the events moved.
        UpdateGameEvents(dt);
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Camera", __FILE__, __LINE__);
        Camera::Instance().Update(dt);
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Script", __FILE__, __LINE__);
        ScriptManager::Update(dt);
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Useable Manager Update", __FILE__, __LINE__);
        // Comes after events and scripts, so things they mark dirty are filed under their new
        // cells before the step ends.
        UseableManager::Update();
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "GridManager Update", __FILE__, __LINE__);
        GridManager::Update();
    }
    if (systems != nullptr)
        systems->PostUpdate();
}

void World::DiscardEntityCommands()
{
    if (mEntityManager != nullptr)
        mEntityManager->mCommandBuffer.Clear();
}

// While the modifier differs from 1 the duration runs down; once it is below 0 the target becomes
// 1 again, approached at 1 per second, so a return from 0.5 takes half a second. The time spent
// easing in counts against the duration. Called with unscaled time.
void World::EaseSpeedModifier(float dt)
{
    if (mSpeedModifier != 1.0f)
    {
        mSpeedModifierDuration -= dt;
        if (mSpeedModifierDuration < 0.0f)
        {
            mSpeedModifierTarget = 1.0f;
            mSpeedModifierRate = 1.0f;
        }
    }
    if (mSpeedModifierTarget != mSpeedModifier)
    {
        // Moves by at most rate times dt: from 1 towards 0.5 with a rate of 0.5 and a dt of 0.1,
        // the first step gives 0.95.
        mSpeedModifier = MoveTowards(mSpeedModifier, mSpeedModifierTarget, mSpeedModifierRate * dt);
        VEL_CHECK(mSpeedModifier > 0.0f, "mSpeedModifier > 0.0f", nullptr);
    }
}

void World::Start()
{
    mIsRunning = true;
    mStartPending = false;
    if (App::Exists())
        App::Instance()->LockCursorToWindow();
}

void World::Stop()
{
    if (mIsRunning)
    {
        VEL_LOG(kLogInfo, "World::Stop()");
        // Ended here because a stopped world no longer updates its players. There may be no first
        // player.
        if (Player* player = PlayerManager::Instance().GetFirstPlayer())
            player->StopRumble();
        mIsRunning = false;
    }
    // Runs even when the world was already stopped, unlike the steps above.
    if (App::Exists())
        App::Instance()->LockCursorToWindow();
}

// An open menu blocks the toggle altogether. In editing mode the outcome is an unpaused world,
// whichever state it was in.
void World::TogglePause()
{
    if (App::Exists())
    {
        if (const ScreenManager* screens = App::Instance()->GetScreenManager(); screens && screens->IsAnyMenuOpen())
            return;
    }
    if (ConfigOptions::EditingMode)
    {
        mIsPaused = false;
    }
    else if (mIsPaused)
    {
        mIsPaused = false;
        if (ConfigOptions::PauseSoundsWhenPaused)
            AudioManager::ResumeAllGameSound();
    }
    else
    {
        // With a solo active the game sounds are left alone, but the world is paused all the same.
        if (ConfigOptions::PauseSoundsWhenPaused && !AudioManager::IsSoloActive())
            AudioManager::PauseAllGameSound();
        mIsPaused = true;
    }
}

void World::StepOneFrame()
{
    if (!mIsPaused)
        return;
    mStepOneFrame = true;
    Debug::sStepFrameHoldCount = 0;
}

// Sets the goal; EaseSpeedModifier does the moving in later steps. A call made while another
// modifier is in force replaces its target, rate and duration, and easing goes on from the value
// reached so far.
void World::SetSpeedModifier(float target, float easeTime, float duration)
{
    // A target of 0 would freeze every later step and one below 0 would run time backwards.
    if (!(target > 0.0f))
    {
        // The negated test above catches NaN as well, since NaN fails every comparison. A rejected
        // call leaves the modifier in force untouched.
        VEL_REPORT("target > 0.0f", nullptr, "Speed modifier target %f ignored", static_cast<double>(target));
        return;
    }
    mSpeedModifierTarget = target;
    // easeTime is the time for a change of 1, not for the actual distance: 0.5 seconds gives a
    // rate of 2, so going from 1 to 0.25 takes 0.375 seconds. Zero or less picks the instant rate,
    // which also avoids the division by zero; it allows a change of about 16 in a step of 0.016.
    mSpeedModifierRate = easeTime > 0.0f ? 1.0f / easeTime : kInstantRate;
    mSpeedModifierDuration = duration;
}

// Empties the world but keeps the object, its managers and its systems, so the member Init is not
// needed again. The map record is not touched: Map::CleanUp is a separate call. Also works before
// the member Init, which is why the owned objects are tested first.
void World::Clear(bool resetWorldTime)
{
    mIsRunning = false;
    mIsClearing = true;
    if (resetWorldTime)
        mWorldTime = 0.0f;
    // Ids are handed out again from the start of each range, so the registry has to be emptied in
    // this same call or new things would collide with old ones.
    mNextUnitId = kUnitIdBase;
    mNextObstacleId = kObstacleIdBase;
    mNextProjectileId = kProjectileIdBase;
    // Must be tested before mIsPaused is reset below, or sounds held by the pause would not be
    // resumed and stopped.
    if (IsPaused() && ConfigOptions::PauseSoundsWhenPaused)
    {
        AudioManager::ResumeAllGameSound();
        AudioManager::StopAllGameSound();
    }
    mIsPaused = false;
    mBeginRequest = BeginRequest::NONE;
    mLoadBackgroundColor = Color(0u);
    mFrameCount = 0;
    // These hold raw pointers and go before the managers are cleared. A thing passed to
    // RemoveRenderComponent during that clearing finds no entry left in them.
    mInactiveMapThings.clear();
    mThings.clear();
    mGroupThings.clear();
    mPerfHighlightGroups.clear();
    mDirtyThings.clear();
    if (mIsInitialized)
    {
        for (ThingSystemType key : kSystemOrder)
        {
            if (ThingSystem* system = GetSystem(key))
                system->Clear();
        }
        mSortScoreSystem->Clear();
        mOutlineList->Clear();
    }
    StretchAnimToIdSystem::Clear();
    for (ThingManager* manager : mThingManagers)
        manager->Clear();
    // The units took their effects back to the pool; any still fetched have leaked.
    Effect::CheckPoolEmpty();
    // This unsizes the useable grid too; Map::Load sizes it for the next map.
    UseableManager::Clear();
    if (mIsInitialized)
    {
        LiveEditor::BackUpUnsavedEdits();
        LiveEditor::SaveVisibility();
        LiveEditor::ResetEditorState();
    }
    if (mGroupManager != nullptr)
        mGroupManager->Clear();
    // The registry is already empty, so an OnKill that looks a thing up by id gets null and has to
    // cope with it.
    ClearGameEvents();
    Map::ResetWorldSpatial();
    PlayerManager::Instance().StopAll();
    Camera::Instance().Reset();
    AudioManager::ClearCueOverrides();
    if (App::Exists())
        App::Instance()->ResetPostEffects();
    if (mObstacleManager != nullptr)
        mObstacleManager->Reset();
    // Duration and rate can keep their old values: with modifier and target both at 1,
    // EaseSpeedModifier reads neither.
    mSpeedModifier = 1.0f;
    mSpeedModifierTarget = 1.0f;
    for (AnimationLayer layer : {AnimationLayer::World, AnimationLayer::GUI})
    {
        if (AnimationManager* animations = AnimationManagerOf(layer))
            animations->ClearAndTrim();
    }
    {
        // A draw-gather job could still be inserting into these three maps, so they are emptied
        // under the lock.
        MutexLock lock(sDrawListLock);
        mGroupDrawLists.clear();
        mTextDrawLists.clear();
        mModelDrawLists.clear();
    }
    mAnimationDrawLists.clear();
    mLightDrawLists.clear();
    mIsClearing = false;
}

// --- Ids ---

int32_t World::NextIdInRange(int32_t& counter, int32_t minimum, int32_t maximum)
{
    // Counts up before use, so the base itself is not handed out. With a minimum of 1000 and a
    // maximum of 1500 the ids are 1001 to 1500; the next call reports 1501 and still returns it.
    // Released ids are not reused until Clear resets the counters.
    const int32_t current = ++counter;
    VEL_CHECK(current > minimum && current <= maximum, "current > min && current <= max", nullptr,
              "next id out of range");
    return current;
}

// Units, obstacles and projectiles share the one registry, so their bases must lie at least
// kIdRangeSize apart for ids to stay distinct.
int32_t World::GetNextUnitId()
{
    return NextIdInRange(mNextUnitId, kUnitIdBase, kUnitIdBase + kIdRangeSize);
}

int32_t World::GetNextObstacleId()
{
    return NextIdInRange(mNextObstacleId, kObstacleIdBase, kObstacleIdBase + kIdRangeSize);
}

int32_t World::GetNextProjectileId()
{
    return NextIdInRange(mNextProjectileId, kProjectileIdBase, kProjectileIdBase + kIdRangeSize);
}

// --- Registry ---

Thing* World::GetThing(int32_t id) const
{
    const auto found = mThings.find(id);
    return found != mThings.end() ? found->second : nullptr;
}

// Unknown ids are skipped, so the result can be shorter than ids and positions need not match.
// Order and repeated ids are kept.
std::vector<Thing*> World::GetThings(const std::vector<int32_t>& ids) const
{
    std::vector<Thing*> things;
    things.reserve(ids.size());
    for (int32_t id : ids)
    {
        if (Thing* thing = GetThing(id))
            things.push_back(thing);
    }
    return things;
}

// Enters the thing in mThings and in the set of each of its groups, which is what makes it
// reachable by id, by name and by group. The thing stays owned elsewhere; RemoveRenderComponent
// undoes the entries.
void World::ActivateThing(Thing* thing)
{
    if (thing == nullptr)
        return;
    // emplace does not overwrite: on a duplicate id the first thing stays registered, while the
    // second one still joins its groups below.
    if (!mThings.emplace(thing->mId, thing).second)
        VEL_ASSERT_FAIL_MSG("Thing trying to be activated but already exists (%s)", thing->GetDebugName());
    // A thing built from the map takes its groups from the map record, other things from their own
    // list.
    if (const MapThing* mapThing = thing->GetMapThing())
    {
        for (HashGuid group : mapThing->mDef.mGroupNames)
            mGroupThings[group].insert(thing);
        return;
    }
    const std::vector<HashGuid>& groups = thing->mGroupNames;
    // Without groups the thing is reported and ends up reachable through mThings alone.
    VEL_CHECK(!groups.empty(), "groupNames.size() > 0", nullptr, "thing has no group!");
    for (HashGuid group : groups)
        mGroupThings[group].insert(thing);
    // Before the member Init there are no groups to check against.
    if (!groups.empty() && mGroupManager != nullptr)
        VEL_CHECK(mGroupManager->GetGroup(groups.front()) != nullptr,
                  "pGroupManager->Get( thing->GetFirstGroupName() )", nullptr,
                  "trying to add itself to a group which does not exist");
}

// Every component leaves the sort scores; the rest applies to things. Has to run before the thing
// is freed, because the registry, the group sets, the dirty set and the systems refer to it by raw
// pointer.
void World::RemoveRenderComponent(IRenderComponent* component)
{
    if (mSortScoreSystem != nullptr)
        mSortScoreSystem->Remove(component);
    Thing* thing = cast<Thing>(component);
    if (thing == nullptr)
        return;
    if (mOutlineList != nullptr)
        mOutlineList->Remove(thing);
    const MapThing* mapThing = thing->GetMapThing();
    const int32_t id = mapThing != nullptr ? mapThing->mDef.mId : thing->mId;
    // Another thing may have taken the id over (a duplicate activation keeps the first).
    const auto found = mThings.find(id);
    if (found != mThings.end() && found->second == thing)
        mThings.erase(found);
    // Reads the groups from the same place as ActivateThing, so that the sets joined there are the
    // ones left here.
    for (HashGuid group : mapThing != nullptr ? mapThing->mDef.mGroupNames : thing->mGroupNames)
        RemoveFromGroupSet(thing, group);
    // Otherwise the next Update would hand the removed thing to the Refresh of every system.
    mDirtyThings.erase(thing);
    for (ThingSystemType key : kSystemOrder)
    {
        if (ThingSystem* system = GetSystem(key))
            system->Remove(thing);
    }
}

void World::AddToSortScoreSystem(IRenderComponent* component)
{
    if (mSortScoreSystem != nullptr)
        mSortScoreSystem->Add(component);
}

// Queues the thing for the next refresh in Update. Marking it again before then has no further
// effect.
void World::MarkComponentsChanged(Thing* thing)
{
    mDirtyThings.insert(thing);
}

bool World::IsDirty(Thing* thing) const
{
    return mDirtyThings.contains(thing);
}

// Null both when the key has no entry and when Exit has emptied the entry; callers treat the two
// alike.
ThingSystem* World::GetSystem(System key) const
{
    const auto found = mThingSystems.find(key);
    return found != mThingSystems.end() ? found->second.get() : nullptr;
}

bool World::IsUpdatingNode(System key, Thing* thing) const
{
    const ThingSystem* system = GetSystem(key);
    return system != nullptr && system->Contains(thing);
}

MapThing* World::GetInactiveMapThing(int32_t id) const
{
    const auto found = mInactiveMapThings.find(id);
    return found != mInactiveMapThings.end() ? found->second : nullptr;
}

// Refers straight into mGroupThings, so a caller must not add or remove members of the group while
// walking the result. ClearGroup copies the set for that reason.
const World::ThingSet& World::GetGroupThings(HashGuid group) const
{
    const auto found = mGroupThings.find(group);
    return found != mGroupThings.end() ? found->second : sNoThings;
}

// Resolves the text through the group manager first. An unknown name, or a world before the member
// Init, gives the empty set.
const World::ThingSet& World::GetGroupThingsByName(std::string_view name) const
{
    const MapThingGroup* group = mGroupManager != nullptr ? mGroupManager->FindGroup(name) : nullptr;
    return group != nullptr ? GetGroupThings(group->GetName()) : sNoThings;
}

// Adds to things without emptying it first. A thing reached both by id and through a group is in
// the result once, and unknown ids or names add nothing.
void World::CollectThings(const std::vector<std::string>& groupNames, const std::vector<int32_t>& ids,
                          ThingSet& things) const
{
    for (int32_t id : ids)
    {
        if (Thing* thing = GetThing(id))
            things.insert(thing);
    }
    for (const std::string& name : groupNames)
    {
        const ThingSet& group = GetGroupThingsByName(name);
        things.insert(group.begin(), group.end());
    }
}

void World::CollectThingsByName(const std::vector<std::string>& names, ThingSet& things) const
{
    std::vector<HashGuid> ids;
    ids.reserve(names.size());
    for (const std::string& name : names)
    {
        // A text that was never interned names no thing.
        const HashGuid id = HashGuid::FindString(name);
        if (id.GetId() != 0)
            ids.push_back(id);
    }
    // Saves the walk over the whole registry when none of the names can match.
    if (ids.empty())
        return;
    // Names have no index, so the cost is things times names. The walk goes on after a match
    // because several things may carry the same name.
    for (const auto& [id, thing] : mThings)
    {
        if (std::find(ids.begin(), ids.end(), thing->GetName()) != ids.end())
            things.insert(thing);
    }
}

void World::CollectGroupIds(const std::vector<std::string>& groupNames, std::vector<HashGuid>& ids) const
{
    if (mGroupManager == nullptr)
        return;
    for (const std::string& name : groupNames)
        mGroupManager->CollectGroupNames(name, ids);
}

// An inactive map thing takes the group into its own record and does not join mGroupThings here.
// For an active thing both its own list and the group's set are updated, and the two must stay in
// step. The fallback serves a thing that is not registered under the id; a group id of 0 is
// ignored.
void World::AddToGroup(int32_t id, HashGuid group, Thing* fallback, bool front)
{
    if (group.GetId() == 0)
        return;
    if (MapThing* inactive = GetInactiveMapThing(id))
    {
        inactive->AddGroup(group, front);
        return;
    }
    Thing* thing = GetThing(id);
    if (thing == nullptr)
        thing = fallback;
    if (thing == nullptr)
        return;
    thing->AddToGroup(group, front);
    mGroupThings[group].insert(thing);
    // Makes sure the group manager knows the group, because GetGroupThingsByName reaches the set
    // through it.
    if (mGroupManager != nullptr)
        mGroupManager->GetOrCreateGroup(group);
    const std::vector<HashGuid>& names = thing->mGroupNames;
    VEL_CHECK(std::find(names.begin(), names.end(), group) != names.end(),
              "eastl::find(gn.begin(), gn.end(), groupId) != gn.end()", nullptr);
}

// The result depends on the kind of thing: for an inactive map thing it tells whether the group
// was listed, for an active one whether the group has a set at all. An unknown id gives false.
bool World::RemoveFromGroup(int32_t id, HashGuid group)
{
    if (MapThing* inactive = GetInactiveMapThing(id))
    {
        const std::vector<HashGuid>& names = inactive->mDef.mGroupNames;
        // Has to be worked out before RemoveGroup, as names refers to the list that call changes.
        const bool listed = std::find(names.begin(), names.end(), group) != names.end();
        inactive->RemoveGroup(group);
        return listed;
    }
    Thing* thing = GetThing(id);
    if (thing == nullptr)
        return false;
    thing->RemoveFromGroup(group);
    return RemoveFromGroupSet(thing, group);
}

// True when the group has a set, whether or not the thing was in it. A set that runs empty keeps
// its entry.
bool World::RemoveFromGroupSet(Thing* thing, HashGuid group)
{
    const auto found = mGroupThings.find(group);
    if (found == mGroupThings.end())
        return false;
    found->second.erase(thing);
    return true;
}

void World::ClearGroup(HashGuid group)
{
    const auto found = mGroupThings.find(group);
    if (found == mGroupThings.end())
        return;
    // Copied first: each removal erases from the set being walked.
    mGroupScratch.assign(found->second.begin(), found->second.end());
    for (Thing* thing : mGroupScratch)
        RemoveFromGroup(thing->mId, group);
    // Clearing keeps the capacity, so the next call can reuse the memory.
    mGroupScratch.clear();
}

bool World::IsGroupListed(HashGuid group) const
{
    return std::find(mPrebakeGroups.begin(), mPrebakeGroups.end(), group) != mPrebakeGroups.end();
}

// --- Draw lists ---

void World::InsertIntoDrawList(HashGuid group, IRenderComponent* component, GroupDrawMap* drawMap)
{
    // Covers the lookup as well as the push: operator[] may add a group and rearrange the map
    // while another job is using it.
    MutexLock lock(sDrawListLock);
    (*drawMap)[group].push_back(component);
}

void World::AppendToDrawList(std::vector<IRenderComponent*>& list, const std::vector<IRenderComponent*>& items)
{
    if (items.empty())
        return;
    // Before the first World is built there is no mutex to take, so the items are appended without
    // one.
    if (!sDrawListLock.IsInitialised())
    {
        list.insert(list.end(), items.begin(), items.end());
        return;
    }
    MutexLock lock(sDrawListLock);
    list.insert(list.end(), items.begin(), items.end());
}

void World::DrawGroupLists(HashGuid group, float parallax, bool sort)
{
    const auto found = mGroupDrawLists.find(group);
    if (found == mGroupDrawLists.end() || found->second.empty())
        return;
    const auto texts = mTextDrawLists.find(group);
    // A copy, so drawing works on a list of its own and not on mTextDrawLists. A group without
    // texts gets an empty one.
    const std::vector<IRenderComponent*> textCopy =
        texts != mTextDrawLists.end() ? texts->second : std::vector<IRenderComponent*>();
    std::vector<IRenderComponent*>& components = found->second;
    if (sort)
    {
        // Equal keys keep the order in which they were gathered: keys 3, 1, 3 become 1, then the
        // first 3, then the second. The sort is done in place, so the stored list stays sorted
        // after the call.
        std::stable_sort(
            components.begin(), components.end(),
            [](const IRenderComponent* a, const IRenderComponent* b) { return a->mSortKey < b->mSortKey; });
    }
    static_cast<void>(parallax);
    DrawComponents(components, textCopy, 1.0f, 1.0f);
}

// --- Game events ---

void World::AddDelayedEvent(float delay, std::function<void()> callback)
{
    // Like the other Add methods, this queues into mPendingGameEvents. An event added by a manager
    // or system joins in the same step, because UpdateGameEvents runs after them; one added by a
    // script waits for the next step.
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

// DrawNotifyDistances looks for this kind of event and reads the distance and the things from its
// arguments.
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
    // An event whose Update returns true is finished and destroyed at once, without an OnKill call
    // here. The others close the gaps in their old order: of A, B, C, D with B finished, C moves
    // to slot 1, D to slot 2, and kept ends at 3.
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
    // Cuts off the tail, which holds nothing but null pointers after the moves.
    mGameEvents.resize(kept);
    // Counts the events left after this step. Going over the limit is reported, but no event is
    // dropped.
    VEL_CHECK(mGameEvents.size() < kMaxGameEvents, "mGameEvents.size() < kMaxGameEvents", nullptr,
              "Exceeded max game events %zu > %zu", mGameEvents.size(), kMaxGameEvents);
}

// Ends events before their time, the pending ones first. The events of a list are destroyed
// together after the last OnKill of that list, so one callback does not meet another event already
// freed.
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

namespace
{

constexpr uint32_t kNotifyDistanceColor = 0xFFFF8C00u;
constexpr float kNotifyDistanceSegments = 64.0f;
// Below this zoom the names would be unreadable and only crowd the rings.
constexpr float kNotifyNameMinZoomScale = 0.3f;

// True when a circle of `radius` about `point` overlaps `rect`: the nearest point of the
// rectangle lies closer than the radius.
bool CircleOverlapsViewRect(Vector2 point, float radius, const Rectangle& rect)
{
    // For a rectangle of 100 x 50 at (0, 0) and the point (130, 90) the nearest point is (100,
    // 50), 50 away: a radius of 50 does not overlap, 51 does. A point inside has distance 0.
    const float nearestX = std::clamp(point.x, static_cast<float>(rect.x), static_cast<float>(rect.x) + rect.width);
    const float nearestY = std::clamp(point.y, static_cast<float>(rect.y), static_cast<float>(rect.y) + rect.height);
    const float dx = point.x - nearestX;
    const float dy = point.y - nearestY;
    return std::sqrt(dx * dx + dy * dy) < radius;
}

}  // namespace

// Debug overlay for script events that have the player's unit on one side, as target or as
// destination: it draws the event's distance as a ring around each thing on the other side. It
// reads the running events and leaves them in the list.
void World::DrawNotifyDistances()
{
    if (!ConfigOptions::DrawExtents)
        return;

    // Built once, on the first call that gets past the option, and reused afterwards.
    static const HashGuid kDistanceKey("Distance");
    static const HashGuid kScaleXKey("ScaleX");
    static const HashGuid kScaleYKey("ScaleY");
    static const HashGuid kNotifyKey("Notify");

    Thing* player = PlayerManager::Instance().GetFirstPlayerUnit();
    if (!player)
        return;
    const Camera& camera = Camera::Instance();
    // Zoom and resolution both change how large text appears, so their product is compared with
    // the limit: 0.5 times 0.5 is 0.25, which draws rings without names.
    const float zoomScale = camera.GetZoom() * Resolution::sScale.x;
    const Rectangle& viewRect = camera.GetViewRect();

    for (const std::unique_ptr<GameEvent>& event : mGameEvents)
    {
        ScriptUpdateGameEvent* scriptEvent = event->cast<ScriptUpdateGameEvent>();
        if (!scriptEvent)
            continue;
        CachedScriptActionArgs& args = scriptEvent->mArgs;
        // A missing distance or scale counts as 1.
        const float distance = args.GetFloat(kDistanceKey, 1.0f);
        const float scaleX = args.GetFloat(kScaleXKey, 1.0f);
        const float scaleY = args.GetFloat(kScaleYKey, 1.0f);
        const std::string notify = args.GetString(kNotifyKey, "");

        std::unordered_set<Thing*> targets;
        std::unordered_set<Thing*> destinations;
        args.GetThingIds(targets);
        args.GetDestinationThingIds(destinations);

        const std::unordered_set<Thing*>* around = nullptr;
        // When the player is in both sets, the rings go around the destinations.
        if (targets.count(player) != 0)
            around = &destinations;
        else if (destinations.count(player) != 0)
            around = &targets;
        if (!around)
            continue;

        // The view test uses a circle with the smaller scale: a distance of 200 with scales 1 and
        // 0.5 gives a reach of 100.
        const float reach = distance * std::min(scaleX, scaleY);
        for (Thing* thing : *around)
        {
            // With gamepad cursor control on, things without mUseScreenLocation get no ring.
            if (!thing || (ConfigOptions::GamepadCursorControl && !thing->mUseScreenLocation))
                continue;
            const Vector2 location = thing->GetLocation();
            if (!CircleOverlapsViewRect(location, reach, viewRect))
                continue;
            if (scaleX != 1.0f || scaleY != 1.0f)
                DrawManager::DrawEllipse(location, distance, scaleX, scaleY, kNotifyDistanceSegments,
                                         Color(kNotifyDistanceColor), false);
            else
                DrawManager::DrawCircle(location, distance, kNotifyDistanceSegments, Color(kNotifyDistanceColor),
                                        false);
            if (zoomScale >= kNotifyNameMinZoomScale)
            {
                Vector2 size;
                DrawManager::DrawDebugString(size, notify, location, Color(kNotifyDistanceColor), 2);
            }
        }
    }
}

}  // namespace vel
