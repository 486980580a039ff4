#pragma once
// BodySystem: steps the angle, scale and colour-adjustment transitions of things' bodies. A thing
// joins when its body has a transition running and stays while it has a body; a body whose
// transitions have all finished costs an empty step until the thing is re-sorted.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class BodySystem : public ThingSystem
{
public:
    BodySystem() : ThingSystem(ThingComponentType::Body, "BodySystem") {}

    bool ShouldAdd(Thing* thing) override;
    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
