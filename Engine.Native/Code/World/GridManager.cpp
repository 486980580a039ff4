/*
 * Files ids into six parallel grids that share one geometry and address their cells through packed
 * pairs of square indices. QueueRefile stores the state an id should have, and Update passes each
 * stored state to ApplyRefile, which compares it with the id's entry and changes only the grids
 * the id leaves, joins or moves within. The entry tells later calls which cells hold an id, so
 * moves and removals work from it instead of searching the grid. Init has to come before
 * GetCellRange, because packing and unpacking both depend on the geometry in sHash.
 */
#include "Code/World/GridManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Platform/Os/Log.h"

namespace vel
{

// Each CellGrid keeps a pointer to this object after Init, so changing its geometry without
// running Init on the grids again would leave their cell arrays at the old size.
SpatialHash32 GridManager::sHash;
std::array<GridManager::CellGrid, kGridCategoryCount> GridManager::sGrids;
std::array<GridManager::EntryMap, kGridIdKindCount> GridManager::sEntries;
std::array<GridManager::EntryMap, kGridIdKindCount> GridManager::sPendingRefiles;
ThreadOwnerWord GridManager::sAccessGuard{0};
tsl::robin_map<int64_t, int64_t> GridManager::sQuerySizeHistogram;
std::vector<GridManager::IntersectionCandidate> GridManager::sIntersectionHeap;
std::array<GridManager::RayRecord, GridManager::kRecentRayCount> GridManager::sRecentRays;
std::array<GridManager::ClosestLocationRecord, GridManager::kClosestLocationRecordCount>
    GridManager::sClosestLocationRecords;
uint32_t GridManager::sNextClosestLocationRecord = 0;
GridManager::GetClosestRecord GridManager::sGetClosestRecord;

namespace
{

constexpr uint32_t kRangeIndexBits = 16;
constexpr uint32_t kRangeIndexMask = 0xFFFFu;
// Lookups return cells by reference, so a miss needs an empty set that outlives the call.
const GridManager::Cell kNoGridIds;

struct CellSpan
{
    int32_t mMinColumn, mMaxColumn, mMinRow, mMaxRow;
};

// Splits both packed indices back into columns and rows. A square index holds the row in its low
// mGridHeightShift bits and the column above them. With a height of 8 (shift 3), range 0x000A001B
// holds indices 10 and 27, which give columns 1 to 3 and rows 2 to 3.
CellSpan UnpackRange(const SpatialHash32& hash, uint32_t range)
{
    const uint32_t minIndex = range >> kRangeIndexBits;
    const uint32_t maxIndex = range & kRangeIndexMask;
    const uint32_t shift = static_cast<uint32_t>(hash.mGridHeightShift);
    // Height minus one works as a row mask only because the height is a power of two.
    const uint32_t rowMask = static_cast<uint32_t>(hash.GetGridHeight()) - 1;
    return CellSpan{static_cast<int32_t>(minIndex >> shift), static_cast<int32_t>(maxIndex >> shift),
                    static_cast<int32_t>(minIndex & rowMask), static_cast<int32_t>(maxIndex & rowMask)};
}

bool HasCategory(uint32_t categories, uint32_t category)
{
    return (categories & (1u << category)) != 0;
}

GridIdKind KindOfCategory(GridCategory category)
{
    return category == GridCategory::Units ? GridIdKind::Unit : GridIdKind::Obstacle;
}

// A kind outside the enum falls back to slot 0, the unit maps, so the arrays are never indexed
// past their end.
size_t KindIndex(GridIdKind kind)
{
    return static_cast<size_t>(kind) < kGridIdKindCount ? static_cast<size_t>(kind) : 0;
}

}  // namespace

Thing* GridManager::CollisionResult::GetFirst() const
{
    if (!mObstacles.empty())
        return mObstacles.front();
    return mUnits.empty() ? nullptr : mUnits.front();
}

void GridManager::CellGrid::Init(const SpatialHash32* hash)
{
    Clear();
    mHash = hash;
    const int64_t count = hash != nullptr ? hash->GridSquareCount() : 0;
    // Larger grids were reported while the geometry was sized; their square indices do not fit a
    // packed range, so such a grid has no cells at all rather than cells it could not address.
    if (count > 0 && count < SpatialHash32::kMaxSquareCount)
        mCells.resize(static_cast<size_t>(count));
}

void GridManager::CellGrid::Clear()
{
    mCells.clear();
}

bool GridManager::CellGrid::Holds(uint32_t range) const
{
    if (mHash == nullptr || mCells.empty())
        return false;
    const CellSpan span = UnpackRange(*mHash, range);
    // Only columns need a test: the row mask in UnpackRange already keeps rows below the grid
    // height.
    return span.mMinColumn < mHash->mGridWidth && span.mMaxColumn < mHash->mGridWidth;
}

// Columns outer, rows inner, both inclusive. A range that does not fit touches only the cells that
// exist; Update reports such ranges before they get here.
template <typename Visit>
void GridManager::CellGrid::ForEachCell(uint32_t range, Visit&& visit)
{
    if (mHash == nullptr || mCells.empty())
        return;
    const CellSpan span = UnpackRange(*mHash, range);
    for (int32_t column = span.mMinColumn; column <= span.mMaxColumn; ++column)
    {
        for (int32_t row = span.mMinRow; row <= span.mMaxRow; ++row)
        {
            const size_t index = static_cast<size_t>(mHash->GetSquareIndex({column, row}));
            // Guards the array when a span reaches columns the grid does not have.
            if (index < mCells.size())
                visit(mCells[index]);
        }
    }
}

void GridManager::CellGrid::Add(uint32_t id, uint32_t range)
{
    ForEachCell(range, [id](Cell& cell) { cell.insert(id); });
}

void GridManager::CellGrid::Remove(uint32_t id, uint32_t range)
{
    ForEachCell(range, [id](Cell& cell) { cell.erase(id); });
}

void GridManager::CellGrid::Move(uint32_t id, uint32_t newRange, uint32_t oldRange)
{
    if (newRange == oldRange)
        return;
    // Removing first matters when the ranges overlap: the other way round, the shared cells would
    // lose the id just added.
    Remove(id, oldRange);
    Add(id, newRange);
}

const GridManager::Cell& GridManager::CellGrid::GetCell(int64_t index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<uint64_t>(index) < mCells.size() ? mCells[static_cast<size_t>(index)] : kNoGridIds;
}

void GridManager::Init(const Rectangle& mapArea)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    Clear();
    // Packed ranges mean something only under the geometry they were computed for.
    for (EntryMap& pending : sPendingRefiles)
        pending.clear();
    // The geometry must be set before the grids are initialised, because each sizes its cell array
    // from it.
    sHash.Init(mapArea, 0);
    for (CellGrid& grid : sGrids)
        grid.Init(&sHash);
    // All grids are sized from the same geometry, so the first one answers for the rest.
    if (sGrids[0].GetCellCount() == 0)
        VEL_LOG(kLogError, "The grid of a %d x %d map area has no cells; nothing is filed on this map", mapArea.width,
                mapArea.height);
    Pathfinder::ClearSearch();
}

