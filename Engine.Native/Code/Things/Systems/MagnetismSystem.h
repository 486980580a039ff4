#pragma once
// MagnetismSystem: drifts things with a magnetism component toward what attracts them.
//
// Least form: the per-thing step of the component is not built yet. A listed thing stays in the
// system; each step of it reports "UpdateThing <thing id>" through ThingSystem::sCallRecorder.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class MagnetismSystem : public ThingSystem
{
public:
    MagnetismSystem() : ThingSystem(ThingComponentType::Magnetism, "MagnetismSystem") {}

    bool UpdateThing(Thing* thing, float dt) override { return LeastFormStep(thing); }
};

}  // namespace vel
