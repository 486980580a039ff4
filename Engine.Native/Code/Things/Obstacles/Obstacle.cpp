#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Components/MagnetismComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Platform/Os/Memory.h"

namespace vel
{

void Obstacle::Init(uint32_t handle, const ObstacleData* data, MapThing* mapThing, Vector2 location,
                    const std::vector<HashGuid>& groupNames, HashGuid extraGroup)
{
    VEL_CHECK(data != nullptr, "data != nullptr", nullptr, "No data for Obstacle");
    mHandle = handle;
    Thing::Init(location, -1.0f, data != nullptr ? data->GetThingData() : nullptr, mapThing);
    mChildren.clear();
    mObstacleData = data;
    if (data != nullptr)
    {
        mName = data->mName;
        CreateMotionComponents(*data);
    }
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

void Obstacle::CreateMotionComponents(const ObstacleData& data)
{
    if (mMagnetism == nullptr && (data.mDef.mMagnetism > 0.0f || data.mDef.mMagnetismWhileBlocked > 0.0f))
    {
        mMagnetism = VEL_NEW(MagnetismComponent, this);
        AddComponent(mMagnetism);
    }
    if (mVacuum == nullptr && data.mDef.mVacuumStrength > 0.0f)
    {
        mVacuum = VEL_NEW(VacuumComponent, this);
        AddComponent(mVacuum);
    }
}

int32_t Obstacle::GetCollisionSubsteps(Vector2 delta)
{
    constexpr float kSubstepLength = 8.0f;
    if (Vector2LengthSquared(delta) < kSubstepLength * kSubstepLength)
        return 1;
    return static_cast<int32_t>(Vector2Length(delta) / kSubstepLength) + 1;
}

void Obstacle::MoveWithChain(Vector2 delta)
{
    MoveBy(delta);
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
