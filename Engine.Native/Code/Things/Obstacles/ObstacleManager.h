#pragma once
// ObstacleManager: the owner of every obstacle of the world, a process-wide singleton and the
// world's third ThingManager. Instance makes the manager on first use; the world gives it the
// world's entity manager (Init) and deletes it when the world exits, after which Instance makes a
// fresh one (never a dangling one).
//
// Handles: obstacles live in a HandleManager table (a deque: an obstacle never moves while it
// exists). A handle is generation << 24 | index; index 0 is reserved, so 0 names no obstacle. A
// destroyed obstacle's slot is reused first with the next generation, so stale handles stop
// resolving; Reset restarts the table at index 1, generation 0.
//
// Lists: six sorted vectors of handles (ascending, no duplicates) keyed by ObstacleListKey drive
// the update, the gathered drawing and the occlusion pass. Changing a list or destroying during
// the update is reported and done anyway; Wake and QueueDestroy are the supported ways to change
// membership then. Destruction is queued and carried out at the next flush, as a whole tree: an
// obstacle goes with everything attached below it, at any depth.
//
// The per-step update wakes, animates (on the job system's workers), pushes and moves the awake
// obstacles, raises the movement reactions registered during the step, puts idle obstacles to
// sleep, checks the budgets, fades occluders and flushes the queued destructions. Main thread
// only, or the one loading thread that fills the world while it does not run.
#include "Code/Helpers/HandleManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Span.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/ThingManager.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

class Animation;
class Camera;
class EntityManager;
class MapThing;
class ObstacleData;
class Thing;

enum class ObstacleListKey : uint32_t
{
    All = 0,            // every live obstacle
    Update = 1,         // updated this step
    Gathered = 2,       // drawn through GatherDrawables (screen-located or attached to a thing)
    Animated = 3,       // HasAnimationToUpdate
    OccluderRoots = 4,  // roots of trees holding an obstacle that causes occlusion
    Occludable = 5,     // CanBeOccluded
    Count = 6,
};

class ObstacleManager : public ThingManager
{
public:
    // Ascending handles without duplicates.
    using HandleList = std::vector<uint32_t>;
    // Obstacles updated in one step before the budget report; combat maps' model budgets.
    static constexpr uint32_t kMaxActiveObstacles = 700;
    static constexpr uint32_t kCombatMapMaxObstacleBoneCount = 10;
    static constexpr uint32_t kCombatMapMaxObstacleTriangleCount = 4000;
    // Obstacles per animation job.
    static constexpr uint64_t kAnimationJobGrain = 50;
    // Pending obstacles of one movement-reaction walk.
    static constexpr uint32_t kMaxReactingObstacles = 128;
    // Movement reactions one step can hold; the count wraps past it, dropping the step's earlier
    // registrations.
    static constexpr uint32_t kMaxMovementReactions = 32;

    static ObstacleManager* Instance();
    ~ObstacleManager() override;

    // A second Init is reported; the new entity manager replaces the old.
    void Init(EntityManager& entityManager);
    // One simulation step of dt seconds.
    void Update(float dt) override;
    // The steps of the update over the step's obstacles: animations on the job system (ranges of
    // at most kAnimationJobGrain, then the follow-ups on the calling thread), physics, movement.
    static void UpdateAnimations(Span<Obstacle*> obstacles, float dt);
    static void UpdatePhysics(Span<Obstacle*> obstacles, float dt);
    static void UpdateMovement(Span<Obstacle*> obstacles, float dt);
    // The screen rectangle an occluder hides: its data's occlusion size at its animation's scale
    // when both are set, else its visible rectangle.
    static Rectangle GetOcclusionRect(Obstacle* occluder);
    // The debug views' filter: true when `terms` is empty or every term occurs in the lower-cased
    // record name or the lower-cased draw-group name of the animation.
    static bool PassesDebugFilter(const std::vector<std::string>& terms, const Animation& animation);
    // Destroys every obstacle through the full destruction road; pending wakes are dropped.
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;
    // Empties every list and resets the handle table: handles restart at index 1, generation 0.
    // The pending sets stay.
    void Reset();

    // The creators write the new handle and return it; missing data is reported and gives 0.
    uint32_t Create(uint32_t& outHandle, HashGuid dataName, Vector2 location, const std::vector<HashGuid>& groupNames,
                    HashGuid extraGroup, bool triggerOnSpawn);
    uint32_t CreateFromData(uint32_t& outHandle, ObstacleData* data, Vector2 location,
                            const std::vector<HashGuid>& groupNames, HashGuid extraGroup, bool triggerOnSpawn);
    // With the option FlipMapThings on, the obstacle (never the map record) is mirrored about the
    // map things' mean x.
    uint32_t CreateFromMapThing(uint32_t& outHandle, MapThing* mapThing, bool triggerOnSpawn);

