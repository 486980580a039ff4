#pragma once
// FlashSystem: steps the colour flashes of things. A thing stays while its flash runs; when a
// timed flash is over, a thing with a steady colour keeps it as a full-strength tint and stays,
// the others leave.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class FlashSystem : public ThingSystem
{
public:
    FlashSystem() : ThingSystem(ThingComponentType::Flash, "FlashSystem") {}

    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
