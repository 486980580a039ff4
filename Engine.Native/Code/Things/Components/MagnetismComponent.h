#pragma once
// MagnetismComponent: drifts its owner toward or away from magnetic things.
//
// Least form: the component's behaviour is not built yet. It answers its type code; its
// system has nothing to step.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class MagnetismComponent : public ThingComponent
{
public:
    explicit MagnetismComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Magnetism; }
};

}  // namespace vel
