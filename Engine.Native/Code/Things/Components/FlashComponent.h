#pragma once
// FlashComponent: flashes its owner's colour for a while.
//
// Least form: the component's behaviour is not built yet. It answers its type code; its
// system has nothing to step.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class FlashComponent : public ThingComponent
{
public:
    explicit FlashComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Flash; }
};

}  // namespace vel
