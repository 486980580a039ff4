#pragma once
// DrawListSort: puts one group's draw list into draw order. Every component gets a 64-bit key
// (compared unsigned, smaller drawn first):
//
//   bits 38-63  order: the scene-graph number of the entity that decides the place (all ones: none)
//   bits 12-37  the component's sort depth (mSortValue, low 26 bits)
//   bits  0-11  tie-break: 1, a chain length, an attachment index or the entity's low 12 bits
//
// by its sort mode and kind: Isometric components take their own number, FromParent components
// (units, obstacles, lights, projectiles) the number of what they hang from, Id components keep
// their key, and Secondary components (and FromParent ones whose parent has no number) are placed
// after sorting, just before the first placed component of smaller depth. A component that none of
// these rules places (a FromParent obstacle with no parent at all, the members of an attachment
// tree whose root has no number) keeps its current key. The list is sorted stably by the keys and
// every component's key is written back.
//
// Scratch memory (32 bytes per component) comes from the calling thread's ThreadBumpAllocator and
// is given back before the call returns; a list the allocator cannot hold sorts in heap memory.
// Different lists may be sorted on different threads at once; the graph is only read.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class IRenderComponent;
class IsometricSceneGraph;

struct SortItem
{
    uint64_t mKey = 0;
    IRenderComponent* mComponent = nullptr;
};

namespace DrawListSort
{

// Above this many items the radix sort is used, else the merge sort.
constexpr size_t kRadixThreshold = 191;
constexpr uint64_t kUnplacedKey = ~uint64_t{0};
constexpr uint32_t kOrderShift = 38;
constexpr uint32_t kDepthShift = 12;
constexpr uint64_t kFieldMask = (uint64_t{1} << 26) - 1;
constexpr uint64_t kTieMask = 0xFFF;

// Stable ascending sorts by key. `buffer` holds `count` items of scratch.
void RadixSort(SortItem* items, SortItem* buffer, size_t count);
void MergeSort(SortItem* items, SortItem* buffer, size_t count);
void InsertionSort(SortItem* items, size_t count);
// The radix sort above kRadixThreshold items, else the merge sort.
void SortByKey(SortItem* items, SortItem* buffer, size_t count);

// The key a component gets before sorting (kUnplacedKey for one placed after the sort).
uint64_t BuildKey(const IRenderComponent& component, const IsometricSceneGraph& graph);

// Orders the list and writes the keys; `graph` may be null (every component keeps its key).
void Sort(std::vector<IRenderComponent*>& list, const IsometricSceneGraph* graph);

}  // namespace DrawListSort

}  // namespace vel
