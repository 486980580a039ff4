// Stand-in of the occlusion pass until it is built: no occluder fades out or back, and nothing is
// counted. It stays silent: it runs every world step.
#include "Code/Things/Obstacles/ObstacleManager.h"

namespace vel
{

ObstacleManager::OcclusionCounts ObstacleManager::UpdateOcclusion()
{
    return OcclusionCounts();
}

}  // namespace vel
