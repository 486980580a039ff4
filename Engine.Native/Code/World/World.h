#pragma once
// World: the singleton that holds the running map: the three thing managers (units, projectiles,
// obstacles), one thing system per component kind, the sort-score system, the outline list, the
// group manager, the registry of live things by id and by group, the map things placed but not
// yet created, the game-event queues and the frame's per-group draw lists. World::Instance is null
// before the static Init and after Exit (constructing a World makes it the instance, destroying it
// clears the instance).
//
// Ownership: the world owns its managers, systems, group sets and events. It never owns a Thing
// (the thing managers do) nor a MapThing (the group manager's map data does): RemoveRenderComponent
// takes a thing out of every registry before it is destroyed.
//
// Ids: a placed thing keeps its map thing's id (below kUnitIdBase); a spawned thing takes the next
// id of its family, units above kUnitIdBase, obstacles above kObstacleIdBase, projectiles above
// kProjectileIdBase, each range kIdRangeSize wide and restarted by Clear. An id outside its range
// is reported and still used.
//
// Run state: empty (after construction or Clear: not running, frame count 0), running, paused,
// stopped. Update is one fixed step; it only discards the world entity manager's pending commands
// while the world is stopped, or paused without a single step pending. Lookups of absent ids,
// groups or names answer null, false or an empty set and never create anything.
//
// Threads: main thread only, except InsertIntoDrawList, which any draw-gather job may call; it
// and Clear's emptying of the draw maps serialise on one lock.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/ShadowMapComponent.h"
#include "Code/Things/Systems/ThingSystemType.h"
#include "Code/World/GroupDrawMap.h"
#include "Code/World/Map.h"

#include <tsl/robin_map.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class Animation;
class App;
class CachedScriptActionArgs;
class RenderTarget2D;
class EntityManager;
class GameEvent;
class GroupManager;
class IRenderComponent;
class LightSystem;
class MapData;
class MapThing;
class Obstacle;
class ObstacleManager;
class OutlineList;
class ProjectileManager;
class ScriptActionArgs;
class SortScoreSystem;
class Thing;
class ThingManager;
struct FixedLayerOptions;
struct LayerPass;
class MapThingGroup;
class ThingSystem;
class UnitManager;

// One group's draw list to put into draw order (World::Sort). The layer pass also keeps the
// group's layer index, the entry's own index and the group's text list (an empty one when the
// group has none) in it.
struct SortEntry
{
    std::vector<IRenderComponent*>* mList = nullptr;
    HashGuid mGroup;
    int32_t mLayer = 0;
    int32_t mEntry = 0;
    const std::vector<IRenderComponent*>* mText = nullptr;
};

// One model drawn this frame into a model sheet: the model's screen size at scale 1 and, once
// placed, its rectangle's corner in sheet mSheet (-1 while not placed or when it did not fit).
struct ModelSheetEntry
{
    Thing* mThing = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mSheet = -1;
};

// A map begin the gameplay screen has yet to carry out.
enum class BeginRequest : uint8_t
{
    NONE = 0,
    LoadMap = 1,    // a map other than the current one
    ReloadMap = 2,  // the current map again
};

class World
{
public:
    using System = ThingSystemType;
    using ThingSet = std::unordered_set<Thing*>;

    // Every walk of the thing systems (the step's refresh and update, Clear, RemoveRenderComponent)
    // visits them in this order.
    static constexpr ThingSystemType kSystemOrder[] = {
        ThingSystemType::Text,  ThingSystemType::Translate, ThingSystemType::Physics,      ThingSystemType::Body,
        ThingSystemType::Life,  ThingSystemType::Magnetism, ThingSystemType::Shake,        ThingSystemType::Speech,
        ThingSystemType::Vacuum, ThingSystemType::Flash,    ThingSystemType::PlayerNearby,
    };
    static constexpr int32_t kIdRangeSize = 1000000;
    static constexpr int32_t kUnitIdBase = 1000000;
    static constexpr int32_t kObstacleIdBase = 2000000;
    static constexpr int32_t kProjectileIdBase = 3000000;
    // Live game events from this count on after an update are reported; none is dropped.
    static constexpr size_t kMaxGameEvents = 500;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Instance();
    // The running world's time; 0 while no world exists.
    static float CurrentTime();
    // The running world's thing of that id; null while no world exists or for an unknown id.
    static Thing* FindThing(int32_t id);
    // The application's light system; null while no application exists (asking would create one).
    static LightSystem* GetLightSystem();
    // The running world's map name; empty without a world or a map.
    static std::string GetCurrentMapName();
    // Creates the world (a second call keeps the first).
    static void Init();
    // Creates the sort-score system, the outline list, the group manager, the three thing managers
    // over `entityManager` (units, projectiles, obstacles in mThingManagers) and the eleven thing
    // systems, and sets the speed modifier, its target and its rate to 1.
    void Init(EntityManager& entityManager);
    // Waits for the loading tasks, clears the world, deletes what it owns, shuts the world's
    // static services down and destroys the world.
    static void Exit();

