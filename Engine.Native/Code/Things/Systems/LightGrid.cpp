/*
 * Files lights by pointer into the grid squares their bounds touch and walks the squares under a
 * view to build a draw list. Insert and Remove keep two views of the same fact in step: the
 * entries in mCells and the packed range in mRanges, through which a light's entries are found
 * again. Gathering changes the kept bounds inside entries but adds or removes none, so lists stay
 * valid while walked. The job functions at the end run one such walk per group, each with its own
 * grid and draw list.
 */
#include "Code/Things/Systems/LightGrid.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Rendering/GatherHelpers.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

namespace
{

// Both indices must fit in 16 bits. First 5 and last 70 give 0x00050046, which ForEachSquare and
// IsFirstReached split again.
uint32_t PackRange(int32_t first, int32_t last)
{
    return (static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(last) & 0xFFFFu);
}

// A light the gathering may draw: a light animation whose owner thing (as GetOwnerThing gives
// it), while it lives, is not hidden.
bool IsDrawable(const Light& light, const Thing* owner)
{
    return light.mAnim != nullptr && (owner == nullptr || owner->mVisible);
}

// Whether square (x, y) is the first square of a light's range that a walk from square `first`
// (columns outside, rows inside) reaches.
bool IsFirstReached(uint32_t range, int32_t x, int32_t y, SpatialHash32::Cell first, int32_t heightShift)
{
    // The light's first square may lie before the walk's start, so each axis takes the larger of
    // the two. With a height shift of 4, first square 0x23 is column 2, row 3; a walk starting at
    // column 3, row 1 judges the light at column 3, row 3.
    const uint32_t firstSquare = range >> 16;
    return x == std::max(static_cast<int32_t>(firstSquare >> heightShift), first.x) &&
           y == std::max(static_cast<int32_t>(firstSquare & ((1u << heightShift) - 1)), first.y);
}

// The light's bounds at the gathering zoom, kept in its squares when they are settled.
Rectangle BoundsOf(LightGrid& grid, const LightGridEntry& entry, const Thing* owner)
{
    Light* light = entry.mLight;
    const Rectangle bounds = light->GetBounds(owner, true);
    if (light->AreBoundsSettled(owner))
    {
        // One owner can have lights in several groups, whose gather jobs may reach it at the same
        // time, hence the atomic store. It tells the owner which system holds bounds that must be
        // forgotten when something changes.
        owner->mLightBoundsKeptBy.store(light->mSystem, std::memory_order_relaxed);
        // This writes to the entry lists the caller is walking, but only to fields of existing
        // entries, so its loop stays valid.
        grid.KeepBounds(light, entry.mRange, bounds);
    }
    return bounds;
}

}  // namespace

void LightGrid::Init(const SpatialHash32* geometry)
{
    Clear();
    mSpatialHash = geometry;
    // Without a geometry the grid has no squares, and Insert and LightDrawGrid return early.
    mCells.resize(geometry != nullptr ? static_cast<size_t>(geometry->GridSquareCount()) : 0);
}

// Swapping with empty temporaries gives the memory back, which clear() need not do. The squares
// themselves go too, so Init has to size the grid again before lights are filed.
void LightGrid::Clear()
{
    std::vector<std::vector<LightGridEntry>>().swap(mCells);
    tsl::robin_map<Light*, uint32_t>().swap(mRanges);
}

// Unpacks the range into a block of columns and rows, not a run of consecutive indices. With a
// height shift of 4, first 18 (column 1, row 2) and last 36 (column 2, row 4) visit 18, 19, 20,
// 34, 35 and 36. Indices past the end of mCells are skipped.
template <typename Visit>
void LightGrid::ForEachSquare(uint32_t packedRange, Visit visit)
{
    const int32_t heightShift = mSpatialHash->mGridHeightShift;
    const int32_t rowMask = (1 << heightShift) - 1;
    const int32_t first = static_cast<int32_t>(packedRange >> 16);
    const int32_t last = static_cast<int32_t>(packedRange & 0xFFFFu);
    for (int32_t column = first >> heightShift; column <= (last >> heightShift); ++column)
    {
        for (int32_t row = first & rowMask; row <= (last & rowMask); ++row)
        {
            const size_t index = static_cast<size_t>((column << heightShift) + row);
            if (index < mCells.size())
                visit(mCells[index]);
        }
    }
}

