#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/Things/Obstacles/Obstacle.h"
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

void ObstacleManager::Clear()
{
    Report("Clear");
}

void ObstacleManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
    Report("GatherDrawables");
}

void ObstacleManager::ResetActivation()
{
    Report("ResetActivation");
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
