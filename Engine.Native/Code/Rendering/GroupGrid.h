#pragma once
// GroupGrid: the draw grid's squares of one map group. Every filed thing sits in each square that
// its filing rectangle covers, and its area (first and last square, packed) says which: a handle
// with an area is in exactly the squares of that area, one without is in none. Each square keeps
// the handle's area beside it, so a gather takes a thing in the first of its squares that the walk
// reaches without remembering which things it has seen. Handles are told apart by their entity
// word only.
//
// The squares also keep a thing's visible rectangle, and whether it is placed by the map, has a
// text and is a model, once a gather has read the thing, while the thing says its rectangle cannot
// change without it being told (Thing::IsVisibleRectSettled): the next gathers judge and sort it
// without reading the thing. Every change to what these are made of forgets them
// (Thing::ForgetDrawGridRect, through ForgetVisibleRect), so a gather never uses a kept answer the
// thing would no longer give.
//
// Square indices are held against the grid's squares wherever they are read or filled, so a grid
// whose squares were dropped (Clear) receives nothing. Filing, removal and forgetting run on the
// main thread; several groups' gathers may run at once on different threads, one gather per grid
// at a time (its own lists are the grid's scratch, and only it writes the kept rectangles and
// remakes stale walks then).
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Things/ThingHandle.h"

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <cstdint>
#include <vector>

namespace vel
{

class SpatialHash32;
class Thing;

struct ThingHandleHash
{
    size_t operator()(const ThingHandle& handle) const { return handle.mEntity.ToWord(); }
};

struct ThingHandleEqual
{
    bool operator()(const ThingHandle& a, const ThingHandle& b) const { return a.mEntity == b.mEntity; }
};

using ThingHandleSet = tsl::robin_set<ThingHandle, ThingHandleHash, ThingHandleEqual>;
// A thing listed in a square: its packed area and what the square keeps of it.
struct ThingSquareEntry
{
    // Bits of mKept: kKept says the rectangle and the other bits are the thing's.
    static constexpr uint8_t kKept = 1u << 0;
    static constexpr uint8_t kMapThing = 1u << 1;
    static constexpr uint8_t kText = 1u << 2;
    static constexpr uint8_t kModel = 1u << 3;

    uint32_t mArea = 0;
    uint8_t mKept = 0;
    Rectangle mVisibleRect;
    // The entry's place in its square's walk while the walk is current.
    uint32_t mWalkIndex = 0;
};

// One square's things. The map says which things the square lists and the order a gather takes
// them in (the map's own order, which the drawn lists keep wherever their draw order ties). A
// gather reads the walk instead: the same entries in the same order, one after another, without
// stepping over the map's buckets. Any change to the list makes the walk stale and the next walk
// makes it again; what a gather keeps of a thing is written to both.
class ThingSquare
{
public:
    using Map = tsl::robin_map<ThingHandle, ThingSquareEntry, ThingHandleHash, ThingHandleEqual>;
    // An entry of the walk: the handle's parts beside what a gather reads of the entry (of the
    // area only its first square), two to a cache line.
    struct Slot
    {
        Thing* mThing = nullptr;
        Rectangle mVisibleRect;
        Entity mEntity;
        uint16_t mFirstSquare = 0;
        uint8_t mKept = 0;
    };

    bool IsEmpty() const { return mMap.empty(); }
    bool Contains(const ThingHandle& handle) const { return mMap.contains(handle); }
    const ThingSquareEntry* Find(const ThingHandle& handle) const;
    Map::const_iterator begin() const { return mMap.begin(); }
    Map::const_iterator end() const { return mMap.end(); }

    // Lists the handle with its area, keeping nothing of it; a listed handle keeps its entry.
    void Insert(const ThingHandle& handle, uint32_t area);
    void Erase(const ThingHandle& handle);
    // What the square keeps of a listed handle (kept 0: nothing); nothing for one not listed.
    void SetKept(const ThingHandle& handle, uint8_t kept, const Rectangle& rect);
    // The entries in the map's order, made again first when the list changed since.
    const std::vector<Slot>& Walk();

    // The entity managers of the walk's entities, one bit per value of Entity::mManager.
    uint32_t GetWalkManagers() const { return mWalkManagers; }
    // Whether every entry of the current walk had a thing and a live entity when those managers'
    // destruction counts summed `destroyed` (GatherLiveness::DestroyedCount); a new walk forgets.
    bool WereAllAliveAt(uint64_t destroyed) const { return mAllAliveAt == destroyed + 1; }
    void SetAllAliveAt(uint64_t destroyed) { mAllAliveAt = destroyed + 1; }

private:
    Map mMap;
    std::vector<Slot> mWalk;
    bool mWalkStale = false;
    uint32_t mWalkManagers = 0;
    // The count plus one; 0 while the walk was not found all alive.
    uint64_t mAllAliveAt = 0;
};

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
    // The squares no longer keep the thing's visible rectangle; nothing for a thing not filed here.
    void ForgetVisibleRect(ThingHandle handle);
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
    // The last gather's finds as their slots (which stay in place until the square's list
    // changes, never during a gather), kept from frame to frame so that a warm gather allocates
    // nothing.
    std::vector<const ThingSquare::Slot*> mFound;
    std::vector<IRenderComponent*> mDrawn;
    std::vector<IRenderComponent*> mTexts;
    std::vector<IRenderComponent*> mModels;

private:
    ThingSquare* SquareAt(int64_t index);
    // Keeps the settled thing's rectangle and kinds in every square of its area.
    void Keep(Thing& thing, const ThingHandle& handle, const Rectangle& rect);
    // Counts the map things among the finds and lists the texts and models, in the finds' order,
    // keeping what a settled thing's squares did not keep yet.
    void SortDrawn(GatherResult& result);
    // The thing's visible rectangle for a square entry that keeps none; kept when the thing is
    // settled.
    Rectangle VisibleRectOf(Thing& thing, const ThingHandle& handle);
    template <typename Visit>
    void ForEachSquare(uint32_t packed, Visit visit);
};

}  // namespace vel
