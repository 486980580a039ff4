/*
 * Works out whether an obstacle blocks units and projectiles, keeps the answers as bits of
 * mGridCategories and queues grid refiles. The Compute functions derive an answer from the current
 * state and store nothing, the Update functions store it through StoreGridBit, and the Stops
 * queries only read the stored bits, so they are as fresh as the last update. OnChanged drives the
 * whole refresh and ends with a refile that carries the final bits.
 */
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/World/GridManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

namespace vel
{

bool Obstacle::StopsUnits() const
{
    return (mGridCategories & GridCategoryBit(GridCategory::StopUnitObstacles)) != 0;
}

bool Obstacle::StopsProjectiles() const
{
    return (mGridCategories & GridCategoryBit(GridCategory::StopsProjectileObstacles)) != 0;
}

bool Obstacle::ComputeStops(bool fromData) const
{
    // The tests below can only switch blocking off; the data's own flag decides once none of them
    // applies.
    if (mParentHandle != kInvalidHandle)
        return false;
    if (mAnimation != nullptr && mAnimation->pData != nullptr && mAnimation->pData->mDef.mOwnerHasNoCollision)
        return false;
    if (mMapThing != nullptr && !mMapThing->mDef.mCollision)
        return false;
    // Lifted above its collision height; at exactly that height it still blocks.
    if (mData.mDef.mMaxCollisionZ < GetZLocation())
        return false;
    return fromData;
}

bool Obstacle::ComputeStopsUnits() const
{
    const ThingData* data = mData.GetThingData();
    return ComputeStops(data != nullptr && data->mDef.mStopsUnits);
}

bool Obstacle::ComputeStopsProjectiles() const
{
    const ThingData* data = mData.GetThingData();
    return ComputeStops(data != nullptr && data->mDef.mStopsProjectiles);
}

void Obstacle::StoreGridBit(uint32_t bit, bool value)
{
    // Read before the write, because only a flip of the bit needs a refile; storing the same value
    // again queues nothing.
    const bool old = (mGridCategories & bit) != 0;
    if (value)
        mGridCategories |= bit;
    else
        mGridCategories &= ~bit;
    if (old != value)
        QueueGridRefile();
}

void Obstacle::UpdateStopsUnits()
{
    StoreGridBit(GridCategoryBit(GridCategory::StopUnitObstacles), ComputeStopsUnits());
}

void Obstacle::UpdateStopsProjectiles()
{
    StoreGridBit(GridCategoryBit(GridCategory::StopsProjectileObstacles), ComputeStopsProjectiles());
}

void Obstacle::QueueGridRefile()
{
    // The refile is keyed by handle, and 0 means none has been given yet.
    if (mHandle == 0)
        return;
    GridManager::QueueRefile(mHandle, mGridCategories, GridManager::GetCellRange(mBounds));
}

void Obstacle::OnChanged()
{
    if (mDisposed)
        return;
    MarkDrawRectDirty();
    if (!IsAttached())
        UpdateDrawGrid();
    if (mInteract != nullptr)
        UseableManager::MarkDirty(this);
    if (mLight != nullptr)
    {
        if (LightSystem* lights = World::GetLightSystem())
            lights->QueueUpdate(mLight);
    }
    AddToDrawSystems();
    UpdateStopsUnits();
    UpdateStopsProjectiles();
    for (std::vector<Animation*>* list : {&mAttachedAnimsBack, &mAttachedAnimsFront})
    {
        for (Animation* animation : *list)
            Animation::MarkDirty(animation);
    }
    // Queued even when neither bit flipped, since the bounds may now cover other cells.
    QueueGridRefile();
}

}  // namespace vel
