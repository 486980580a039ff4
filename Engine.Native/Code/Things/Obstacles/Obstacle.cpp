#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/Things/Obstacles/ObstacleManager.h"

namespace vel
{

void Obstacle::MarkDead()
{
    Thing::MarkDead();
    QueueRemoval();
}

void Obstacle::QueueRemoval()
{
    ObstacleManager::Instance()->QueueDestroy(this);
    Thing::QueueRemoval();
}

}  // namespace vel
