#pragma once
// ShakeComponent: shakes its owner's drawn position for a while.
//
// Least form: the component's behaviour is not built yet. It answers its type code; its
// system has nothing to step.
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class ShakeComponent : public ThingComponent
{
public:
    explicit ShakeComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Shake; }
    // No shake runs in this form: never shaking, no offset.
    bool IsShaking() const { return false; }
    Vector2 GetOffset() const { return Vector2(); }
};

}  // namespace vel
