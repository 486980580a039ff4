#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Obstacles/ObstacleManager.h"

namespace vel
{

void Obstacle::Init(uint32_t handle, const ObstacleData* data, MapThing* mapThing, Vector2 location,
                    const std::vector<HashGuid>& groupNames, HashGuid extraGroup)
{
    VEL_CHECK(data != nullptr, "data != nullptr", nullptr, "No data for Obstacle");
    mHandle = handle;
    Thing::Init(location, -1.0f, data != nullptr ? data->GetThingData() : nullptr, mapThing);
    mChildren.clear();
    if (data != nullptr)
        mName = data->mName;
    if (!groupNames.empty())
        AddToGroups(groupNames);
    if (!extraGroup.empty())
        AddToGroup(extraGroup, false);
}

void Obstacle::AddChild(uint32_t childHandle)
{
    mChildren.push_back(childHandle);
    if (Obstacle* child = ObstacleManager::Instance()->GetObstacle(childHandle))
        child->mParentHandle = mHandle;
    VEL_CHECK(mChildren.size() < kMaxChildren, "mChildren.size() < kMaxChildren", nullptr,
              "Obstacle %s has too many attached obstacles", GetDebugName());
}

void Obstacle::Refresh()
{
    AddToDrawSystems();
}

void Obstacle::MarkDead()
{
    Thing::MarkDead();
    QueueRemoval();
}

void Obstacle::QueueRemoval()
{
    ObstacleManager::Instance()->QueueDestroy(this);
    Thing::QueueRemoval();
}

}  // namespace vel
