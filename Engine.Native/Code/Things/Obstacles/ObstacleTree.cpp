// The attachment tree: obstacles attached to obstacles move, sort and draw as one from the root.
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Containers/FixedStack.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Things/Light.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

constexpr const char* kTreeOwner = "Obstacles";
constexpr uint32_t kTreeStackSize = 64;
constexpr uint32_t kTreeVisitedBuckets = 128;
// The low twelve bits of a sort key hold an obstacle's place in its tree, 0 to 4095, and the bits
// above are shared by the whole tree.
constexpr uint64_t kChildIndexMask = 0xFFF;

// The pending and visited handles of one walk: fixed storage on the stack, and the heap from the
// moment a tree outgrows it (reported once), so that no obstacle of a large tree is skipped.
class TreeWalkState
{
public:
    TreeWalkState() { mVisited.Init(mBuckets, kTreeVisitedBuckets); }

    void Push(uint32_t handle)
    {
        // Once one handle has spilled, later ones spill too until the heap part is empty. Going
        // back to the fixed stack earlier would break the last-in, first-out order that Pop relies
        // on.
        if (!mPendingSpill.empty() || mPending.Count() >= mPending.Capacity())
        {
            if (mPendingSpill.empty())
                VEL_REPORT("Top >= 0 && Top < Size", kTreeOwner, "index out of bounds: %d >= 0 && %d < %d",
                           mPending.Count(), mPending.Count(), mPending.Capacity());
            mPendingSpill.push_back(handle);
            return;
        }
        mPending.Push(handle);
    }

    bool IsEmpty() const { return mPending.IsEmpty() && mPendingSpill.empty(); }

    // The spilled handles were pushed last, so they come first.
    uint32_t Pop()
    {
        if (!mPendingSpill.empty())
        {
            const uint32_t handle = mPendingSpill.back();
            mPendingSpill.pop_back();
            return handle;
        }
        return mPending.Pop();
    }

    bool WasVisited(uint32_t handle) const
    {
        // After the spill the heap set holds all visits, so the fixed table is no longer asked.
        if (mSpilledVisits)
            return mVisitedSpill.count(handle) != 0;
        const uint64_t slot = mVisited.FindSlot(handle);
        return slot != FixedHashSet32::kNoSlot && mBuckets[slot] == handle;
    }

    void MarkVisited(uint32_t handle)
    {
        // The table moves to the heap before its last bucket is taken: with 128 buckets it holds
        // at most 127 handles.
        if (!mSpilledVisits && mVisited.mCount + 1 >= kTreeVisitedBuckets)
            SpillVisits();
        if (mSpilledVisits)
            mVisitedSpill.insert(handle);
        else
            mVisited.Insert(handle);
    }

private:
    void SpillVisits()
    {
        VEL_REPORT("FixedHashSet32 is full", kTreeOwner, "FixedHashSet32 is full");
        mSpilledVisits = true;
        // Earlier visits are copied over, or the walk would visit those obstacles again. Unused
        // buckets hold no handle and are left out.
        for (uint32_t bucket : mBuckets)
        {
            if (bucket != FixedHashSet32::kUnused)
                mVisitedSpill.insert(bucket);
        }
    }

    uint32_t mStorage[kTreeStackSize];
    uint32_t mBuckets[kTreeVisitedBuckets];
    FixedStack<uint32_t> mPending{mStorage, kTreeStackSize};
    FixedHashSet32 mVisited;
    bool mSpilledVisits = false;
    std::vector<uint32_t> mPendingSpill;
    std::unordered_set<uint32_t> mVisitedSpill;
};

bool HoldsHandle(const std::vector<uint32_t>& handles, uint32_t handle)
{
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

}  // namespace

// Visits each obstacle once, parents before children and children in list order: a root A with
// children B and C, where B has a child D, gives A, B, D, C. The visited handles also make a loop
// of attachments end.
void Obstacle::WalkTree(void (*visit)(Obstacle&, void*), void* context)
{
    ObstacleManager* manager = ObstacleManager::Instance();
    TreeWalkState state;
    state.Push(mHandle);
    while (!state.IsEmpty())
    {
        const uint32_t handle = state.Pop();
        // A handle listed twice is pushed twice before its first visit; it is acted on once.
        if (state.WasVisited(handle))
            continue;
        // The handle is marked before the lookup, so one that no longer leads to an obstacle is
        // looked up only once.
        state.MarkVisited(handle);
        // The start is this obstacle even when the manager does not hold it (a copy, a test's own).
        Obstacle* obstacle = handle == mHandle ? this : manager->GetObstacle(handle);
        if (obstacle == nullptr)
            continue;
        visit(*obstacle, context);
        // Children are pushed in reverse because the last one pushed is popped first.
        for (auto child = obstacle->mChildren.rbegin(); child != obstacle->mChildren.rend(); ++child)
        {
            if (!state.WasVisited(*child))
                state.Push(*child);
        }
    }
}