    // --- Run state ---
    // One world step of `dt` unscaled seconds (the Parts of a step in their fixed order, each
    // major one inside its own profiler zone).
    void Update(float dt);
    void Start();
    // Logs "World::Stop()" and stops the first player's rumble when running; lets the cursor clip
    // follow either way.
    void Stop();
    // Nothing while a menu is open; in editing mode the world is always left unpaused.
    void TogglePause();
    // Lets one step run while paused; nothing while not paused.
    void StepOneFrame();
    // Eases the speed modifier toward `target` (above 0; otherwise reported and the old target
    // kept) at 1 / easeTime per second (at once for easeTime <= 0); `duration` seconds after the
    // modifier left 1 the target falls back to 1.
    void SetSpeedModifier(float target, float easeTime, float duration);
    // Empties the world for a new map; the world time goes back to 0 only with resetWorldTime.
    void Clear(bool resetWorldTime);
    // The pause that other subsystems see: paused with no single step pending.
    bool IsPaused() const { return mIsPaused && !mStepOneFrame; }

    // --- Ids ---
    int32_t GetNextUnitId();
    int32_t GetNextObstacleId();
    int32_t GetNextProjectileId();

    // --- Registry ---
    Thing* GetThing(int32_t id) const;
    // The live things of the ids, in the ids' order, skipping ids without a thing.
    std::vector<Thing*> GetThings(const std::vector<int32_t>& ids) const;
    // Registers a thing that becomes active under its id (an id already taken is reported and
    // keeps its thing) and files it into the set of each of its groups (its map thing's groups for
    // a placed thing). A null thing does nothing.
    void ActivateThing(Thing* thing);
    // Takes a render component out of the sort scores and, for a thing, out of the outlines, the
    // id map, its group sets, the changed set and every thing system.
    void RemoveRenderComponent(IRenderComponent* component);
    void AddToSortScoreSystem(IRenderComponent* component);
    // Puts the entry's list into draw order by the scene graph of the group's draw group and
    // writes every component's sort key (see World/DrawListSort.h). Safe on several threads at
    // once for different entries.
    void Sort(SortEntry* entry);
    // World::Sort over the entries on the job system, two entries per job at most, in index order
    // within a job; returns when all are sorted.
    void SortEntries(SortEntry* entries, uint64_t count);
    static constexpr uint64_t kSortEntriesPerJob = 2;
    // The thing's component list changed: the next step refreshes it against the thing systems.
    void MarkComponentsChanged(Thing* thing);
    bool IsDirty(Thing* thing) const;
    // The thing is listed by the system under the key; false for a key without a system.
    bool IsUpdatingNode(System key, Thing* thing) const;
    // The system under the key; null for a key without one.
    ThingSystem* GetSystem(System key) const;
    std::unordered_map<int32_t, MapThing*>& GetInactiveMapThings() { return mInactiveMapThings; }
    // The placed-but-not-created map thing of the id; null (and nothing inserted) when none.
    MapThing* GetInactiveMapThing(int32_t id) const;
    // The things of a group; an unknown group answers the shared empty set.
    const ThingSet& GetGroupThings(HashGuid group) const;
    // The same by the group's name, which is looked up without being interned.
    const ThingSet& GetGroupThingsByName(std::string_view name) const;
    // Inserts the live thing of each id, then every thing of each named group.
    void CollectThings(const std::vector<std::string>& groupNames, const std::vector<int32_t>& ids,
                       ThingSet& things) const;
    // Inserts every live thing whose name is one of the texts.
    void CollectThingsByName(const std::vector<std::string>& names, ThingSet& things) const;
    // Appends, for each name, the group's id and the ids of all its descendant groups.
    void CollectGroupIds(const std::vector<std::string>& groupNames, std::vector<HashGuid>& ids) const;
    // Adds the group to the thing of the id (still inactive: to its map thing only; else to the
    // live thing or, without one, to `fallback`), at the front of its groups with `front`.
    void AddToGroup(int32_t id, HashGuid group, Thing* fallback, bool front);
    // Removes the group from the thing of the id (inactive or live); false when no thing has the
    // id or it was not in the group.
    bool RemoveFromGroup(int32_t id, HashGuid group);
    // Erases the thing from the group's set; false when the group has no set.
    bool RemoveFromGroupSet(Thing* thing, HashGuid group);
    // Takes every thing out of the group.
    void ClearGroup(HashGuid group);
    // The group is one of the pre-baked groups this frame draws ahead.
    bool IsGroupListed(HashGuid group) const;

