#pragma once
// LightGrid: the lights of one draw group, listed in every square of the map's grid geometry that
// their screen rectangle covers, so that the lights under the camera's view are found without
// walking all of them. The grid remembers each light's range of squares (first and last square
// index packed in 32 bits), so re-filing a light that still covers the same squares costs one
// comparison, and removal needs no lookup of the light's old bounds. A square lists each of its
// lights once, in the order they were filed there, each beside its range: a dense array the
// gathering walks straight through, taking a light only in the first of its squares that the walk
// reaches, so no set of seen lights is needed.
//
// A square entry also keeps the light's bounds once a gather has computed them, while the light
// says they cannot change without its owner being told (Light::AreBoundsSettled): the next
// gathers pass over a kept light outside the view without reading it. Every writer of what the
// bounds are made of tells the owner (Thing::ForgetLightBounds), which hands the light to the
// LightSystem (ForgetKeptBounds), and the system has the grids forget it (ForgetBounds) before its
// next gather, so a gather never uses bounds the light would no longer give.
//
// The geometry (shared by all groups' grids) belongs to the LightSystem and must outlive the grid.
// Main thread only, except LightDrawGrid, which one gather job at a time runs on a grid (and which
// writes the kept bounds of that grid's entries).
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/World/GroupDrawMap.h"

#include <tsl/robin_map.h>

#include <cstdint>
#include <vector>

namespace vel
{

class Light;
class SpatialHash32;
struct Job;

// One light listed in a square, with the range of squares it is filed in and, while mKept, its
// bounds at the gathering zoom.
struct LightGridEntry
{
    Light* mLight = nullptr;
    uint32_t mRange = 0;
    bool mKept = false;
    Rectangle mBounds;
};

class LightGrid
{
public:
    // Empties the grid and sizes it to the geometry's squares.
    void Init(const SpatialHash32* geometry);
    // Empties every square and forgets every range.
    void Clear();
    // Files the light in the squares its bounds cover (at the gathering zoom), leaving squares it
    // no longer covers.
    void Insert(Light* light);
    // Takes the light out of every square it was filed in; nothing for a light not filed here.
    void Remove(Light* light);
    // The squares no longer keep the light's bounds; nothing for a light not filed here.
    void ForgetBounds(Light* light);
    // Keeps the bounds in every square of the range.
    void KeepBounds(Light* light, uint32_t packedRange, const Rectangle& bounds);

    size_t GetLightCount() const { return mRanges.size(); }
    const SpatialHash32* GetGeometry() const { return mSpatialHash; }

    std::vector<std::vector<LightGridEntry>> mCells;
    tsl::robin_map<Light*, uint32_t> mRanges;
    const SpatialHash32* mSpatialHash = nullptr;

private:
    // Calls `visit` with the entry list of every square of the range that the grid has.
    template <typename Visit>
    void ForEachSquare(uint32_t packedRange, Visit visit);
};

// One visible gridded group of a draw pass, handed to its gather job.
struct LightGatherEntry
{
    uint64_t mLightCount = 0;
    HashGuid mGroup;
    LightGrid* mGrid = nullptr;
    std::vector<IRenderComponent*>* mDrawList = nullptr;
};

// Appends to `drawList`, once each, the lights of the grid's squares under `view` that can be
// drawn: a live light animation, an owner that is not hidden, and bounds meeting the view (tested
// only for squares not wholly inside it; kept bounds first, so a kept light outside the view is
// not read). A light over several squares is judged in the first of them that the walk (columns
// outside, rows inside) reaches.
void LightDrawGrid(LightGrid& grid, const Rectangle& view, std::vector<IRenderComponent*>& drawList);

// The job function of one gather job; its data holds the address of its LightGatherEntry.
void LightGatherJob(Job* job);

// The entries of a draw pass's gather, the data of its root job.
struct LightGatherRootData
{
    LightGatherEntry* mEntries = nullptr;
    uint64_t mCount = 0;
};

// The root job's function: one child gather job ("LightGather <group>") per entry, started at once.
// The children start only when the root runs, so whoever parents the root does so before any
// child can finish into it.
void LightGatherRootJob(Job* job);

}  // namespace vel
