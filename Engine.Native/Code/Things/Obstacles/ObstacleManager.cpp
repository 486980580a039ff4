#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Obstacles/Obstacle.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ObstacleManager::sCallRecorder;

ObstacleManager* ObstacleManager::Instance()
{
    static ObstacleManager sInstance;
    return &sInstance;
}

Obstacle* ObstacleManager::Allocate(uint32_t& outHandle)
{
    mObstacles.push_back(std::make_unique<Obstacle>());
    Obstacle* obstacle = mObstacles.back().get();
    obstacle->mEntity = EntityManager::GetManager(ManagerId::World).CreateEntity();
    outHandle = static_cast<uint32_t>(mObstacles.size());
    return obstacle;
}

Obstacle* ObstacleManager::CreateFromData(uint32_t& outHandle, ObstacleData* data, Vector2 location,
                                          const std::vector<HashGuid>& groupNames, HashGuid extraGroup,
                                          bool triggerOnSpawn)
{
    outHandle = 0;
    VEL_CHECK(data != nullptr, "data != nullptr", nullptr, "No data for Obstacle");
    if (data == nullptr)
        return nullptr;
    uint32_t handle = 0;
    Obstacle* obstacle = Allocate(handle);
    obstacle->Init(handle, data, nullptr, location, groupNames, extraGroup);
    obstacle->RefreshLocation();
    outHandle = handle;
    return obstacle;
}

Obstacle* ObstacleManager::CreateFromMapThing(uint32_t& outHandle, MapThing* mapThing, bool triggerOnSpawn)
{
    outHandle = 0;
    if (mapThing == nullptr)
        return nullptr;
    ObstacleData* data = GameDataManager::GetObstacleData(mapThing->mDef.mName);
    if (data == nullptr)
    {
        VEL_REPORT("data != nullptr", nullptr, "Missing ObstacleData with name %s", mapThing->mDef.mName.c_str());
        return nullptr;
    }
    uint32_t handle = 0;
    Obstacle* obstacle = Allocate(handle);
    obstacle->Init(handle, data, mapThing, mapThing->mDef.mLocation, {}, HashGuid());
    obstacle->RefreshLocation();
    outHandle = handle;
    return obstacle;
}

Obstacle* ObstacleManager::GetObstacle(uint32_t handle) const
{
    if (handle == 0 || handle > mObstacles.size())
        return nullptr;
    return mObstacles[handle - 1].get();
}

void ObstacleManager::Clear()
{
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    for (std::unique_ptr<Obstacle>& obstacle : mObstacles)
    {
        const Entity entity = obstacle->mEntity;
        obstacle.reset();
        if (!entity.IsNull())
            entities.DestroyEntity(entity);
    }
    mObstacles.clear();
}

void ObstacleManager::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The obstacle manager",
                        std::string("HotLoad ") + (path != nullptr ? path : ""));
}

void ObstacleManager::QueueDestroy(Obstacle* obstacle)
{
    ReportLeastFormCall(sCallRecorder, "The obstacle manager",
                        "QueueDestroy " + std::to_string(obstacle != nullptr ? obstacle->mId : -1));
}

}  // namespace vel