    // --- Draw lists ---
    // Appends the component to the group's list of `drawMap` under the draw-list lock; any thread.
    void InsertIntoDrawList(HashGuid group, IRenderComponent* component, GroupDrawMap* drawMap);
    // Appends a producer's finds to one group's list (an entry of one of the draw maps) under the
    // same lock, in one step; any thread. Lists of a world that does not exist take no lock.
    static void AppendToDrawList(std::vector<IRenderComponent*>& list, const std::vector<IRenderComponent*>& items);
    // Draws one group outside the draw pass, sorted by sort key when `sort` is set; nothing for a
    // group without components this frame.
    void DrawGroupLists(HashGuid group, float parallax, bool sort);
    // --- Draw pass ---
    // Draws the running map once: gathers the frame's drawables into the group lists, assembles
    // and prepares mDrawList, renders the frame's models into the model sheets, then draws the
    // visible groups layer by layer (WorldLayers.cpp) with the post effects after the
    // FullscreenEffectGroup layer. The targets are the ones the gameplay screen locked; the answer
    // is the one holding the world image: backBuffer, or, when a blend layer was composited after
    // the post effects or no post effect ran, one of the full-screen targets.
    RenderTarget2D* Draw(RenderTarget2D* backBuffer, RenderTarget2D* fullscreenTarget1,
                         RenderTarget2D* fullscreenTarget2, RenderTarget2D* fullscreenTarget4,
                         RenderTarget2D* fullscreenDepth);
    // The model sheet pass: collects the frame's models, packs them into the sheets and renders
    // them (WorldModelSheets.cpp).
    void DrawModelSheets();
    // The layer rendering (WorldLayers.cpp): the backdrop, the shadow maps, the group walk and the
    // post effects; answers the target holding the world image.
    RenderTarget2D* DrawLayers(RenderTarget2D* backBuffer, RenderTarget2D* fullscreenTarget1,
                               RenderTarget2D* fullscreenTarget2, RenderTarget2D* fullscreenTarget4,
                               RenderTarget2D* fullscreenDepth);
    // Colour grading, bloom and blur, each when active, in that order, from `current`; the last
    // that runs writes into backBuffer. Nothing runs and `current` is the answer when none is
    // active; otherwise the world batch is open again on the answer afterwards. A blur without
    // the application's render targets is reported and skipped.
    RenderTarget2D* DrawPostEffects(uint32_t worldEffect, RenderTarget2D* current, RenderTarget2D* fullscreenTarget1,
                                    RenderTarget2D* fullscreenTarget2, RenderTarget2D* fullscreenTarget4,
                                    RenderTarget2D* backBuffer, RenderTarget2D* fullscreenDepth,
                                    const Rectangle& viewport);
    // Renders every placed model of `entries` (sorted by sheet) into its sheet, each sheet cleared
    // and drawn in one batch; sheet 0 is always opened. Main thread.
    void RenderModelSheets(const std::vector<ModelSheetEntry>& entries);
    // The model sheets' scale for a zoom: max(zoom x debugZoom, 0) x renderScale rounded up to a
    // tenth.
    static float GetModelSheetScale(float zoom, float debugZoom, float renderScale);
    // Packs the entries, in their order, into the three square sheets of the sides: each takes the
    // first free rectangle, sheet by sheet, that is strictly larger on both sides than its size
    // times sheetScale (rounded up). Entries that fit nowhere keep sheet -1. The free rectangles
    // start each call as the whole sheets.
    static void FitModelSheets(std::vector<ModelSheetEntry>& entries, float sheetScale, const uint32_t* sides,
                               uint32_t sheetCount);
    // The sheet-full report speaks only in steady play: not paused, 8 seconds of frames at 60 per
    // second behind the map, the debug zoom at 1.
    bool ShouldReportFullModelSheet(float debugZoom) const;
    // In editing mode: the visible half-resolution groups, in draw order, that fit the pre-process
    // targets at the view's size (mMaxPrebakeGroups of them).
    void UpdatePrebakeGroups();
    // Appends each visible group's things to mDrawList, then group by group its animations and
    // lights, which also join the group's own list after its things.
    void AssembleDrawList();
    // Prepares every drawable of mDrawList once, on the job system.
    void PrepareDrawList();
    // Files the thing under its draw group, or the animation under its group; any thread.
    void AddToDrawList(Thing* thing, GroupDrawMap* drawMap);
    void AddToDrawList(Animation* animation, GroupDrawMap* drawMap);
    // Draws one group's components at falling depths, component i of n at startDepth - i *
    // depthRange / n (a dead component is skipped but keeps its slot), outlining the highlighted
    // ones, then the text boxes of the text list's things.
    void DrawComponents(const std::vector<IRenderComponent*>& list, const std::vector<IRenderComponent*>& textList,
                        float startDepth, float depthRange);
    // Draws a merge group into the slice of its base group: each component lands half a base slot
    // behind the first base component that does not sort before it (behind the last when all do).
    // Both lists must be in draw order; baseList must not be empty.
    void DrawComponentsWithMerge(const std::vector<IRenderComponent*>& list,
                                 const std::vector<IRenderComponent*>& textList,
                                 const std::vector<IRenderComponent*>& baseList, float startDepth, float depthRange);

