#include "Code/Things/Obstacles/ObstacleManager.h"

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

}  // namespace vel
