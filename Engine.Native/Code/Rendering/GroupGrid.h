#pragma once
// GroupGrid: the draw grid's squares of one map group. Every filed thing sits in each square that
// its filing rectangle covers, and its area (first and last square, packed) says which: a handle
// with an area is in exactly the squares of that area, one without is in none. Each square keeps
// the handle's area beside it, so a gather takes a thing in the first of its squares that the walk
// reaches without remembering which things it has seen. Handles are told apart by their entity
// word only.
//
// Square indices are held against the grid's squares wherever they are read or filled, so a grid
// whose squares were dropped (Clear) receives nothing. Filing and removal run on the main thread;
// Gather only reads the grid, so several groups' gathers may run at once on different threads, one
// gather per grid at a time (its own lists are the grid's scratch).
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Things/ThingHandle.h"

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <cstdint>
#include <vector>

namespace vel
{

class SpatialHash32;
struct Rectangle;

struct ThingHandleHash
{
    size_t operator()(const ThingHandle& handle) const { return handle.mEntity.ToWord(); }
};

struct ThingHandleEqual
{
    bool operator()(const ThingHandle& a, const ThingHandle& b) const { return a.mEntity == b.mEntity; }
};

using ThingHandleSet = tsl::robin_set<ThingHandle, ThingHandleHash, ThingHandleEqual>;
// One square's handles, each with its packed area; walked in the map's order.
using ThingSquare = tsl::robin_map<ThingHandle, uint32_t, ThingHandleHash, ThingHandleEqual>;

// What one gather found: things gathered, among them things placed by the map, and the most things
// first gathered in one square.
struct GatherResult
{
    uint32_t mDrawn = 0;
    uint32_t mMapThings = 0;
    uint32_t mMaxInSquare = 0;
};

class GroupGrid
{
public:
    // A grid of `geometry`'s square count, all empty; `geometry` outlives the grid.
    explicit GroupGrid(const SpatialHash32* geometry);

    // Files the thing under the squares of its filing rectangle; a gone thing is taken out.
    void Refile(ThingHandle handle);
    void RemoveThing(ThingHandle handle);
    // Drops the squares and the areas: the grid receives nothing until it is replaced.
    void Clear();

    // Gathers the things of the squares under `view` (world pixels) that touch it, each once, into
    // the grid's own lists (mDrawn, mTexts, mModels, emptied first). A thing over several squares
    // is judged and counted in the first of them that the walk (columns outside, rows inside)
    // reaches; a gone thing is reported in every square that lists it.
    GatherResult Gather(const Rectangle& view);

    uint32_t GetThingCount() const { return static_cast<uint32_t>(mAreas.size()); }
    // (first square << 16) | (last square & 0xFFFF), or nothing when the handle is not filed.
    bool FindArea(ThingHandle handle, uint32_t& packed) const;
    const ThingSquare* GetSquare(int64_t index) const;

    const SpatialHash32* mGeometry;
    std::vector<ThingSquare> mSquares;
    tsl::robin_map<ThingHandle, uint32_t, ThingHandleHash, ThingHandleEqual> mAreas;
    // The last gather's finds, kept from frame to frame so that a warm gather allocates nothing.
    std::vector<IRenderComponent*> mDrawn;
    std::vector<IRenderComponent*> mTexts;
    std::vector<IRenderComponent*> mModels;

private:
    ThingSquare* SquareAt(int64_t index);
    template <typename Visit>
    void ForEachSquare(uint32_t packed, Visit visit);
};

}  // namespace vel