    // --- Game events ---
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
    // Debug overlay (option DrawExtents): the trigger distances of the script events that wait for
    // the first player's unit to come near.
    void DrawNotifyDistances();

    // --- Map things and map start ---
    // After a map's data is loaded: loads its groups and runs the scripts' OnPreThingCreation,
    // creates every map thing that ShouldCreateMapThing accepts (with its attached obstacles, depth
    // first), keeps the other unattached ones in mInactiveMapThings, loads the unit packages the
    // map needs and sets the map's mean location ((0, 0) for a map without things). Map things
    // without data are reported, listed in mMissingDataMapThings and left out; map things whose id
    // lies in a spawned-id range are refused with an error. Runs on a loading thread while the
    // world is not stepped, or on the main thread.
    void CreateMapThings(MapData* mapData);
    // Creates one map thing (see CreateMapThings); null for an attached one unless `asAttached`,
    // for missing unit data (after the report) and for an unknown data type.
    Thing* CreateMapThing(MapThing* mapThing, bool asAttached, bool triggerOnSpawn);
    // Active (or the option EditingMode is on) and attached to nothing.
    static bool ShouldCreateMapThing(const MapThing* mapThing);
    // Creates every inactive map thing in one of the named groups or with one of the ids.
    void ActivateMapThings(const std::vector<std::string>& groupNames, const std::vector<int32_t>& ids,
                           bool triggerOnSpawn);
    // Creates the map thing when it is still inactive; true when it did.
    bool ActivateMapThing(MapThing* mapThing);
    void ActivateAllMapThings();
    // Starts the loaded map on the main thread: the scripts' OnAnyLoad, the running state with
    // frame count 1, the performance dashboard's map-art groups and, with the unsafe debug keys,
    // the live editor.
    void StartMap();

    // --- Map loading ---
    // Carries out the pending begin request (mBeginRequest not NONE): resets what the request
    // asks, then LoadNextMap. A next map whose ".map_text" file does not exist stops the begin
    // before anything is cleared: the error is logged and queued as a dialog, the request dropped
    // and the running map left as it was.
    void Begin();
    // Opens the load screen and submits the five loading tasks to LoadTaskScheduler; the load
    // screen's exit starts the map. Main thread.
    void LoadNextMap(const std::string& mapName, BeginRequest request, Color background);
    // Asks for `request` of `mapName` at the next update, the world cleared and the movie caches
    // reset first, the application not (a caller that must resets it before).
    void RequestMapStart(const std::string& mapName, BeginRequest request);

    GroupManager* GetGroupManager() const { return mGroupManager; }
    OutlineList* GetOutlineList() const { return mOutlineList; }
    SortScoreSystem* GetSortScoreSystem() const { return mSortScoreSystem; }

