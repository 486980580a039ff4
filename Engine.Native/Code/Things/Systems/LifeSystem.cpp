/*
 * Counts down a thing's consecutive-hit window by the frame time and clears the hit count once the
 * window runs out.
 */
#include "Code/Things/Systems/LifeSystem.h"

#include "Code/Debug/Assert.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool LifeSystem::ShouldAdd(Thing* thing)
{
    LifeComponent* life = thing != nullptr ? thing->mLife : nullptr;
    VEL_ASSERT_MSG(life != nullptr, "LifeComponent should not be null.");
    return life != nullptr && life->mConsecutiveHitWindow > 0.0f;
}

bool LifeSystem::UpdateThing(Thing* thing, float dt)
{
    LifeComponent* life = thing != nullptr ? thing->mLife : nullptr;
    if (life == nullptr || life->mConsecutiveHitWindow <= 0.0f)
        return false;
    life->mConsecutiveHitWindow -= dt;
    if (life->mConsecutiveHitWindow > 0.0f)
        return true;
    // A window of 0.1 stepped by 0.25 becomes -0.15, so the streak ends within this same step.
    life->mConsecutiveHits = 0;
    return false;
}

}  // namespace vel
