#pragma once
// PlayerNearbySystem: tells things when a player comes near or leaves, and runs their ambient sounds.
//
// Least form: the per-thing step of the component is not built yet. A listed thing stays in the
// system; each step of it reports "UpdateThing <thing id>" through ThingSystem::sCallRecorder.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class PlayerNearbySystem : public ThingSystem
{
public:
    PlayerNearbySystem() : ThingSystem(ThingComponentType::PlayerNearby, "PlayerNearbySystem") {}

    bool UpdateThing(Thing* thing, float dt) override { return LeastFormStep(thing); }
};

}  // namespace vel
