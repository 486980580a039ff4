#pragma once
// ObstacleManager: the owner of every obstacle of the world, a process-wide singleton and the
// world's third ThingManager. Instance makes the manager on first use; the world takes it, gives
// it the world's entity manager (Init) and deletes it when the world exits, after which Instance
// makes a fresh one. An obstacle is known by its handle; a handle of 0 is none.
//
// The manager creates obstacles from their data into one table, each known by the handle
// (1 << 24) | table position (the generation << 24 | index form with generation 1, so a handle
// never equals a thing id filed beside it in the grid) and given an entity of the world's entity
// manager, and keeps them until Clear (or its own deletion), which also takes them out of the
// grid. Updating, colliding, drawing, reloading and destroying obstacles and their activation
// lists come with obstacles; until then those steps are stand-ins (ObstacleManagerLeastForm.cpp).
// Main thread only, or the one loading thread that fills the world while it does not run.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vel
{

class EntityManager;
class MapThing;
class Obstacle;
class ObstacleData;

class ObstacleManager : public ThingManager
{
public:
    // The singleton, made on the first call.
    static ObstacleManager* Instance();
    ~ObstacleManager() override;

    void Init(EntityManager& entityManager);
    void Update(float dt) override;
    // Destroys every obstacle (their entities too); whoever created obstacles clears them before the
    // world and the entity managers go.
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;
    // Empties the activation lists and the handle table (the world was cleared).
    void ResetActivation();

    // Creates a live obstacle from the data at the location, in the groups (the extra group at the
    // back); writes its handle. Null data is reported and writes 0.
    Obstacle* CreateFromData(uint32_t& outHandle, ObstacleData* data, Vector2 location,
                             const std::vector<HashGuid>& groupNames, HashGuid extraGroup, bool triggerOnSpawn);
    // Creates an obstacle from the data of that name at the location, in the extra groups and the
    // group, with the next obstacle id of the world, and with `active` activates it in the world
    // (when there is one). Missing data is reported ("Missing ObstacleData with name %s"): 0.
    int32_t Create(HashGuid dataName, Vector2 location, const std::vector<HashGuid>& extraGroups, HashGuid group,
                   bool active);
    // Creates the obstacle a map thing places: its data by the map thing's name, at its location,
    // with its id and groups, and activates it in the world (when there is one). Missing data is
    // reported ("Missing ObstacleData with name %s") and writes 0.
    Obstacle* CreateFromMapThing(uint32_t& outHandle, MapThing* mapThing, bool triggerOnSpawn);
    // The obstacle of a live handle; null for 0 or an unknown handle.
    Obstacle* GetObstacle(uint32_t handle) const;
    // The root of the handle's attachment tree: up the parent obstacles to the one without a parent
    // (the handle itself for a root); 0 for an unknown handle. A loop in the parent links stops
    // the walk after as many steps as there are obstacles.
    uint32_t GetRootHandle(uint32_t handle) const;
    // Lets every obstacle built from that data file reload its data.
    void HotLoad(const char* path);
    // Queues the obstacle for destruction at the end of the manager's update.
    void QueueDestroy(Obstacle* obstacle);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    ObstacleManager();
    // A constructed obstacle in the table with its handle and entity, not yet initialised.
    Obstacle* Allocate(uint32_t& outHandle);

    std::vector<std::unique_ptr<Obstacle>> mObstacles;
};

}  // namespace vel
