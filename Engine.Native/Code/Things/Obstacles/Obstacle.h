#pragma once
// Obstacle: a placed or spawned thing that is neither unit nor projectile (walls, props, doors,
// breakables), a Thing of mask 0x91 owned by the obstacle manager, which names it by its handle.
//
// Data: every obstacle keeps its own deep copy of its ObstacleData record (mData, with its own
// thing and life blocks); the thing's data pointer points at that copy's thing block, so script
// and hot-load changes never reach the shared record or another obstacle.
//
// Blocking: mGridCategories is the word the grid files the obstacle under. Bit 1 (all obstacles)
// is always set; bits 2 and 3 (stops projectiles, stops units) are recomputed on every change of
// place, height, angle, animation, visibility or attachment and come from the data unless the
// obstacle is attached to another obstacle, its main animation lets its owner pass, its map thing
// turns "Collision" off, or it is lifted above "MaxCollisionZ". A changed bit, and every change
// of place, queues a grid refile; the grid applies it at its next update.
//
// Tree: an obstacle attached to another stores the parent's handle, its depth-first index under
// the root (mChildIndex, the low bits of its sort key) and the handles of its own attached
// obstacles (fewer than kMaxChildren). The manager destroys a tree as a whole.
//
// Lifetime: constructed empty in the manager's table, made live by Init, listed by the manager's
// Add (which ends with FinishSpawn), queued for destruction by MarkDead or QueueRemoval (the
// obstacle's destruction request), destroyed at the manager's next flush. Main thread only,
// except GetDrawRect and IsDrawRectSettled: the draw pass's jobs (the sort's group jobs, the draw
// grid's gather) ask for the draw rectangle of one obstacle at once, so the cache settles through
// its flags word: one caller stores a stale rectangle, the others only read.
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/TransitionHelper.h"
#include "Code/Things/Thing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class Animation;
class ScriptActionArgs;
class Value;
struct Entity;
enum class CollisionCheckType : uint8_t;
enum class ValueChangeType : uint8_t;

class Obstacle : public Thing
{
public:
    static constexpr uint32_t kType = 0x91;
    // The parent handle of an obstacle attached to nothing; no obstacle has handle 0.
    static constexpr uint32_t kInvalidHandle = 0;
    // The limit of mChildren: an obstacle holds at most kMaxChildren - 1 attached obstacles.
    static constexpr size_t kMaxChildren = 64;

    // Bits of mStateFlags.
    static constexpr uint32_t kAlwaysUpdate = 1u << 0;       // stays in the manager's update list
    static constexpr uint32_t kDrawRectDirty = 1u << 1;      // mDrawRect must be recomputed
    static constexpr uint32_t kHasModelAnimation = 1u << 2;  // bounds change every step
    static constexpr uint32_t kDrawRectStoring = 1u << 3;    // a caller is storing mDrawRect

    Obstacle();
    // Copies run CopyFrom after the thing's own copy; each copy owns its own data record.
    Obstacle(const Obstacle& other);
    Obstacle(Obstacle&& other) noexcept;
    Obstacle& operator=(const Obstacle& other);
    Obstacle& operator=(Obstacle&& other) noexcept;
    ~Obstacle() override = default;
    // The obstacle's own fields from `other`, the data deep-copied.
    void CopyFrom(const Obstacle& other);

    // --- Made live by the manager ---
    // Makes a constructed obstacle live from its data and map thing (either may be null: null data
    // is reported and makes nothing live). Spawned obstacles take the world's next obstacle id,
    // obstacles from a map thing keep its id.
    void Init(Entity entity, uint32_t handle, const ObstacleData* data, MapThing* mapThing, Vector2 location,
              const std::vector<HashGuid>& groupNames, HashGuid extraGroup);
    // The manager's last step of adding: the location is refreshed (so the blocking bits are
    // computed and the first refile queued) and, when asked, the spawn trigger is raised.
    void FinishSpawn(bool triggerOnSpawn);

