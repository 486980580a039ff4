#include "Code/Things/Units/Unit.h"

#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"

namespace vel
{

void Unit::FileInGrid()
{
    // Id -1 names no unit: the grid's users could never resolve it. A unit whose map thing keeps
    // it apart from the grid is never filed.
    if (mId == -1 || UnitManager::IgnoresGrid(this))
        return;
    GridManager::QueueRefile(static_cast<uint32_t>(mId), GridCategoryBit(GridCategory::Units),
                             GridManager::GetCellRange(mBounds));
}

void Unit::SetLocation(Vector2 location)
{
    const uint32_t previous = GridManager::GetCellRange(mBounds);
    Thing::SetLocation(location);
    if (mId != -1 && GridManager::IsFiledOrQueued(static_cast<uint32_t>(mId), GridIdKind::Unit) &&
        GridManager::GetCellRange(mBounds) != previous)
        FileInGrid();
}

}  // namespace vel
