// Stand-in of the obstacle manager's per-step update until the obstacle runtime is built: no
// obstacle is stepped, animated, put to sleep or occluded. The step only moves the pending wakes
// into the update list (stale handles included, as the runtime's step does; they are skipped
// wherever they are resolved) and ends with the flush of queued destructions, so that killed
// obstacles leave the world. It stays silent: it runs every world step.
#include "Code/Things/Obstacles/ObstacleManager.h"

namespace vel
{

void ObstacleManager::Update(float dt)
{
    HandleList wakes;
    wakes.swap(mPendingWakes);
    for (uint32_t handle : wakes)
        AddToList(handle, ObstacleListKey::Update);
    FlushDestroys();
}

}  // namespace vel
