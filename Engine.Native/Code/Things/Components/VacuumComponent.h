#pragma once
// VacuumComponent: pulls nearby things toward its owner.
//
// Least form: the component's behaviour is not built yet. It answers its type code; its
// system has nothing to step.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class VacuumComponent : public ThingComponent
{
public:
    explicit VacuumComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Vacuum; }
};

}  // namespace vel