    // --- Blocking and grid filing ---
    bool StopsUnits() const;
    bool StopsProjectiles() const;
    bool ComputeStopsUnits() const;
    bool ComputeStopsProjectiles() const;
    // Store the computed bit; a changed bit queues a refile.
    void UpdateStopsUnits();
    void UpdateStopsProjectiles();
    // The grid files the obstacle under mGridCategories over its bounds' cells at its next update.
    void QueueGridRefile();
    // What every change of place, angle, height, attach offset or visibility runs: draw rectangle,
    // draw grid, useable entry, light, occluder polygon, draw systems, blocking bits, attached
    // animations and the grid refile. Nothing once disposed.
    void OnChanged();
    // The draw rectangle is computed again on its next use, and the draw grid forgets it.
    void MarkDrawRectDirty();
    // Whether the obstacle must be updated every step: a visible animation that runs, a scripted
    // move under way or a screen-edge target.
    bool ComputeAlwaysUpdate() const;
    // Whether the main animation's chain, or an attached obstacle's (depth first), has a visual
    // effect to run.
    bool HasAnimationToUpdate() const;

    // Changes a field of the obstacle's own data by its data name (an unknown name is reported
    // and changes nothing), then refreshes the obstacle as a visibility change does.
    void SetScriptProperty(const char* property, const Value& value, ValueChangeType change);

    // --- Occlusion ---
    // Whether the obstacle hides `other` and should fade: never at a scale other than exactly 1,
    // nor when its draw group or sort order puts it behind; then by screen rectangles for a
    // screen-located obstacle, else by the other's location against the occlusion area.
    bool Occludes(Thing* other);
    // Fades the body toward "OcclusionOpacity" and the "OcclusionBaseAnim" in; nothing for a
    // negative opacity. Without thing data it is reported and does nothing.
    void Occlude();
    // Fades back; true once fully back (at once for a negative opacity or without thing data).
    bool Unocclude();

    // --- Per-step operations (the manager's update) ---
    // Whether the obstacle may leave the update list: nothing keeps it awake (a running visible
    // animation, physics that moves, a scripted move or a screen-edge target).
    bool CanSleep();
    // Steps the main animation; runs on worker threads, touching nothing but that animation.
    void AdvanceAnimation(float dt);
    // After every animation job of the step: a finished animation chains on or falls back.
    void PostUpdateAnimation(float dt);
    // The physics push of the step, its time undone from the world's slow-down by the fraction.
    void UpdatePhysics(float dt);
    // Screen-edge tracking, then the scripted move.
    void UpdateMovement(float dt);

    // --- Movement ---
    // Moves by delta with collision handling, in equal sub-steps of under 8 units
    // (int(|delta| / 8) + 1 of them from a squared length of 64); true when any was pushed back.
    bool ShiftWithCollision(Vector2 delta);
    // One sub-step: the grid pushes the obstacle out of what stops units, and the tree moves.
    bool PhysicsStep(Vector2 delta);
    // The scripted move to destination (speed over duration when speed > 0; args "Additive",
    // "Distance", "Angle" re-target a move under way, "ScreenEdgeTargetId" starts tracking).
    void Move(Vector2 destination, Thing* target, float duration, float speed, bool smoothStep, float easeIn,
              float easeOut, ScriptActionArgs& args, float timeModifierFraction);
    // Both moves end where they are.
    void Stop();
    bool IsStopped() const;
    // The end of the move under way, else the location.
    Vector2 GetMoveTarget() const;
    // The whole tree moves by the same offset.
    void Teleport(Vector2 location) override;
    // Whether the obstacle would fit at the destination; nothing moves.
    bool MoveTo(Vector2 destination, CollisionCheckType obstacleCheck, CollisionCheckType unitCheck, bool ignored,
                bool checkObstacles, bool checkUnits) override;
    // Obstacles only, tested for holding the destination point.
    bool MoveToDefault(Vector2 destination);
    // True when no unit touches the 4 x 4 square centred on the point.
    static bool IsAreaFree(Vector2 point);

