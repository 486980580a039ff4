#include "Code/World/GridManager.h"

#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/SingleThreadGuard.h"

#include <array>
#include <unordered_map>

namespace vel
{

SpatialHash32 GridManager::sHash;

namespace
{

constexpr uint32_t kCategoryCount = static_cast<uint32_t>(GridCategory::Count);

using Cells = std::vector<GridManager::Cell>;

// One cell array per category, indexed by square index; empty while the grid is not sized.
std::array<Cells, kCategoryCount> sGrids;
std::unordered_map<uint32_t, GridManager::GridEntry> sEntries;
std::unordered_map<uint32_t, GridManager::GridEntry> sPendingRefiles;
ThreadOwnerWord sAccessGuard{0};
const GridManager::Cell kNoIds;

struct CellSpan
{
    int32_t mMinColumn, mMaxColumn, mMinRow, mMaxRow;
};

CellSpan Unpack(const SpatialHash32& hash, uint32_t range)
{
    const uint32_t minIndex = range >> 16;
    const uint32_t maxIndex = range & 0xFFFFu;
    const uint32_t rowMask = static_cast<uint32_t>(hash.GetGridHeight()) - 1;
    return CellSpan{static_cast<int32_t>(minIndex >> hash.mGridHeightShift),
                    static_cast<int32_t>(maxIndex >> hash.mGridHeightShift), static_cast<int32_t>(minIndex & rowMask),
                    static_cast<int32_t>(maxIndex & rowMask)};
}

// Visits the cells of the packed range, columns outer, rows inner. A range that does not fit the
// current grid (computed under an earlier map's geometry) touches only the cells that exist.
template <typename Visit>
void ForEachCell(Cells& cells, uint32_t range, Visit&& visit)
{
    if (cells.empty())
        return;
    const CellSpan span = Unpack(GridManager::GetHash(), range);
    for (int32_t column = span.mMinColumn; column <= span.mMaxColumn; ++column)
    {
        for (int32_t row = span.mMinRow; row <= span.mMaxRow; ++row)
        {
            const size_t index = static_cast<size_t>(GridManager::GetHash().GetSquareIndex({column, row}));
            if (index < cells.size())
                visit(cells[index]);
        }
    }
}

void AddToCells(Cells& cells, uint32_t id, uint32_t range)
{
    ForEachCell(cells, range, [id](GridManager::Cell& cell) { cell.insert(id); });
}

void RemoveFromCells(Cells& cells, uint32_t id, uint32_t range)
{
    ForEachCell(cells, range, [id](GridManager::Cell& cell) { cell.erase(id); });
}

bool HasCategory(uint32_t categories, uint32_t category)
{
    return (categories & (1u << category)) != 0;
}

void ClearCells()
{
    for (Cells& cells : sGrids)
        cells.clear();
    sEntries.clear();
}

}  // namespace

Thing* GridManager::CollisionResult::GetFirst() const
{
    if (!mObstacles.empty())
        return mObstacles.front();
    return mUnits.empty() ? nullptr : mUnits.front();
}

void GridManager::Init(const Rectangle& mapArea)
{
    Clear();
    sHash.Init(mapArea, 0);
    const size_t count = static_cast<size_t>(sHash.GridSquareCount());
    for (Cells& cells : sGrids)
        cells.resize(count);
}

void GridManager::Clear()
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    ClearCells();
}

void GridManager::Shutdown()
{
    sPendingRefiles.clear();
    ClearCells();
    for (Cells& cells : sGrids)
        Cells().swap(cells);
}

void GridManager::Update()
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    for (const auto& [id, next] : sPendingRefiles)
    {
        GridEntry& entry = sEntries[id];
        for (uint32_t category = 0; category < kCategoryCount; ++category)
        {
            const bool was = HasCategory(entry.mCategories, category);
            const bool is = HasCategory(next.mCategories, category);
            if (was && is && entry.mCellRange == next.mCellRange)
                continue;
            if (was)
                RemoveFromCells(sGrids[category], id, entry.mCellRange);
            if (is)
                AddToCells(sGrids[category], id, next.mCellRange);
        }
        entry = next;
    }
    sPendingRefiles.clear();
}

void GridManager::QueueRefile(uint32_t id, uint32_t categories, uint32_t cellRange)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    sPendingRefiles[id] = GridEntry{categories, cellRange};
}

void GridManager::Remove(uint32_t id)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    sPendingRefiles.erase(id);
    const auto found = sEntries.find(id);
    if (found == sEntries.end())
        return;
    for (uint32_t category = 0; category < kCategoryCount; ++category)
    {
        if (HasCategory(found->second.mCategories, category))
            RemoveFromCells(sGrids[category], id, found->second.mCellRange);
    }
    sEntries.erase(found);
}

void GridManager::RemoveFromCategory(uint32_t id, GridCategory category)
{
    VEL_SINGLE_THREAD_GUARD(sAccessGuard);
    sPendingRefiles.erase(id);
    const auto found = sEntries.find(id);
    const uint32_t index = static_cast<uint32_t>(category);
    if (found != sEntries.end() && index < kCategoryCount && HasCategory(found->second.mCategories, index))
        RemoveFromCells(sGrids[index], id, found->second.mCellRange);
}

uint32_t GridManager::GetCellRange(const Rectangle& rect)
{
    const SpatialHash32::Cell first = sHash.GetCell(static_cast<float>(rect.x), static_cast<float>(rect.y));
    const SpatialHash32::Cell last = sHash.GetCell(static_cast<float>(static_cast<int64_t>(rect.x) + rect.width),
                                                   static_cast<float>(static_cast<int64_t>(rect.y) + rect.height));
    return static_cast<uint32_t>(sHash.GetSquareIndex(first)) << 16 |
           (static_cast<uint32_t>(sHash.GetSquareIndex(last)) & 0xFFFFu);
}

const GridManager::Cell& GridManager::GetCellIds(GridCategory category, SpatialHash32::Cell cell)
{
    const uint32_t index = static_cast<uint32_t>(category);
    if (index >= kCategoryCount)
        return kNoIds;
    const Cells& cells = sGrids[index];
    const size_t square = static_cast<size_t>(sHash.GetSquareIndex(cell));
    return square < cells.size() ? cells[square] : kNoIds;
}

const GridManager::GridEntry* GridManager::FindEntry(uint32_t id)
{
    const auto found = sEntries.find(id);
    return found != sEntries.end() ? &found->second : nullptr;
}

bool GridManager::IsFiledOrQueued(uint32_t id)
{
    return sEntries.count(id) != 0 || sPendingRefiles.count(id) != 0;
}

}  // namespace vel