    bool mIsRunning = false;
    bool mIsPaused = false;
    bool mResetAppOnBegin = false;
    bool mClearOnBegin = false;
    bool mResetMoviesOnBegin = false;
    bool mIsInitialized = false;  // set by the member Init; Clear touches the systems only then
    bool mIsClearing = false;
    // Set when the pause menu or the cloud-save dialog closes; the player's input pass turns it
    // into Start at its next update, once no menu holds the unit's input.
    bool mStartPending = false;
    bool mStepOneFrame = false;  // lets one step run while paused
    int32_t mFrameCount = 0;     // 0 while no map runs; 1 when a map starts; +1 per world step
    // Spawned obstacles take ids above the base also in a world never cleared.
    int32_t mNextObstacleId = kObstacleIdBase;
    int32_t mNextUnitId = 0;
    int32_t mNextProjectileId = 0;
    int32_t mMaxPrebakeGroups = 0;
    // The draw manager's world effect, copied at the start of each draw pass; every group batch of
    // the pass opens with it.
    uint32_t mDrawEffect = 0;
    BeginRequest mBeginRequest = BeginRequest::NONE;
    float mWorldTime = 0.0f;  // seconds: the sum of the scaled steps
    float mRealTime = 0.0f;   // seconds: the sum of the unscaled steps
    // How fast the world runs: 1 at rest, always above 0. Entities scale it by their
    // TimeModifierFraction.
    float mSpeedModifier = 1.0f;
    float mSpeedModifierTarget = 1.0f;
    float mSpeedModifierRate = 1.0f;      // modifier units per second
    float mSpeedModifierDuration = 0.0f;  // seconds before the target falls back to 1
    float mPrebakeScale = 1.0f;
    Color mLoadBackgroundColor = Color(0xFF000000u);
    SortScoreSystem* mSortScoreSystem = nullptr;
    OutlineList* mOutlineList = nullptr;
    GroupManager* mGroupManager = nullptr;
    UnitManager* mUnitManager = nullptr;
    ObstacleManager* mObstacleManager = nullptr;  // the obstacle manager's own instance
    ProjectileManager* mProjectileManager = nullptr;
    Map mMap;  // the loaded map's record
    EntityManager* mEntityManager = nullptr;  // the world's entity manager, given to the member Init
    std::string mNextMapName;
    std::vector<MapThing*> mActivationScratch;
    std::vector<Thing*> mGroupScratch;
    std::vector<MapThing*> mMissingDataMapThings;
    std::vector<std::unique_ptr<GameEvent>> mPendingGameEvents;
    std::vector<ThingManager*> mThingManagers;  // units, projectiles, obstacles; not owning
    // The frame's shadow-casting lights and the drawable indices of its light occluders, for the
    // shadow maps.
    std::vector<ShadowMapComponent::LightRecord> mShadowLights;
    std::vector<uint32_t> mOccluderDrawables;
    // The frame's model sheet entries; kept to reuse their storage.
    std::vector<ModelSheetEntry> mModelSheetEntries;
    std::vector<IRenderComponent*> mDrawList;
    std::vector<std::unique_ptr<GameEvent>> mGameEvents;
    std::vector<HashGuid> mPerfHighlightGroups;
    std::vector<HashGuid> mPrebakeGroups;
    GroupDrawMap mGroupDrawLists;
    GroupDrawMap mModelDrawLists;
    GroupDrawMap mTextDrawLists;
    GroupDrawMap mAnimationDrawLists;
    GroupDrawMap mLightDrawLists;
    tsl::robin_map<ThingSystemType, std::unique_ptr<ThingSystem>> mThingSystems;
    std::unordered_map<HashGuid, ThingSet, HashGuidHash> mGroupThings;
    std::unordered_map<int32_t, MapThing*> mInactiveMapThings;
    std::unordered_map<int32_t, Thing*> mThings;
    ThingSet mDirtyThings;
    struct AttachEntry
    {
        Thing* mThing = nullptr;
        int32_t mMapThingId = 0;
    };
    std::deque<AttachEntry> mAttachStack;

private:
    // The next id of a family's counter, reported when outside (minimum, maximum].
    static int32_t NextIdInRange(int32_t& counter, int32_t minimum, int32_t maximum);
    void EaseSpeedModifier(float dt);
    // Gathers the frame's drawables into the group lists on the job system.
    void GatherDrawables();
    // Fills mShadowLights and mOccluderDrawables from the frame's lists and records the shadow maps.
    void DrawShadowMaps();
    // One sort entry per visible group with components, the two skipped layers left out; a group
    // over its sort budget is reported (at a debug zoom of 1 or more) and kept.
    std::vector<SortEntry> CollectSortEntries(int32_t skipA, int32_t skipB, float debugZoom);
    // The group walk of the layer rendering.
    void WalkLayers(LayerPass& pass, const FixedLayerOptions& fixed, App* app);
    // The options DrawExtents and DrawIds: the debug view and the id label of every thing of the
    // visible groups' lists, and the debug view of the active projectiles without animation.
    void DrawLayerExtents(const std::vector<MapThingGroup>& groups);
    // Empties the world entity manager's pending commands (a step that does not run).
    void DiscardEntityCommands();
    void DeleteOwnedObjects();
    // The creation pass of CreateMapThings over the group manager's map things.
    void CreateMapThingsPass();
    // Creates the obstacles attached to a new root, depth first, each list in its order.
    void CreateAttachedObstacles(Obstacle* root, const MapThing* rootMapThing);
};

}  // namespace vel
