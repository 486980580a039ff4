#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/World/GridManager.h"

#include <string>

namespace vel
{

bool Unit::CanInteract() const
{
    ReportLeastFormCall(sCallRecorder, "The unit", "CanInteract " + std::to_string(mId));
    return mAnimation == nullptr || mAnimation->mData == nullptr || !mAnimation->mData->mDisableOwnerInteract;
}

void Unit::FileInGrid()
{
    // Id -1 names no unit: GetUnit could never find it.
    if (mId == -1)
        return;
    mFiledInGrid = true;
    GridManager::QueueRefile(static_cast<uint32_t>(mId), GridCategoryBit(GridCategory::Units),
                             GridManager::GetCellRange(mBounds));
}

void Unit::SetLocation(Vector2 location)
{
    const uint32_t previous = GridManager::GetCellRange(mBounds);
    Thing::SetLocation(location);
    if (mFiledInGrid && GridManager::GetCellRange(mBounds) != previous)
        FileInGrid();
}

void Unit::Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location)
{
    mEntity = entity;
    Thing::Init(location, -1.0f, data != nullptr ? data->GetThingData() : nullptr, mapThing);
    if (data == nullptr)
        return;
    mName = data->mName;
    mPlayerControlled = data->mDef.mPlayerControlled;
}

}  // namespace vel