void GridManager::Clear()
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    for (CellGrid& grid : sGrids)
        grid.Clear();
    for (EntryMap& entries : sEntries)
        entries.clear();
    sNextClosestLocationRecord = 0;
    for (ClosestLocationRecord& record : sClosestLocationRecords)
        record.mPoints.clear();
    sQuerySizeHistogram.clear();
}

void GridManager::Shutdown()
{
    // Swapping with an empty temporary releases the storage, whereas clear() on a vector would
    // keep its capacity.
    for (EntryMap& pending : sPendingRefiles)
        EntryMap().swap(pending);
    for (ClosestLocationRecord& record : sClosestLocationRecords)
        std::vector<Vector2>().swap(record.mPoints);
    sQuerySizeHistogram.clear();
    std::vector<IntersectionCandidate>().swap(sIntersectionHeap);
    for (CellGrid& grid : sGrids)
        grid.Clear();
    for (EntryMap& entries : sEntries)
        EntryMap().swap(entries);
    Pathfinder::FreeBuffers();
}

void GridManager::Update()
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    for (size_t kind = 0; kind < kGridIdKindCount; ++kind)
    {
        // ApplyRefile changes cells and entries but not the queue, so the iteration stays valid. A
        // refile it skips is dropped with the others below, not retried at the next Update.
        for (const auto& [id, next] : sPendingRefiles[kind])
            ApplyRefile(id, next, sEntries[kind]);
        sPendingRefiles[kind].clear();
    }
}

void GridManager::ApplyRefile(uint32_t id, const GridEntry& next, EntryMap& entries)
{
    // A mask of zero adds the id to no cell, so its range is not checked. Such a refile takes the
    // id out of its cells but leaves an entry with no categories.
    if (next.mCategories != 0 && !sGrids[0].Holds(next.mCellRange))
    {
        VEL_REPORT("GridManager::sGrids[0].Holds( cellRange )", nullptr,
                   "Refile of id %u over packed cells 0x%08x outside the %d x %d grid skipped", id, next.mCellRange,
                   sHash.mGridWidth, sHash.GetGridHeight());
        return;
    }
    // A new id gets a default entry with no categories, so its first refile only adds.
    GridEntry& entry = entries[id];
    // With an old mask of 6 and a new one of 10, the id moves within category 1, leaves category 2
    // and joins category 3.
    for (uint32_t category = 0; category < kGridCategoryCount; ++category)
    {
        const bool was = HasCategory(entry.mCategories, category);
        const bool is = HasCategory(next.mCategories, category);
        if (was && is)
            sGrids[category].Move(id, next.mCellRange, entry.mCellRange);
        else if (was)
            sGrids[category].Remove(id, entry.mCellRange);
        else if (is)
            sGrids[category].Add(id, next.mCellRange);
    }
    // Stored last, because the loop above still needs the old mask and range.
    entry = next;
}

