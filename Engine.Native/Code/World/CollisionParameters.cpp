#include "Code/World/CollisionParameters.h"

#include "Code/Debug/Assert.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"

namespace vel
{

void CollisionParameters::Ignore(Thing* thing)
{
    if (thing == nullptr)
        return;
    if (thing->is<Obstacle>())
    {
        mIgnoredObstacles.insert(thing);
        return;
    }
    // Anything else is kept as a unit: it is never examined as one, so the entry costs a slot only.
    VEL_CHECK(thing->is<Unit>(), "thing->cast<Unit>()", nullptr);
    mIgnoredUnits.insert(thing);
}

}  // namespace vel
