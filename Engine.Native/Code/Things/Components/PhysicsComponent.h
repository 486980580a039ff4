#pragma once
// PhysicsComponent: pushes, falls, bounces and landings of its owner.
//
// Least form: motion is not built yet. The component answers its type code, keeps the gravity
// its owner's data gives it, its ignore-gravity and forced flags, and holds an upward velocity
// that nothing moves yet.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class PhysicsComponent : public ThingComponent
{
public:
    // The highest valid height of a thing.
    static constexpr float MAX_Z_LOCATION = 200000.0f;

    explicit PhysicsComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Physics; }

    void SetGravity(float gravity) { mGravity = gravity; }
    float GetGravity() const { return mGravity; }
    // Stops every motion; nothing moves in this form, so only the forced flag drops.
    void Halt() { mForced = false; }

    bool mIgnoreGravity = false;
    bool mForced = false;

    // Height units per second; above 0 while the owner rises.
    float mUpwardVelocity = 0.0f;

private:
    float mGravity = 0.0f;
};

}  // namespace vel