void GridManager::QueueRefile(uint32_t id, uint32_t categories, uint32_t cellRange)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    constexpr uint32_t kUnitsBit = GridCategoryBit(GridCategory::Units);
    GridIdKind kind = GridIdKind::Obstacle;
    if ((categories & kUnitsBit) != 0)
    {
        // The check only reports; the mask is then cut to the Units bit, so 0x3 is queued as 0x1.
        VEL_CHECK(categories == kUnitsBit, "categories == GridCategoryBit( GridCategory::Units )", nullptr,
                  "Unit %u filed under categories 0x%x; a unit is filed only under Units", id, categories);
        kind = GridIdKind::Unit;
        categories = kUnitsBit;
    }
    sPendingRefiles[KindIndex(kind)][id] = GridEntry{categories, cellRange};
}

void GridManager::Remove(uint32_t id, GridIdKind kind)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    const size_t index = KindIndex(kind);
    // Done before the entry lookup, so that an id queued but never yet applied is not filed by the
    // next Update.
    sPendingRefiles[index].erase(id);
    EntryMap& entries = sEntries[index];
    const auto found = entries.find(id);
    if (found == entries.end())
        return;
    const GridEntry entry = found->second;
    for (uint32_t category = 0; category < kGridCategoryCount; ++category)
    {
        if (HasCategory(entry.mCategories, category))
            sGrids[category].Remove(id, entry.mCellRange);
    }
    entries.erase(found);
}

void GridManager::RemoveFromCategory(uint32_t id, GridCategory category)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    const uint32_t bit = static_cast<uint32_t>(category);
    if (bit >= kGridCategoryCount)
        return;
    const size_t index = KindIndex(KindOfCategory(category));
    sPendingRefiles[index].erase(id);
    const auto found = sEntries[index].find(id);
    if (found != sEntries[index].end() && HasCategory(found->second.mCategories, bit))
        sGrids[bit].Remove(id, found->second.mCellRange);
}

uint32_t GridManager::GetCellRange(const Rectangle& rect)
{
    const SpatialHash32::Cell first = sHash.GetCell(static_cast<float>(rect.x), static_cast<float>(rect.y));
    // Widened to 64 bits so that x + width cannot overflow. The far corner itself is looked up, so
    // a rectangle ending exactly on a cell border can also take in the next cell.
    const SpatialHash32::Cell last = sHash.GetCell(static_cast<float>(static_cast<int64_t>(rect.x) + rect.width),
                                                   static_cast<float>(static_cast<int64_t>(rect.y) + rect.height));
    return static_cast<uint32_t>(sHash.GetSquareIndex(first)) << kRangeIndexBits |
           (static_cast<uint32_t>(sHash.GetSquareIndex(last)) & kRangeIndexMask);
}

const GridManager::Cell& GridManager::GetCellIds(GridCategory category, SpatialHash32::Cell cell)
{
    const uint32_t index = static_cast<uint32_t>(category);
    // Cells outside the grid have no square index (and would overflow its arithmetic).
    if (index >= kGridCategoryCount || cell.x < 0 || cell.x >= sHash.mGridWidth || cell.y < 0 ||
        cell.y >= sHash.GetGridHeight())
        return kNoGridIds;
    return sGrids[index].GetCell(sHash.GetSquareIndex(cell));
}

const GridManager::GridEntry* GridManager::FindEntry(uint32_t id, GridIdKind kind)
{
    const EntryMap& entries = sEntries[KindIndex(kind)];
    const auto found = entries.find(id);
    // The pointer leads into the map's own storage, so use it before anything is filed or removed;
    // either may move the entries.
    return found != entries.end() ? &found->second : nullptr;
}

bool GridManager::IsFiledOrQueued(uint32_t id, GridIdKind kind)
{
    const size_t index = KindIndex(kind);
    // An entry whose mask is zero still counts as filed here.
    return sEntries[index].count(id) != 0 || sPendingRefiles[index].count(id) != 0;
}

void GridManager::RecordQuerySize(SpatialHash32::Cell minCell, SpatialHash32::Cell maxCell)
{
    // Both corners are inclusive, hence the + 1: cells (2, 3) to (4, 4) make 3 columns by 2 rows
    // and count under 6.
    const int64_t columns = static_cast<int64_t>(maxCell.x) - minCell.x + 1;
    const int64_t rows = static_cast<int64_t>(maxCell.y) - minCell.y + 1;
    ++sQuerySizeHistogram[columns * rows];
}

}  // namespace vel
