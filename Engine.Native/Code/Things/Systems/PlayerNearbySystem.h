#pragma once
// PlayerNearbySystem: steps the player-nearby component of every thing whose data names an
// ambient sound, so the sound plays while the audio listener is near.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class PlayerNearbySystem : public ThingSystem
{
public:
    PlayerNearbySystem() : ThingSystem(ThingComponentType::PlayerNearby, "PlayerNearbySystem") {}

    // Only things whose data names a playable ambient sound.
    bool ShouldAdd(Thing* thing) override;
    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
