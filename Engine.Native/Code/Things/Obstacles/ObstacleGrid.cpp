/*
 * Files an obstacle in the world grid under the categories its data calls for. A move goes through
 * the base class first and then queues the refile, which takes its cell range from mBounds.
 */
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/World/GridManager.h"

namespace vel
{
namespace
{

// Footsteps look for their ground among the obstacles whose data can change a step.
bool ReactsToFootsteps(const ThingData* data)
{
    if (data == nullptr)
        return false;
    return !data->mDef.mFootstepSound.mName.empty() || !data->mDef.mFootstepFxL.empty() ||
           !data->mDef.mFootstepFxR.empty();
}

}  // namespace

void Obstacle::QueueGridRefile()
{
    // Handle 0 names no obstacle, so there is nothing to file yet.
    if (mHandle == 0)
        return;
    mGridCategories = GridCategoryBit(GridCategory::AllObstacles);
    if (ReactsToFootsteps(GetData()))
        mGridCategories |= GridCategoryBit(GridCategory::FoostepReactionObstacles);
    GridManager::QueueRefile(mHandle, mGridCategories, GridManager::GetCellRange(mBounds));
}

void Obstacle::SetLocation(Vector2 location)
{
    Thing::SetLocation(location);
    QueueGridRefile();
}

}  // namespace vel