namespace
{

std::vector<LightGridEntry>::iterator FindEntry(std::vector<LightGridEntry>& cell, const Light* light)
{
    return std::find_if(cell.begin(), cell.end(), [light](const LightGridEntry& entry) { return entry.mLight == light; });
}

void EraseEntry(std::vector<LightGridEntry>& cell, const Light* light)
{
    const auto found = FindEntry(cell, light);
    if (found != cell.end())
        cell.erase(found);
}

}  // namespace

// Only the flag is dropped; the old rectangle stays in the entry but is not read while mKept is
// false. The light remains filed in the same squares.
void LightGrid::ForgetBounds(Light* light)
{
    const auto found = mRanges.find(light);
    if (found == mRanges.end())
        return;
    ForEachSquare(found->second, [light](std::vector<LightGridEntry>& cell) {
        const auto entry = FindEntry(cell, light);
        if (entry != cell.end())
            entry->mKept = false;
    });
}

void LightGrid::KeepBounds(Light* light, uint32_t packedRange, const Rectangle& bounds)
{
    ForEachSquare(packedRange, [light, &bounds](std::vector<LightGridEntry>& cell) {
        const auto entry = FindEntry(cell, light);
        if (entry != cell.end())
        {
            entry->mKept = true;
            entry->mBounds = bounds;
        }
    });
}

void LightGrid::Insert(Light* light)
{
    VEL_CHECK(light != nullptr, "light", nullptr);
    if (light == nullptr || mSpatialHash == nullptr)
        return;
    const Rectangle rect = light->GetBounds(true);
    const SpatialHash32::Cell first =
        mSpatialHash->GetCell(static_cast<float>(rect.x), static_cast<float>(rect.y));
    const SpatialHash32::Cell last =
        mSpatialHash->GetCell(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height));
    const uint32_t packed = PackRange(mSpatialHash->GetSquareIndex(first), mSpatialHash->GetSquareIndex(last));

    const auto found = mRanges.find(light);
    if (found != mRanges.end())
    {
        // The entries stay as they are, kept bounds included, so a move within the same squares
        // relies on ForgetBounds to drop outdated bounds.
        if (found->second == packed)
            return;
        // The old squares must be cleared through the old range before it is overwritten, as
        // nothing else records where the entries are.
        ForEachSquare(found->second, [light](std::vector<LightGridEntry>& cell) { EraseEntry(cell, light); });
        mRanges[light] = packed;
    }
    else
    {
        mRanges.emplace(light, packed);
    }
    ForEachSquare(packed, [light, packed](std::vector<LightGridEntry>& cell) {
        // New entries start without kept bounds, so the first gather that needs them after a
        // change of squares computes them again.
        cell.push_back(LightGridEntry{light, packed, false, Rectangle()});
    });
}

void LightGrid::Remove(Light* light)
{
    const auto found = mRanges.find(light);
    if (found == mRanges.end())
        return;
    ForEachSquare(found->second, [light](std::vector<LightGridEntry>& cell) { EraseEntry(cell, light); });
    mRanges.erase(found);
}

