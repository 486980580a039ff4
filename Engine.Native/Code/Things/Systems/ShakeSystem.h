#pragma once
// ShakeSystem: steps the shakes of things at real-time speed (the step is divided by the world's
// speed modifier, so slow motion does not stretch a shake), and drops a finished shake's state.
// A thing stays while it shakes.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class ShakeSystem : public ThingSystem
{
public:
    ShakeSystem() : ThingSystem(ThingComponentType::Shake, "ShakeSystem") {}

    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
