#pragma once
// ShakeSystem: steps the shakes of things.
//
// Least form: the per-thing step of the component is not built yet. A listed thing stays in the
// system; each step of it reports "UpdateThing <thing id>" through ThingSystem::sCallRecorder.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class ShakeSystem : public ThingSystem
{
public:
    ShakeSystem() : ThingSystem(ThingComponentType::Shake, "ShakeSystem") {}

    bool UpdateThing(Thing* thing, float dt) override { return LeastFormStep(thing); }
};

}  // namespace vel