void Obstacle::ShiftWithChildren(Vector2 delta)
{
    if (delta.x == 0.0f && delta.y == 0.0f)
        return;
    // Everyone gets the same delta, added to their own location, so the distances within the tree
    // do not change.
    ForEachInTree([delta](Obstacle& obstacle) { obstacle.SetLocation(obstacle.mLocation + delta); });
}

void Obstacle::UpdateSortKey()
{
    // An attached obstacle leaves its key alone: it is written when the root passes its own down.
    if (mParentHandle != kInvalidHandle)
        return;
    Thing::UpdateSortKey();
    PropagateSortKey(mSortKey);
}

void Obstacle::PropagateSortKey(uint64_t sortKey)
{
    if (mParentHandle != kInvalidHandle)
        return;
    mSortKey = sortKey;
    // The root's box is copied once and given to the whole tree, so that attached obstacles are
    // compared as if they stood where the root does.
    const IsoBox renderState = mIsoBox;
    uint32_t index = 0;
    ForEachInTree([&](Obstacle& obstacle) {
        // The place in the walk replaces the low bits: a key of 0x5000 gives the root 0x5000 and
        // the third obstacle visited 0x5002. The tree thus sorts together, in walk order.
        obstacle.mSortKey = (sortKey & ~kChildIndexMask) | (index & kChildIndexMask);
        obstacle.mChildIndex = index;
        ++index;
        obstacle.mIsoBox = renderState;
        obstacle.SyncRenderState();
    });
}

void Obstacle::AddChild(uint32_t childHandle, int32_t index)
{
    if (HoldsHandle(mChildren, childHandle))
        return;
    // A child is refused when it would bring the count up to kMaxChildren, so this overload fills
    // the list to one below it at most.
    if (mChildren.size() + 1 >= kMaxChildren)
    {
        VEL_LOG(kLogError, "Obstacle attachment limit of %d reached", static_cast<int32_t>(kMaxChildren));
        VEL_REPORT("false", kTreeOwner, "Obstacle attachment limit of %d reached", static_cast<int32_t>(kMaxChildren));
        return;
    }
    // An index that is negative or past the last child appends instead.
    if (index >= 0 && static_cast<size_t>(index) < mChildren.size())
        mChildren.insert(mChildren.begin() + index, childHandle);
    else
        mChildren.push_back(childHandle);
    // The handle stays in the list even if the manager does not know it. Only the link back to the
    // parent needs the child itself.
    if (Obstacle* child = ObstacleManager::Instance()->GetObstacle(childHandle))
        child->mParentHandle = mHandle;
}

void Obstacle::AddChild(uint32_t childHandle)
{
    Obstacle* child = ObstacleManager::Instance()->GetObstacle(childHandle);
    // Here an unknown handle is not added at all, unlike in the overload that takes an index.
    if (child != nullptr && !HoldsHandle(mChildren, childHandle))
    {
        mChildren.push_back(childHandle);
        child->mParentHandle = mHandle;
    }
    VEL_CHECK(mChildren.size() < kMaxChildren, "mChildren.size() < kMaxChildren", kTreeOwner,
              "Obstacle attachment limit exceeded for %s (%d): %d >= %d", GetDebugName(), mId,
              static_cast<int32_t>(mChildren.size()), static_cast<int32_t>(kMaxChildren));
}

void Obstacle::Refresh()
{
    // An attached obstacle and its light no longer sort by themselves but follow the parent.
    mSortMode = SortMode::FromParent;
    if (mLight != nullptr)
        mLight->mSortMode = SortMode::FromParent;
    UpdateStopsUnits();
    UpdateStopsProjectiles();
    UpdateDrawGrid();
    AddToDrawSystems();
}

void Obstacle::DetachFromParent()
{
    if (mParentHandle == kInvalidHandle)
        return;
    // The parent may already be gone. In that case only this obstacle's side of the link is
    // undone.
    if (Obstacle* parent = ObstacleManager::Instance()->GetObstacle(mParentHandle))
    {
        const auto place = std::find(parent->mChildren.begin(), parent->mChildren.end(), mHandle);
        if (place != parent->mChildren.end())
            parent->mChildren.erase(place);
    }
    // The link is cleared after the parent's list is mended, since it is what finds the parent.
    // From here on UpdateSortKey treats the obstacle as a root again.
    mParentHandle = kInvalidHandle;
    mChildIndex = 0;
    UpdateStopsUnits();
    UpdateStopsProjectiles();
    UpdateDrawGrid();
    AddToDrawSystems();
    const ThingData* data = GetData();
    // Gives back the sort mode from the data in place of the one Refresh set, or isometric if
    // there is no data.
    mSortMode = data != nullptr ? data->mDef.mSortMode : SortMode::Isometric;
}

}  // namespace vel
