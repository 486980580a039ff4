#pragma once
// LifeSystem: runs down the consecutive-hit window of life components. A thing joins while its
// window is above 0 and leaves on the step the window runs out, which clears its consecutive hits.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class LifeSystem : public ThingSystem
{
public:
    LifeSystem() : ThingSystem(ThingComponentType::Life, "LifeSystem") {}

    // A thing without a life component is reported and not added.
    bool ShouldAdd(Thing* thing) override;
    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
