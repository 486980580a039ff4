#pragma once
// AnimationManager: one per drawing layer (World, GUI, Launch, Debug), owning the animations of
// its layer. sManagers is null before Init and after Exit. Each layer has its name, registration
// budget (World 600, GUI 512, Launch 64, Debug 4096, each times VfxManagerCapMultiplier), entity
// manager (World and Debug: 0, GUI: 1, Launch: 2) and statistic labels.
//
// A manager takes its animations from pools, one per animation kind (see AnimationPool.h), chosen
// by the record's AnimationType (ConstantNoUpdate shares the Constant pool; a model record takes the
// model pool; Graft and Text records have none; a texture without record takes the dataless
// pool). Each animation gets an entity of the layer's entity manager carrying its AnimHandle.
//
// Creation resolves a name through the swap table, its record, Random records and the record's
// conditions, sets the animation up from the record and, on the registering paths (CreateAnimation,
// CreateAnimationAtLocation, CreateAnimationOnThing), registers it; the other paths leave it to
// their caller, which destroys it.
//
// The list (mAnimations, with one update flag each in mUpdateList) holds the registered
// animations. DestroyAnimation frees an animation and its child chain through their pools,
// destroys their entities and takes listed ones out of the list in constant time each (the last
// entry moves into the gap), so the list never holds more than the animations alive and the pools
// never more slots than the most alive at once plus the reuse threshold.
//
// All of it runs on the main thread; Register reports a second thread entering.
//
// Update and the draw gathering (AnimationManagerUpdate.cpp) step and gather the listed
// animations; reloading and the debug view are in AnimationManagerDebug.cpp.
#include "Code/Debug/LeastForm.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/SingleThreadGuard.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/World/GroupDrawMap.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vel
{

class Animation;
class AnimationData;
class Camera;
class DatalessAnimation;
class EntityManager;
class IAnimationPool;
class Thing;
struct Job;

enum class AnimationLayer : uint32_t
{
    World = 0,
    GUI = 1,
    Launch = 2,
    Debug = 3,
    Count = 4,
};

class AnimationManager
{
public:
    static AnimationManager* sManagers[static_cast<uint32_t>(AnimationLayer::Count)];
    // Counts the managers' ends (Exit): an animation held since an earlier count is gone with its
    // manager, so a holder that outlives the managers compares counts instead of touching it.
    static uint32_t sGeneration;

    // Creates the four managers in layer order.
    static void Init();
    // Destroys them and their animations.
    static void Exit();

    // Animation names replaced by others (the script's swaps): replaced name to replacement.
    static std::unordered_map<HashGuid, HashGuid, HashGuidHash> sSwapTable;
    // The name after following sSwapTable; a name without entry is returned unchanged. A cycle in
    // the table is reported ("Animation swap loop at %s") after one step more than the table has
    // entries, and the name reached then is returned.
    static HashGuid GetSwappedAnimation(HashGuid name);
    // The record after following sSwapTable. A replacement without record is reported ("Animation
    // does not exist: %s") and so is a cycle, as in GetSwappedAnimation: null for both, and for null.
    static AnimationData* ResolveSwappedData(AnimationData* data);
    // True for the empty name and for the reserved name "null": no animation is made of them.
    static bool IsNullAnimationName(HashGuid name);
    // The manager named by the entity's AnimHandle; an entity without one reads as handle 0, the
    // World manager.
    static AnimationManager* ForEntity(Entity entity);
    // The record a Random record picks for the location and owner (after swaps): each Random record
    // passed plays its sound (on the owner, else at the location) and picks one of its entries
    // uniformly on the calling thread's generator; other records are themselves. Null for null
    // ("data == null"), an empty list ("data.Random.empty()"), an entry naming no record, and past
    // 32 Random records in a row ("Random animation loop at %s").
    static AnimationData* ResolveRandomData(AnimationData* data, Vector2 location, Thing* owner);

    // The common creation step: an animation of the record (after swaps and Random picks) at the
    // location for the owner, muted or not, set up from the record and not registered. Null for a
    // null record (reported "data == null"), a RequiresUnblocked record at a blocked location, an
    // IgnoreIfMinConfigPreset record under the Low preset, and a record of a kind without pool
    // ("pool == null"). The draw group is the record's GroupName, else the spawner's.
    Animation* CreateFromData(AnimationData* data, Vector2 location, Thing* owner, bool muted, Animation* spawner);
    // Creates the named animation without registering it: null for a null name, a name without
    // record ("Unable to find animation data: %s") and a DieWithOwner record without owner.
    Animation* NewAnimation(HashGuid name, Vector2 location, Thing* owner, bool muted, Animation* spawner);
    // Creates the named animation without registering it, without any report for a name without
    // record (lights use it for names that may be textures).
    Animation* NewAnimationQuiet(HashGuid name, Vector2 location, Thing* owner, bool muted);
    // Creates the named animation on the thing (at location zero: it follows the thing) without
    // registering it; null without record, silently.
    Animation* NewAnimationOnThing(HashGuid name, Thing* thing, bool muted);
    // Creates the named animation of the launch screen's records on the Launch manager, not
    // registered; a name without record is reported.
    static Animation* NewLaunchAnimation(HashGuid name, Vector2 location);
    // A data-less animation showing the texture at the location, or on the thing, with the draw
    // offset, not registered; null for the empty name.
    Animation* NewDatalessAnimation(HashGuid texturePath, Vector2 location, Vector2 drawOffset);
    Animation* NewDatalessAnimationOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset);

    // Creates the named animation at a location without owner and registers it; null as
    // CreateAnimation, and for a DieWithOwner record.
    Animation* CreateAnimationAtLocation(HashGuid name, Vector2 location);
    // Creates the named animation for the owner (may be null) at the location and registers it; the
    // spawner (may be null) is the animation whose effect it is. Null while EnableVfx is off, for a
    // null name, a name without record ("Unable to find animation data: %s"), a refused creation
    // and a refused registration.
    Animation* CreateAnimation(HashGuid name, Thing* owner, Vector2 location, Animation* spawner);
    // Creates the named animation on the thing and registers it; null while EnableVfx is off and,
    // without report, for a name without record.
    Animation* CreateAnimationOnThing(HashGuid name, Thing* thing);
    // Destroys the animation and its child chain (their entities too): each is freed through its
    // pool and leaves the list. The chain ends at an animation this manager does not hold, which
    // is left alone.
    void DestroyAnimation(Animation* animation);
    // DestroyAnimation under the name the registration budget uses.
    void DestroyChain(Animation* animation) { DestroyAnimation(animation); }
    // Lists the animation for update and drawing: true when accepted. Over the budget
    // (mAnimationBudget x VfxManagerCapMultiplier, truncated) the list's names are dumped to the
    // log, "Vfx Budget Exceeded (%d / %d). Worst Offender: %s, (%d). ..." is reported and the
    // animation and its chain are destroyed. Sets the sort fields (from the owner, by mSortCounter,
    // or from the location with its render-state box), stops the PermanentVfxCap-th older
    // CancelOverCap animation counted from the newest, and joins the world's sort-score system.
    bool Register(Animation* animation);

    // --- By name; each walks the list in order. An owner matches only its own animations; a null
    // owner only animations without owner. The empty name matches every record. ---
    // Stops matches by record name or by the name they were chained from (mChainedFrom); hidden
    // with preventChain.
    void StopAnimations(HashGuid name, Thing* owner, bool preventChain);
    // Lets matches by record name finish their current run.
    void StopLoopingAnimations(HashGuid name, Thing* owner);
    // Colours the animations of the record and their chains where their names pass applyTo.
    void ColorAnimations(HashGuid name, HashGuid applyTo, Color colour);
    // Sets (or adds to) the parallax of the animations drawn in the group.
    void SetGroupParallax(HashGuid group, float parallax, bool additive);
    // Stops and destroys every listed animation, takes it out of the world, empties the lists and
    // forgets every swap (the table is shared by all managers).
    void Clear();
    // Clear, then the pools give back what they can.
    void ClearAndTrim();
    // (record name, count) of the list or of this frame's spawned effects, most frequent first,
    // equal counts in ascending string-id order.
    using NameCounts = std::vector<std::pair<HashGuid, int32_t>>;
    NameCounts CountAnimationsByName() const;
    NameCounts CountFrameSpawnsByName() const;
    // The slot at the index of the manager's pool of the type, in use or freed (a freed slot holds
    // a disposed animation); null for a type without pool or an index past the pool's slots.
    Animation* GetAnimation(uint32_t poolType, uint32_t poolIndex) const;
    // The pool of an AnimationType value; null for Random, Graft, Text and values past Model.
    IAnimationPool* GetPool(uint32_t poolType) const;

    // The live animations the manager holds.
    uint32_t GetAnimationCount() const;

    // --- The per-step update and the draw gathering (AnimationManagerUpdate.cpp) ---
    // One step of the manager's animations (main thread): the flagged ones run their Update in
    // range jobs of at most kUpdateGrain animations, then a serial pass finishes each active one's
    // step (UpdateChain), replaces an ended one by its ChainTo successor, destroys it, compacts the
    // lists and checks the active budget (625 x VfxManagerCapMultiplier). Animations registered
    // during the pass join behind the visited ones and are first updated in the next step. When
    // the two lists differ in length (reported), the pass walks the shorter.
    void Update(float dt);
    static constexpr uint64_t kUpdateGrain = 50;
    static constexpr float kActiveBudget = 625.0f;
    // The root job over positions [0, count) (not yet run): a range above the grain halves into
    // two child jobs named "<name> %04llu-%04llu", a range within it updates its animations.
    Job* CreateUpdateJob(uint64_t count, float dt, uint64_t grain, const char* name);
    static void UpdateAnimsJob(Job* job);
    // Update of the flagged animations of positions [first, end); any thread.
    void UpdateAnimsRange(uint64_t first, uint64_t end, float dt);
    // Files each visible animation of positions [first, end) into the world's draw lists (a
    // stopped one only while its successor is to come), sets its update flag for the next step and
    // adds or removes the entity's SkipUpdate for an animation updated only while seen. Ranges of
    // one manager may be gathered on several threads at once; the range stops at the shorter list.
    static void GatherAnimsToDrawRange(AnimationManager* manager, uint64_t first, uint64_t end, GroupDrawMap* drawMap);
    // Adds the drawn count to the dashboard's "Anim/Vfx Drawn" counter.
    void ReportDrawnCount() const;
    std::atomic<uint32_t> mDrawnCount{0};
    // The changed data file reaches every listed animation in list order (AnimationManagerDebug.cpp).
    void ReloadAnimationData(const char* path);
    // Every texture the watcher reported changed is removed from the asset manager and fetched again
    // by the listed animations whose record names it and by the things whose main animation shows
    // it; a colour-grading record built from it is made again. Takes the watcher's lock for the
    // whole run and empties the set.
    static void HotLoadTextures();
    // The animation debug view of the World manager, an ImGui window with UseNewDebugDisplays, else
    // overlay text from the overlay position: the animation count, the ten most frequent names
    // (refreshed on the button, or with Auto Refresh every 32nd call) and the animations near the
    // cursor (screen pixels).
    static void DrawDebugWindow(Vector2 overlayPosition, Vector2 cursor, const Camera& camera);
    // The overlay-text form of the debug view, from the overlay position down; the list ends at the
    // overlay's last line.
    static void DrawDebugOverlay(Vector2 overlayPosition, Vector2 cursor, const Camera& camera);
    // The listed animations drawn within 100 screen pixels of the cursor whose record or group name
    // holds every word of ThingDebugFilter (any letter case).
    std::vector<Animation*> FindNearCursor(Vector2 cursor, const Camera& camera) const;
    // A new copy of the World manager's histogram when `clicked`, or with Auto Refresh once more
    // than 30 calls went by; else the call is counted.
    static void RefreshTopAnimations(bool clicked);
    static constexpr int32_t kTopAnimationsShown = 10;
    static NameCounts sTopAnimations;
    static bool sAutoRefreshTopAnimations;
    static int32_t sTopAnimationsFrames;

private:
    // An ended animation's end animation and ChainTo successor, which takes its place in the
    // owner's attached list and its state.
    void ChainSuccessor(Animation* animation);
    // Takes the flagged positions out of the lists, keeping the others' order, and destroys them.
    void DestroyEnded(const std::vector<uint8_t>& ended);

public:
    AnimationLayer GetLayer() const { return mLayer; }
    const char* GetLayerName() const { return mLayerName.c_str(); }
    const std::string& GetUpdatedStatName() const { return mUpdatedStatName; }
    const std::string& GetDrawnStatName() const { return mDrawnStatName; }
    int32_t GetAnimationBudget() const { return mAnimationBudget; }
    EntityManager* GetEntityManager() const { return mEntityManager; }
    // One flag per entry of GetAnimations: whether that animation is updated in the next update.
    const std::vector<uint8_t>& GetUpdateList() const { return mUpdateList; }
    // The live animations, in creation order until one is destroyed.
    const std::vector<Animation*>& GetAnimations() const { return mAnimations; }

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // The visual effects spawned this frame (the spawners raise them; Update resets them).
    int32_t mFrameSpawnCount = 0;
    std::vector<Animation*> mFrameSpawns;
    // True while Clear runs: an ending animation then creates nothing on its end.
    bool mIsClearing = false;
    // Animations updated in the last post-update pass.
    int32_t mActiveCount = 0;

    // Init makes the managers and Exit destroys them, through the tagged allocator.
    explicit AnimationManager(AnimationLayer layer);
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

private:
    static constexpr uint32_t kPoolTypeCount = 9;
    static constexpr uint32_t kOwnedPoolCount = 5;

    // A dataless animation of the pool for the texture, still to be set up; null for the empty path.
    DatalessAnimation* TakeDataless(HashGuid texturePath);
    // Takes an animation for a new entity from the pool of the type, not listed and still disposed:
    // its set-up (Init, or the dataless kind's own) is the caller's. Null when there is no pool, no
    // entity or no slot left (reported).
    Animation* TakeFromPool(uint32_t poolType);
    void SetSortFields(Animation& animation);
    // Stops the PermanentVfxCap-th listed CancelOverCap animation counted from the newest.
    void CancelOverCap();
    // Lists the animation with its update flag.
    void List(Animation* animation);
    // Whether the animation is the one in the slot its entity's handle names in this manager.
    bool Holds(const Animation* animation, AnimHandle handle) const;
    void RemoveFromList(AnimHandle handle);

    AnimationLayer mLayer;
    int32_t mAnimationBudget = 0;
    int32_t mSortCounter = 0;
    ThreadOwnerWord mRegisterGuard{0};
    EntityManager* mEntityManager = nullptr;
    std::string mLayerName;
    std::string mUpdatedStatName;
    std::string mDrawnStatName;
    IAnimationPool* mPoolsByType[kPoolTypeCount] = {};
    // Book, Model, Slide, Constant, Dataless.
    IAnimationPool* mOwnedPools[kOwnedPoolCount] = {};
    std::vector<Animation*> mAnimations;
    std::vector<uint8_t> mUpdateList;
    // The handle of each list entry, and the list position of each slot of each pool.
    std::vector<AnimHandle> mListHandles;
    std::vector<uint32_t> mListPositions[kPoolTypeCount];
};

}  // namespace vel
