#pragma once
// MagnetismSystem: every step offers each magnetic obstacle the first player's unit as its target
// and drifts it toward its target. A thing stays in the system while it has the component.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class MagnetismSystem : public ThingSystem
{
public:
    MagnetismSystem() : ThingSystem(ThingComponentType::Magnetism, "MagnetismSystem") {}

    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
