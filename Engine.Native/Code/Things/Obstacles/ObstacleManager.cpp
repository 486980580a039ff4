#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <new>
#include <string>

namespace vel
{
namespace
{

ObstacleManager* sInstance = nullptr;

void Report(const std::string& call)
{
    ReportLeastFormCall(ObstacleManager::sCallRecorder, "The obstacle manager", call);
}

}  // namespace

LeastFormCallRecorder ObstacleManager::sCallRecorder;

ObstacleManager::ObstacleManager()
{
    mName = "ObstacleManager";
}

ObstacleManager::~ObstacleManager()
{
    if (sInstance == this)
        sInstance = nullptr;
}

ObstacleManager* ObstacleManager::Instance()
{
    if (sInstance == nullptr)
    {
        // The constructor is private, so the tagged allocation is spelled out here.
        void* block = TaggedMemalign(alignof(ObstacleManager), sizeof(ObstacleManager), __FILE__, __LINE__,
                                     __PRETTY_FUNCTION__);
        if (block != nullptr)
            sInstance = new (block) ObstacleManager();
    }
    return sInstance;
}

void ObstacleManager::Init(EntityManager& entityManager)
{
    Report("Init");
}

void ObstacleManager::Update(float dt)
{
    Report("Update");
}

void ObstacleManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
    Report("GatherDrawables");
}

void ObstacleManager::ResetActivation()
{
    Report("ResetActivation");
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
    if (World* world = World::Instance())
        world->ActivateThing(obstacle);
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
    Report("Clear");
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

uint32_t ObstacleManager::GetRootHandle(uint32_t handle) const
{
    const Obstacle* obstacle = GetObstacle(handle);
    if (obstacle == nullptr)
        return 0;
    for (size_t steps = 0; obstacle->mParentHandle != 0 && steps < mObstacles.size(); ++steps)
    {
        const Obstacle* parent = GetObstacle(obstacle->mParentHandle);
        if (parent == nullptr)
            break;
        handle = obstacle->mParentHandle;
        obstacle = parent;
    }
    return handle;
}

void ObstacleManager::HotLoad(const char* path)
{
    Report(std::string("HotLoad ") + (path != nullptr ? path : ""));
}

void ObstacleManager::QueueDestroy(Obstacle* obstacle)
{
    Report("QueueDestroy " + std::to_string(obstacle != nullptr ? obstacle->mId : -1));
}

}  // namespace vel
