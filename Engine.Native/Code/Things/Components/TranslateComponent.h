#pragma once
// TranslateComponent: moves its owner along a direction over a distance.
//
// Least form: the component's behaviour is not built yet. It answers its type code; its
// system has nothing to step.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class TranslateComponent : public ThingComponent
{
public:
    explicit TranslateComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Translate; }
};

}  // namespace vel
