#pragma once
// LifeSystem: steps the life components of things (regeneration, invulnerability times).
//
// Least form: the per-thing step of the component is not built yet. A listed thing stays in the
// system; each step of it reports "UpdateThing <thing id>" through ThingSystem::sCallRecorder.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class LifeSystem : public ThingSystem
{
public:
    LifeSystem() : ThingSystem(ThingComponentType::Life, "LifeSystem") {}

    bool UpdateThing(Thing* thing, float dt) override { return LeastFormStep(thing); }
};

}  // namespace vel
