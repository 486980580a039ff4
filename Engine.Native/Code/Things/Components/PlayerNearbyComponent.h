#pragma once
// PlayerNearbyComponent: raises its owner's triggers when a player comes near.
//
// Least form: the component's behaviour is not built yet. It answers its type code; its
// system has nothing to step.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class PlayerNearbyComponent : public ThingComponent
{
public:
    explicit PlayerNearbyComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::PlayerNearby; }
};

}  // namespace vel
