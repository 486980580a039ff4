#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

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

bool Thing::IsSweepStrict() const
{
    // A unit whose move AI keeps away from locations also keeps away from the units its
    // pathfinders avoid.
    const Unit* unit = cast<Unit>();
    return unit != nullptr && unit->mAI.mMoveAI != nullptr && unit->mAI.mMoveAI->mData.mDef.mAvoidLocationDistance > 0.0f;
}

void Unit::SetLocation(Vector2 location)
{
    const Vector2 old = mLocation;
    mLocation = location;
    ForgetLightBounds();
    const uint32_t previous = GridManager::GetCellRange(mBounds);
    if (mGeometry.has_value())
    {
        mGeometry->Move(old, location, 0.0f);
        mBounds = Polygon::CalcBounds(mGeometry->mPoints);
    }
    // A unit not yet registered is filed by RegisterInWorld, not here.
    if (mId != -1 && GridManager::IsFiledOrQueued(static_cast<uint32_t>(mId), GridIdKind::Unit) &&
        GridManager::GetCellRange(mBounds) != previous)
        FileInGrid();
    UpdateDrawGrid();
    if (mInteract != nullptr)
        MarkUseableDirty();
    if (const World* world = World::Instance())
        for (int32_t childId : mChildIds)
            if (Thing* child = world->GetThing(childId))
                child->SetAttachOffset(child->mAttachOffset);
    AddToDrawSystems();
}

}  // namespace vel
