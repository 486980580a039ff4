// Stand-ins of an obstacle's moves and attachment-tree operations until the obstacle runtime is
// built. Attached obstacles move with their parent through the thing's attachment, so Refresh only
// recomputes the blocking bits (an attached obstacle blocks nothing) and re-files the obstacle in
// the draw systems; a collision move takes its sub-steps unrefused and a
// chained move moves the obstacle alone; every placement fits. They stay silent: they run every
// step of a moving obstacle.
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/World/CollisionParameters.h"

namespace vel
{

void Obstacle::Refresh()
{
    UpdateStopsUnits();
    UpdateStopsProjectiles();
    AddToDrawSystems();
}

void Obstacle::MoveWithCollision(Vector2 delta)
{
    const int32_t steps = GetCollisionSubsteps(delta);
    const Vector2 step = delta / static_cast<float>(steps);
    for (int32_t i = 0; i < steps; ++i)
        MoveBy(step);
}

void Obstacle::MoveWithChain(Vector2 delta)
{
    MoveBy(delta);
}

bool Obstacle::MoveTo(Vector2 destination, CollisionCheckType obstacleCheck, CollisionCheckType unitCheck, bool ignored,
                      bool checkObstacles, bool checkUnits)
{
    return true;
}

}  // namespace vel
