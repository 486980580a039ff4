#pragma once
// TranslateSystem: moves things along their translate component. A thing joins only while its
// component has a speed, and leaves in the step in which the component's move reports the end.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class TranslateSystem : public ThingSystem
{
public:
    TranslateSystem() : ThingSystem(ThingComponentType::Translate, "TranslateSystem") {}

    bool ShouldAdd(Thing* thing) override;
    bool UpdateThing(Thing* thing, float dt) override;
};

}  // namespace vel
