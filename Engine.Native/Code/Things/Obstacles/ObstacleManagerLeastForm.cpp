// Stand-ins of the obstacle manager's steps until obstacles are built. Nothing updates, collides
// or draws the obstacles, a hot load reloads nothing, a queued destruction is not carried out and
// there are no activation lists to reset. These steps and the obstacles' share of Clear report
// through ObstacleManager::sCallRecorder: "Init", "Update", "GatherDrawables", "ResetActivation",
// "HotLoad <path>", "QueueDestroy <obstacle id>", "Clear".
#include "Code/Things/Obstacles/ObstacleManagerLeastForm.h"

#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ObstacleManager::sCallRecorder;

namespace
{
void Report(const std::string& call)
{
    ReportLeastFormCall(ObstacleManager::sCallRecorder, "The obstacle manager", call);
}
}  // namespace

void ObstacleManagerLeastForm::Clear()
{
    Report("Clear");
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

void ObstacleManager::HotLoad(const char* path)
{
    Report(std::string("HotLoad ") + (path != nullptr ? path : ""));
}

void ObstacleManager::QueueDestroy(Obstacle* obstacle)
{
    Report("QueueDestroy " + std::to_string(obstacle != nullptr ? obstacle->mId : -1));
}

}  // namespace vel
