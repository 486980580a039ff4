#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManagerLeastForm.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <new>

namespace vel
{
namespace
{

ObstacleManager* sInstance = nullptr;

// Handles are generation << 24 | index; the table never reuses a slot, so every handle carries
// the first generation.
constexpr uint32_t kHandleGeneration = 1u << 24;
constexpr uint32_t kHandleIndexMask = kHandleGeneration - 1;

}  // namespace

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

Obstacle* ObstacleManager::Allocate(uint32_t& outHandle)
{
    mObstacles.push_back(std::make_unique<Obstacle>());
    Obstacle* obstacle = mObstacles.back().get();
    obstacle->mEntity = EntityManager::GetManager(ManagerId::World).CreateEntity();
    outHandle = kHandleGeneration | static_cast<uint32_t>(mObstacles.size() - 1);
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

int32_t ObstacleManager::Create(HashGuid dataName, Vector2 location, const std::vector<HashGuid>& extraGroups,
                                HashGuid group, bool active)
{
    ObstacleData* data = GameDataManager::GetObstacleData(dataName);
    if (data == nullptr)
    {
        VEL_REPORT("data != nullptr", nullptr, "Missing ObstacleData with name %s", dataName.c_str());
        return 0;
    }
    World* world = World::Instance();
    uint32_t handle = 0;
    Obstacle* obstacle = CreateFromData(handle, data, location, extraGroups, group, false);
    if (obstacle == nullptr)
        return 0;
    if (world != nullptr)
        obstacle->mId = world->GetNextObstacleId();
    if (active && world != nullptr)
        world->ActivateThing(obstacle);
    return obstacle->mId;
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
    const uint32_t index = handle & kHandleIndexMask;
    if ((handle & ~kHandleIndexMask) != kHandleGeneration || index >= mObstacles.size())
        return nullptr;
    return mObstacles[index].get();
}

void ObstacleManager::Clear()
{
    ObstacleManagerLeastForm::Clear();
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    for (std::unique_ptr<Obstacle>& obstacle : mObstacles)
    {
        GridManager::Remove(obstacle->mHandle, GridIdKind::Obstacle);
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

}  // namespace vel