void LightDrawGrid(LightGrid& grid, const Rectangle& view, std::vector<IRenderComponent*>& drawList)
{
    const SpatialHash32* geometry = grid.mSpatialHash;
    if (geometry == nullptr)
        return;
    const SpatialHash32::Cell first = geometry->GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last =
        geometry->GetCell(static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height));

    const int32_t side = geometry->GetSquareSize();
    GatherLiveness live;
    const GatherView edges(view);
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            // Column 3 with a square shift of 9 and an origin x of -1000 starts at 1536 - 1000 =
            // 536.
            const Rectangle square(static_cast<int32_t>(static_cast<float>(x << geometry->mGridSquareShift) + geometry->mOrigin.x),
                                   static_cast<int32_t>(static_cast<float>(y << geometry->mGridSquareShift) + geometry->mOrigin.y),
                                   side, side);
            // A light listed in a square has bounds reaching into it, so when the whole square
            // lies in the view no separate bounds test is needed.
            const bool inside = edges.Holds(square);
            const int32_t index = (x << geometry->mGridHeightShift) + y;
            if (index < 0 || static_cast<size_t>(index) >= grid.mCells.size())
            {
                VEL_LOG(kLogError, "Grid index invalid, Index %d out of %d, Coords: (%d,%d)", index,
                        static_cast<int32_t>(grid.mCells.size()), x, y);
                VEL_REPORT("index < cells", nullptr, "Grid index invalid, Index %d out of %d, Coords: (%d,%d)", index,
                           static_cast<int32_t>(grid.mCells.size()), x, y);
                continue;
            }
            for (const LightGridEntry& entry : grid.mCells[static_cast<size_t>(index)])
            {
                Light* light = entry.mLight;
                if (light == nullptr)
                {
                    VEL_LOG(kLogError, "Light in GridSquare is nullptr");
                    VEL_REPORT("light", nullptr, "Light in GridSquare is nullptr");
                    continue;
                }
                // A light over several squares is judged in the first of them that this walk
                // reaches, where a set of seen lights would have let it through.
                if (!IsFirstReached(entry.mRange, x, y, first, geometry->mGridHeightShift))
                    continue;
                // The checks below read nothing but the light and its owner, so kept bounds outside
                // the view end the judgement first with the same answer.
                if (!inside && entry.mKept && !edges.Meets(entry.mBounds))
                    continue;
                // Liveness comes before any look at the animation or owner, so a dead light's
                // entry is passed over until Remove takes it out.
                if (!live.IsAlive(light->mEntity))
                    continue;
                // GetOwnerThing, with the entity managers looked up once.
                const ThingHandle& handle = light->mOwner;
                // A dead owner counts as no owner, and IsDrawable then lets the light through
                // instead of treating it as hidden.
                const Thing* owner = handle.mThing != nullptr && live.IsAlive(handle.mEntity) ? handle.mThing : nullptr;
                if (!IsDrawable(*light, owner))
                    continue;
                // Kept bounds were computed for an owner thing: without it they are computed again.
                if (inside || (entry.mKept && owner != nullptr) ||
                    edges.Meets(BoundsOf(grid, entry, owner)))
                    drawList.push_back(light);
            }
        }
    }
}

void LightGatherJob(Job* job)
{
    LightGatherEntry* entry = nullptr;
    // The job data holds a pointer, not the entry, so the entry array must outlive every child
    // job.
    __builtin_memcpy(&entry, JobSystem::GetData(job), sizeof(entry));
    LightDrawGrid(*entry->mGrid, Camera::Instance().mViewRect, *entry->mDrawList);
}

void LightGatherRootJob(Job* job)
{
    LightGatherRootData data;
    __builtin_memcpy(&data, JobSystem::GetData(job), sizeof(data));
    for (uint64_t i = 0; i < data.mCount; ++i)
    {
        // The address points into the shared entry array and not into the local copy of the root
        // data, so a child may still use it after this function returns.
        LightGatherEntry* entry = &data.mEntries[i];
        Job* child = JobSystem::CreateJobAsChild(job, &LightGatherJob, "LightGather %s", entry->mGroup.c_str());
        JobSystem::SetData(child, &entry, sizeof(entry));
        JobSystem::Run(child);
    }
}

}  // namespace vel
