// Stand-ins of an obstacle's attached behaviour and collision moves until obstacles and the grid's
// collision tests are built. Attached obstacles move with their parent through the thing's
// attachment, so Refresh only re-files the obstacle in the draw systems; no sub-step of a
// collision move is refused. Both stay silent: they run every step of a moving obstacle.
#include "Code/Things/Obstacles/Obstacle.h"

namespace vel
{

void Obstacle::Refresh()
{
    AddToDrawSystems();
}

void Obstacle::MoveWithCollision(Vector2 delta)
{
    const int32_t steps = GetCollisionSubsteps(delta);
    const Vector2 step = delta / static_cast<float>(steps);
    for (int32_t i = 0; i < steps; ++i)
        MoveBy(step);
}

}  // namespace vel