    // The obstacle of a live handle; null for 0, an index past the table or a stale generation.
    Obstacle* GetObstacle(uint32_t handle);
    const Obstacle* GetObstacle(uint32_t handle) const;
    const HandleList& GetList(ObstacleListKey key) const;
    void AddToList(uint32_t handle, ObstacleListKey key);
    void RemoveFromList(uint32_t handle, ObstacleListKey key);
    // Up the attached-to handles to the first obstacle attached to nothing; 0 when one on the way
    // (or the handle itself) no longer resolves. A loop in the links ends the walk after as many
    // steps as there are obstacles, with 0.
    uint32_t GetRootHandle(uint32_t handle) const;
    // Puts the handle into the update list at the next step; ignored before Init.
    void Wake(uint32_t handle);
    // Destroys the obstacle and its tree at the next flush.
    void QueueDestroy(uint32_t handle);
    void FlushDestroys();
    // Re-files every obstacle in the draw grid at once.
    void RefreshDrawGrid();
    // Lets every obstacle re-read its data when the changed file is its data's.
    void HotLoad(const char* fileName);

    // Registers a movement reaction of the obstacle for this step's update: the handle takes the
    // next of the kMaxMovementReactions slots; a full set is reported and starts again at slot 0.
    void AddMovementReaction(uint32_t handle);
    // The registered reactions: slots [0, GetMovementReactionCount()) hold this step's handles.
    const std::array<uint32_t, kMaxMovementReactions>& GetMovementReactions() const { return mMovementReactions; }
    uint64_t GetMovementReactionCount() const { return mNumMovementReactions; }

    // The thing inspector, drawn into the current ImGui window each frame the debug display shows
    // it (or, with UseNewDebugDisplays off, as debug text at `textOrigin`): the things and live
    // projectiles under or near the locked cursor, or the one thing of sThingIdFilter, with their
    // identity, place, groups, colours and script source, largest id first. Nothing before the
    // world's first step. Main thread, inside the debug GUI's frame.
    static void DrawDebugWindow(Vector2 textOrigin, const Vector2& cursorScreen, const Vector2& cursorWorld,
                                const Camera& camera);
    // The inspector's filter state: the id to find (above 0 selects one thing), set in the frame
    // that found it, and the edit buffer of the filter words.
    static int32_t sThingIdFilter;
    static bool sThingIdFound;
    static char sThingFilterBuffer[256];

    // Logs a summary of the obstacles: their count, the count of each name (largest first) and how
    // many obstacles have each number of attached obstacles. A handle that no longer resolves is
    // left out of the per-name and per-child counts. Debug tooling; main thread.
    static void Dump(std::span<const uint32_t> handles);

    const HandleList& GetPendingWakes() const { return mPendingWakes; }
    const HandleList& GetPendingDestroys() const { return mPendingDestroys; }

private:
    ObstacleManager();
    uint32_t CreateObstacle(ObstacleData* data, MapThing* mapThing, Vector2 location,
                            const std::vector<HashGuid>& groupNames, HashGuid extraGroup, bool triggerOnSpawn);
    // Mirrors a new map obstacle's location, angles and body about the map things' mean x.
    void FlipMapObstacle(Obstacle& obstacle, const MapThing& mapThing, const ObstacleData& data);
    void Add(uint32_t handle, bool triggerOnSpawn);
    void Destroy(uint32_t handle);
    void ReportIfUpdating() const;
    // The step's obstacles: those of the update list that resolve, in handle order, from the
    // thread's scratch memory (the heap once that is spent).
    Span<Obstacle*> CollectStepObstacles(std::vector<Obstacle*>& heapFallback);
    uint32_t WakeVisibleAnimated();
    void RaiseMovementReactions();
    void RetireObstacles(Span<Obstacle*> obstacles);
    void CheckBudgets(Span<Obstacle*> obstacles);
    // The occluders' fades of the step; what it counted goes to the dashboard.
    struct OcclusionCounts
    {
        uint32_t mOccluders = 0;
        uint32_t mScreenSpaceOccluders = 0;
    };
    OcclusionCounts UpdateOcclusion();

    bool mInitialized = false;
    bool mUpdating = false;
    EntityManager* mEntityManager = nullptr;
    HandleList mPendingWakes;
    HandleList mPendingDestroys;
    // Scratch of the occlusion pass: the occluders of one tree, the re-filed roots.
    HandleList mScratchHandles;
    std::array<HandleList, static_cast<size_t>(ObstacleListKey::Count)> mLists;
    HandleManager<Obstacle> mHandleManager;
    uint64_t mNumMovementReactions = 0;
    std::array<uint32_t, kMaxMovementReactions> mMovementReactions{};
};

// The filters of the debug windows. Every word must occur (substring, as written) in the thing's
// lower-cased name, its id text or one of its group names; an empty list matches everything.
bool ThingMatchesFilter(const std::vector<std::string>& words, const Thing* thing);
// The words of a filter text: lower-cased, split at spaces, empty pieces dropped.
std::vector<std::string> SplitFilterWords(const std::string& filter);
bool MatchesAllFilterWords(const std::vector<std::string>& words, const std::vector<std::string>& strings);
// Every word must occur in the animation's lower-cased data name (when it has one) or draw group.
bool AnimationMatchesFilter(const std::vector<std::string>& words, const Animation* animation);
// Counts per name, largest count first; equal counts by ascending string id.
std::vector<std::pair<HashGuid, uint32_t>> CountByName(std::span<Thing* const> things);
std::vector<std::pair<HashGuid, uint32_t>> CountByName(std::span<const uint32_t> handles);

}  // namespace vel
