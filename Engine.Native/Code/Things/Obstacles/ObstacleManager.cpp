#include "Code/Things/Obstacles/ObstacleManager.h"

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
