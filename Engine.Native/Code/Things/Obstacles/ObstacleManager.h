#pragma once
// ObstacleManager: the owner of every obstacle of the world, a process-wide singleton.
//
// Least form: obstacles are not built yet; HotLoad and QueueDestroy do nothing but report through
// sCallRecorder (see Debug/LeastForm.h): "HotLoad <path>", "QueueDestroy <obstacle id>".
#include "Code/Debug/LeastForm.h"

namespace vel
{

class Obstacle;

class ObstacleManager
{
public:
    // The singleton, made on the first call.
    static ObstacleManager* Instance();

    // Lets every obstacle built from that data file reload its data.
    void HotLoad(const char* path);
    // Queues the obstacle for destruction at the end of the manager's update.
    void QueueDestroy(Obstacle* obstacle);

    static LeastFormCallRecorder sCallRecorder;

private:
    ObstacleManager() = default;
};

}  // namespace vel
