/*
 * Orders a draw list by giving each component a 64-bit key and sorting by it, lowest first. Sort
 * pairs each component with its key from BuildKey, which takes the draw order from the scene
 * graph, directly or through a parent or owner. Components that get no place receive the all-ones
 * key, collect at the end, and are then placed among the others by depth before a second sort. The
 * final keys are stored back in the components, where later sorts can read them, so the graph must
 * hold its orders before Sort runs.
 */
#include "Code/World/DrawListSort.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace vel
{
namespace DrawListSort
{
namespace
{

// Merge runs start as insertion-sorted blocks of this many items.
constexpr size_t kMergeBlock = 16;
// Re-sorting the placed-after items by insertion pays while they are few against the list.
constexpr size_t kInsertionFactor = 77;

// The mask keeps the depth inside its own field; stray high bits would otherwise spill into the
// order.
uint64_t Depth(const IRenderComponent& component)
{
    return component.mSortValue & kFieldMask;
}

// The order decides first, then the depth, then the tie-break. Only the tie is masked here, so the
// depth must already fit its field.
uint64_t Compose(int64_t order, uint64_t depth, uint64_t tie)
{
    // A negative order fills the high bits, so it sorts after every known order.
    return (static_cast<uint64_t>(order) << kOrderShift) | (depth << kDepthShift) | (tie & kTieMask);
}

std::optional<int32_t> OrderOf(const IsometricSceneGraph& graph, const IRenderComponent* component)
{
    // A missing component and one without an order look the same to the caller, which then chooses
    // its own fallback.
    if (component == nullptr)
        return std::nullopt;
    return graph.FindOrder(component->mEntity);
}

// order(own) raises o when the graph holds a node for the component itself.
int64_t WithOwnOrder(const IsometricSceneGraph& graph, const IRenderComponent& component, int64_t order)
{
    if (graph.FindNode(component.mEntity) == nullptr)
        return order;
    const std::optional<int32_t> own = graph.FindOrder(component.mEntity);
    // An own order can only move the component later: with order 5, an own order of 8 gives 8 and
    // one of 3 leaves 5.
    return own ? std::max<int64_t>(order, *own) : order;
}

// A unit without a parent starts from order 0; one whose parent has no order is left to be placed
// by depth. The tie of 1 puts the unit after an isometric parent of the same order, whose key has
// depth and tie 0.
uint64_t UnitKey(const Unit& unit, const IsometricSceneGraph& graph)
{
    int64_t order = 0;
    if (const Thing* parent = unit.mParent.Get())
    {
        const std::optional<int32_t> parentOrder = OrderOf(graph, parent);
        if (!parentOrder)
            return kUnplacedKey;
        order = *parentOrder;
    }
    return Compose(WithOwnOrder(graph, unit, order), Depth(unit), 1);
}

// The data draws the animation behind its owner, or its marker on the owner's model lies behind.
bool DrawsBehindOwner(const Animation& animation, const Thing& owner)
{
    const AnimationData* data = animation.Data();
    if (data == nullptr)
        return false;
    if (data->mDef.mDrawBehindOwner)
        return true;
    const AnimationDef& def = data->mDef;
    const Animation* ownerAnimation = owner.mAnimation;
    // Both marker names must be set and the owner's animation must be a model. The type test also
    // makes the static_cast below valid.
    if (def.mGrannyAttachedMarkerLocation.empty() || def.mGrannyDrawBehindMarkerLocation.empty() ||
        ownerAnimation == nullptr || ownerAnimation->GetType() != Animation::kModelType)
        return false;
    return static_cast<const ModelAnimation*>(ownerAnimation)
        ->IsMarkerBehindBone(def.mGrannyAttachedMarkerLocation, def.mGrannyDrawBehindMarkerLocation);
}

// Takes the owner's order, or one less to be drawn behind it: an owner at 7 gives 6. The
// animation's own order is applied last, so if it has 9 in the graph the result is 9 after all.
uint64_t AnimationKey(const Animation& animation, const IsometricSceneGraph& graph)
{
    int64_t order = 0;
    if (const Thing* owner = animation.mOwner)
    {
        const std::optional<int32_t> ownerOrder = OrderOf(graph, owner);
        if (!ownerOrder)
            return kUnplacedKey;
        order = *ownerOrder;
        // Behind an owner drawn first the order stays 0: one less would sort after everything.
        if (order > 0 && DrawsBehindOwner(animation, *owner))
            --order;
    }
    return Compose(WithOwnOrder(graph, animation, order), Depth(animation), 1);
}

// A member of an attachment tree shares its root's order and follows the others by its index.
uint64_t TreeMemberKey(const Obstacle& obstacle, const IsometricSceneGraph& graph)
{
    const ObstacleManager* manager = ObstacleManager::Instance();
    const Obstacle* root = manager->GetObstacle(manager->GetRootHandle(obstacle.mHandle));
    const std::optional<int32_t> order = OrderOf(graph, root);
    // Without an order for the root the member keeps the key it already has, rather than being
    // placed by depth.
    if (!order)
        return obstacle.mSortKey;
    // The depth field stays 0, so members line up by index alone: a root order of 12 and index 3
    // sort after index 2 of the same tree, whatever their depths.
    return (static_cast<uint64_t>(*order & kFieldMask) << kOrderShift) | (obstacle.mChildIndex & kTieMask);
}

uint64_t ChainKey(const Obstacle& obstacle, const IsometricSceneGraph& graph)
{
    const Thing* top = &obstacle;
    uint64_t steps = 0;
    // Climbs until a parent is missing or a component is not placed by its own parent. The parents
    // must not form a loop, or the climb would not end.
    while (top->mSortMode == SortMode::FromParent)
    {
        const Thing* parent = top->mParent.Get();
        if (parent == nullptr)
            break;
        top = parent;
        ++steps;
    }
    const std::optional<int32_t> topOrder = OrderOf(graph, top);
    // The number of steps is the tie-break, so at equal order and depth a grandchild (2) follows a
    // child (1). An unknown top counts as order 0, not as unplaced as in UnitKey.
    return Compose(WithOwnOrder(graph, obstacle, topOrder.value_or(0)), Depth(obstacle), steps);
}

uint64_t ObstacleKey(const Obstacle& obstacle, const IsometricSceneGraph& graph)
{
    // The attachment tree is tested first, so an obstacle that has both a parent handle and a
    // parent is sorted with its tree.
    if (obstacle.mParentHandle != 0)
        return TreeMemberKey(obstacle, graph);
    if (obstacle.mParent.Get() != nullptr)
        return ChainKey(obstacle, graph);
    return obstacle.mSortKey;
}

// Placed by an owner or parent: its order when the graph knows it, else its key with the
// component's own tie-break.
uint64_t OwnedKey(const IRenderComponent& component, const IRenderComponent& owner, const IsometricSceneGraph& graph)
{
    // The tie comes from the component's entity, so things that share an owner and a depth keep
    // the same order from frame to frame.
    const uint64_t tie = component.mEntity.ToWord() & kTieMask;
    if (const std::optional<int32_t> order = OrderOf(graph, &owner))
        return Compose(*order, Depth(component), tie);
    // The owner's key here is the one it had before this sort, since Sort stores new keys only at
    // its end.
    return (owner.mSortKey & ~kTieMask) | tie;
}

uint64_t LightKey(const Light& light, const IsometricSceneGraph& graph)
{
    const Thing* owner = light.GetOwnerThing();
    if (owner == nullptr)
        return light.mSortKey;
    // An obstacle in a tree is replaced by its root, because the members are drawn by the root's
    // order. If no root is found, the obstacle itself stays the owner.
    if (const Obstacle* obstacle = owner->cast<Obstacle>())
    {
        const ObstacleManager* manager = ObstacleManager::Instance();
        if (const Obstacle* root = manager->GetObstacle(manager->GetRootHandle(obstacle->mHandle)))
            owner = root;
    }
    return OwnedKey(light, *owner, graph);
}

uint64_t ProjectileKey(const Projectile& projectile, const IsometricSceneGraph& graph)
{
    const Thing* parent = projectile.mParent.Get();
    if (parent == nullptr)
        return kUnplacedKey;
    return OwnedKey(projectile, *parent, graph);
}

uint64_t FromParentKey(const IRenderComponent& component, const IsometricSceneGraph& graph)
{
    if (const Unit* unit = component.cast<Unit>())
        return UnitKey(*unit, graph);
    if (const Animation* animation = component.cast<Animation>())
        return AnimationKey(*animation, graph);
    if (const Obstacle* obstacle = component.cast<Obstacle>())
        return ObstacleKey(*obstacle, graph);
    if (const Light* light = component.cast<Light>())
        return LightKey(*light, graph);
    if (const Projectile* projectile = component.cast<Projectile>())
        return ProjectileKey(*projectile, graph);
    VEL_REPORT("unhandled FromParent component type", nullptr, "unhandled FromParent component type %u",
               component.GetType());
    // An unknown type is reported and keeps its present key, so it is still drawn.
    return component.mSortKey;
}

// Gives the placed-after items (the last `unplaced` ones) their keys: just before the first placed
// item of smaller depth, with an order one less than that item's.
void PlaceUnplaced(SortItem* items, size_t count, size_t unplaced)
{
    // The first sort has moved the all-ones keys to the end, so the items before this index all
    // have real keys.
    const size_t placed = count - unplaced;
    for (size_t i = placed; i < count; ++i)
    {
        const IRenderComponent& component = *items[i].mComponent;
        const int32_t depth = static_cast<int32_t>(component.mSortValue);
        // An order of -1 fills the order bits, so an item that finds no placed item of smaller
        // depth is drawn last.
        int64_t order = -1;
        for (size_t j = 0; j < placed; ++j)
        {
            if (static_cast<int32_t>(items[j].mComponent->mSortValue) < depth)
            {
                // With placed depths 50, 30 and 10 at orders 1, 2 and 3, an item of depth 20 stops
                // at the third and gets order 2. It then shares that order with the second, and
                // the depth field decides between them.
                order = static_cast<int64_t>(items[j].mKey >> kOrderShift) - 1;
                break;
            }
        }
        items[i].mKey = Compose(order, Depth(component), component.mEntity.ToWord());
    }
}

// Scratch from the thread's allocator when it can hold the request, else from the heap; the
// allocator is never asked for more than it has, so a long list is not a fault.
SortItem* TakeScratch(ThreadBumpAllocator& allocator, size_t count, std::unique_ptr<SortItem[]>& heap)
{
    const uint64_t bytes = count * sizeof(SortItem);
    // The smaller of offset and capacity is subtracted so that the unsigned result cannot wrap
    // below zero.
    const uint64_t free = allocator.GetCapacity() - std::min(allocator.mOffset, allocator.GetCapacity());
    // The alignment is added as the largest padding the block could need.
    if (bytes + alignof(SortItem) <= free)
        if (void* block = allocator.Alloc(bytes, alignof(SortItem)))
            return static_cast<SortItem*>(block);
    // The caller's pointer owns this memory, so it must live as long as the returned items are
    // used.
    heap.reset(new SortItem[count]);
    return heap.get();
}

}  // namespace

// Items move only past strictly greater keys, so equal keys keep their order. The cost is close to
// linear when few items are out of place, which is why Sort uses it for the second pass.
void InsertionSort(SortItem* items, size_t count)
{
    for (size_t i = 1; i < count; ++i)
    {
        const SortItem item = items[i];
        size_t j = i;
        for (; j > 0 && items[j - 1].mKey > item.mKey; --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

// Merges runs of 16, 32, 64 and so on, swapping the two arrays after each pass. Forty items start
// as runs of 16, 16 and 8, become 32 and 8, then 40. The buffer must hold count items and not
// overlap the list.
void MergeSort(SortItem* items, SortItem* buffer, size_t count)
{
    for (size_t start = 0; start < count; start += kMergeBlock)
        InsertionSort(items + start, std::min(kMergeBlock, count - start));
    SortItem* from = items;
    SortItem* to = buffer;
    for (size_t width = kMergeBlock; width < count; width *= 2)
    {
        for (size_t left = 0; left < count; left += 2 * width)
        {
            // The limits are cut to count, so a last run without a partner has an empty right half
            // and is simply copied across.
            const size_t middle = std::min(left + width, count);
            const size_t right = std::min(left + 2 * width, count);
            size_t a = left;
            size_t b = middle;
            size_t out = left;
            // Ties take the left run first, which keeps the sort stable.
            while (a < middle && b < right)
                to[out++] = from[b].mKey < from[a].mKey ? from[b++] : from[a++];
            while (a < middle)
                to[out++] = from[a++];
            while (b < right)
                to[out++] = from[b++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the buffer and has to be copied back.
    if (from != items)
        std::memcpy(items, from, count * sizeof(SortItem));
}

// Sorts by one byte at a time from the lowest to the highest, each pass keeping the order of the
// one before. The count must be at least 1, because the first item is read in every pass;
// SortByKey sees to that.
void RadixSort(SortItem* items, SortItem* buffer, size_t count)
{
    uint32_t histograms[8][256] = {};
    // All eight histograms can be counted up front because the passes move items but never change
    // their keys.
    for (size_t i = 0; i < count; ++i)
        for (uint32_t pass = 0; pass < 8; ++pass)
            ++histograms[pass][(items[i].mKey >> (pass * 8)) & 0xFF];

    SortItem* from = items;
    SortItem* to = buffer;
    for (uint32_t pass = 0; pass < 8; ++pass)
    {
        uint32_t* histogram = histograms[pass];
        const uint32_t firstByte = (from[0].mKey >> (pass * 8)) & 0xFF;
        // A byte on which every item agrees changes no order.
        if (histogram[firstByte] == count)
            continue;
        uint32_t offset = 0;
        for (uint32_t b = 0; b < 256; ++b)
        {
            const uint32_t size = histogram[b];
            // Turns counts into start positions: counts of 3, 0 and 2 become 0, 3 and 3.
            histogram[b] = offset;
            offset += size;
        }
        // Items are taken front to back, so those with equal bytes stay in the order of the
        // earlier passes; without that the lower bytes would be lost.
        for (size_t i = 0; i < count; ++i)
            to[histogram[(from[i].mKey >> (pass * 8)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    // Skipped bytes make the number of swaps vary, so the array that holds the result is known
    // only now.
    if (from != items)
        std::memcpy(items, from, count * sizeof(SortItem));
}

// Both sorts are stable, so the threshold affects speed and never the order of the result.
void SortByKey(SortItem* items, SortItem* buffer, size_t count)
{
    if (count < 2)
        return;
    if (count > kRadixThreshold)
        RadixSort(items, buffer, count);
    else
        MergeSort(items, buffer, count);
}

uint64_t BuildKey(const IRenderComponent& component, const IsometricSceneGraph& graph)
{
    switch (component.mSortMode)
    {
        case SortMode::Isometric:
        {
            const std::optional<int32_t> order = graph.FindOrder(component.mEntity);
            // Depth and tie stay 0, so whatever is placed from this component with the same order
            // and a nonzero tie comes after it.
            return order ? static_cast<uint64_t>(*order & kFieldMask) << kOrderShift : kUnplacedKey;
        }
        case SortMode::Secondary:
            return kUnplacedKey;
        case SortMode::FromParent:
            return FromParentKey(component, graph);
        default:
            // Other modes keep the key the component already carries.
            return component.mSortKey;
    }
}

void Sort(std::vector<IRenderComponent*>& list, const IsometricSceneGraph* graph)
{
    const size_t count = list.size();
    if (count == 0)
        return;
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    // Opened before the first scratch request, so both arrays fall within the scope.
    ScratchScope scope(allocator);
    std::unique_ptr<SortItem[]> heapItems;
    std::unique_ptr<SortItem[]> heapBuffer;
    SortItem* items = TakeScratch(allocator, count, heapItems);
    SortItem* buffer = TakeScratch(allocator, count, heapBuffer);

    size_t unplaced = 0;
    for (size_t i = 0; i < count; ++i)
    {
        IRenderComponent* component = list[i];
        // Without a graph the existing keys are sorted as they are, and the placing step is
        // skipped.
        const uint64_t key = graph != nullptr ? BuildKey(*component, *graph) : component->mSortKey;
        // Every all-ones key counts: those items sort last and are placed afterwards.
        if (graph != nullptr && key == kUnplacedKey)
            ++unplaced;
        items[i] = {key, component};
    }

    SortByKey(items, buffer, count);
    if (unplaced > 0)
    {
        PlaceUnplaced(items, count, unplaced);
        // With 1000 items, 12 unplaced ones give 924 and insertion is used; 13 give 1001 and the
        // list is merged again.
        if (unplaced * kInsertionFactor < count)
            InsertionSort(items, count);
        else
            MergeSort(items, buffer, count);
    }

    for (size_t i = 0; i < count; ++i)
    {
        list[i] = items[i].mComponent;
        // The keys are stored only now, so while keys were being built each component still showed
        // its earlier one, whatever its position in the list.
        list[i]->mSortKey = items[i].mKey;
    }
}

}  // namespace DrawListSort
}  // namespace vel
