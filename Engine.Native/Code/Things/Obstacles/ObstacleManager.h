#pragma once
// ObstacleManager: the owner of every obstacle of the world, a process-wide singleton and the
// world's third ThingManager. Instance makes the manager on first use; the world takes it, gives
// it the world's entity manager (Init) and deletes it when the world exits, after which Instance
// makes a fresh one.
//
// Least form: obstacles are not built yet; HotLoad, QueueDestroy, Init, Update, Clear,
// GatherDrawables and ResetActivation do nothing but report through sCallRecorder (see
// Debug/LeastForm.h): "HotLoad <path>", "QueueDestroy <obstacle id>", "Init", "Update", "Clear",
// "GatherDrawables", "ResetActivation".
#include "Code/Debug/LeastForm.h"
#include "Code/Things/ThingManager.h"

namespace vel
{

class EntityManager;
class Obstacle;

class ObstacleManager : public ThingManager
{
public:
    // The singleton, made on the first call.
    static ObstacleManager* Instance();
    ~ObstacleManager() override;

    void Init(EntityManager& entityManager);
    void Update(float dt) override;
    void Clear() override;
    void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) override;
    // Empties the activation lists and the handle table (the world was cleared).
    void ResetActivation();

    // Lets every obstacle built from that data file reload its data.
    void HotLoad(const char* path);
    // Queues the obstacle for destruction at the end of the manager's update.
    void QueueDestroy(Obstacle* obstacle);

    static LeastFormCallRecorder sCallRecorder;

private:
    ObstacleManager();
};

}  // namespace vel
