#pragma once
// PhysicsComponent: pushes, falls, bounces and landings of its owner.
//
// Least form: motion is not built yet. The component answers its type code, keeps the gravity
// its owner's data gives it and holds an upward velocity that nothing moves yet.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class PhysicsComponent : public ThingComponent
{
public:
    explicit PhysicsComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Physics; }

    void SetGravity(float gravity) { mGravity = gravity; }
    float GetGravity() const { return mGravity; }

    // Height units per second; above 0 while the owner rises.
    float mUpwardVelocity = 0.0f;

private:
    float mGravity = 0.0f;
};

}  // namespace vel