    // --- Attachment tree ---
    // Inserts the child before index (appends for an index outside the list); refuses the
    // kMaxChildren-th child with a report.
    void AddChild(uint32_t childHandle, int32_t index);
    // Appends the attached obstacle's handle and makes this obstacle its parent; past the limit the
    // child is added and reported.
    void AddChild(uint32_t childHandle);
    // Makes the obstacle behave as an attached obstacle.
    void Refresh();
    // Leaves the parent obstacle: blocks and sorts by its data again.
    void DetachFromParent();
    // Moves the obstacle and every obstacle below it by delta.
    void ShiftWithChildren(Vector2 delta);
    // A root stores the key and gives every member of its tree the key with its depth-first index
    // in the low 12 bits, and the root's render state.
    void PropagateSortKey(uint64_t sortKey);
    // Calls visit on this obstacle and every obstacle below it, depth first, children in order,
    // each once. Trees beyond the fixed capacities are reported and walked from heap storage.
    template <typename Visit>
    void ForEachInTree(Visit visit);

    // --- Thing operations ---
    GameDataType GetDataType() const override { return GameDataType::Obstacle; }
    // Only a root sorts itself; attached obstacles take their key from the tree.
    void UpdateSortKey() override;
    // The thing's extents view, for obstacles with extent points or an interaction and no light,
    // and the facing of an obstacle whose animation has several angles or a model.
    void DrawDebug() override;
    void OnTouchdown(float unused, float verticalSpeed) override;
    bool AddToDrawSystems() override;
    void OffsetZLocation(float delta, bool validate) override;
    // Moves the polygon and bounds by the change (the geometry is not rebuilt), re-places the
    // things attached to it, then OnChanged.
    void SetLocation(Vector2 location) override;
    void SetAngle(float angle) override;
    void SetAttachOffset(Vector2 offset) override;
    void MarkDead() override;
    // Requests the obstacle's destruction at the manager's next flush and marks it dead.
    void QueueRemoval() override;
    void Activate();
    void OnAnimationSet(Animation* animation) override;
    // DrawScreenRelative, DrawWorldRelative, PutDownGently, Stop and Shake first, then the thing's
    // own handling of every action.
    void SetProperty(ScriptActionType action, ScriptActionArgs& args) override;
    // An obstacle attached to a thing is drawn with the gathered obstacles, not through the draw grid.
    void AttachTo(Thing* parent, Vector2 offset) override;
    void Detach() override;
    void OnVisibilityChanged() override;
    // Re-reads the data when the changed file is the one the data came from; keeps handle, place,
    // children and moves.
    void HotLoad(const char* fileName) override;
    using Thing::Dispose;
    bool Dispose(bool fromPublicDispose) override;
    // Cached until the next change; computed on every call, and never kept, for a model animation.
    // Safe for concurrent callers while the obstacle itself does not change.
    Rectangle GetDrawRect() const override;
    // Settled while the cache is fresh and the main animation is no model.
    bool IsDrawRectSettled() const override;
    void ReloadData() override;
    void Defaults() override;
    void RefreshLocation() override;

    uint32_t mStateFlags = 0;
    uint32_t mGridCategories = 0;
    // The thing the obstacle tracks at the screen edge; only ids above 0 count.
    int32_t mScreenEdgeTargetId = -1;
    // The cache of GetDrawRect, which is const; kDrawRectDirty says when it is stale. Written only
    // by the caller that claims it with kDrawRectStoring, read only once kDrawRectDirty is clear.
    mutable Rectangle mDrawRect;
    Animation* mOcclusionAnimation = nullptr;
    ObstacleData mData;
    TransitionHelper mMoveX;
    TransitionHelper mMoveY;
    uint32_t mParentHandle = kInvalidHandle;
    uint32_t mHandle = 0;
    uint32_t mChildIndex = 0;
    std::vector<uint32_t> mChildren;

private:
    // Points the thing's data at this obstacle's own thing block when `other` pointed at its own.
    void AdoptDataOf(const Obstacle& other);
    void CreateLife();
    void CreateMotionComponents();
    bool ComputeStops(bool fromData) const;
    void UpdateMoveTransition(TransitionHelper& transition, float dt);
    void TrackScreenEdge();
    // The walk itself, calling visit(obstacle) through a plain function pointer.
    void WalkTree(void (*visit)(Obstacle&, void*), void* context);
    // Sets or clears the bit; a change queues a refile.
    void StoreGridBit(uint32_t bit, bool value);
};

template <typename Visit>
void Obstacle::ForEachInTree(Visit visit)
{
    WalkTree([](Obstacle& obstacle, void* context) { (*static_cast<Visit*>(context))(obstacle); }, &visit);
}

}  // namespace vel
