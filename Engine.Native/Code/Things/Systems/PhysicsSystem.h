#pragma once
// PhysicsSystem: moves things by their velocity, gravity and grip, and lands them.
//
// Least form: the per-thing step of the component is not built yet. A listed thing stays in the
// system; each step of it reports "UpdateThing <thing id>" through ThingSystem::sCallRecorder.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class PhysicsSystem : public ThingSystem
{
public:
    PhysicsSystem() : ThingSystem(ThingComponentType::Physics, "PhysicsSystem") {}

    bool UpdateThing(Thing* thing, float dt) override { return LeastFormStep(thing); }
};

}  // namespace vel
