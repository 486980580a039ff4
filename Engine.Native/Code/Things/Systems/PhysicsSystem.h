#pragma once
// PhysicsSystem: the per-step physics of things: friction on the ground, gravity, height changes
// with take-off and touchdown, and dropping a thing once it rests on the ground. Moving a thing by
// its planar velocity is its manager's work. A thing's step is scaled by the world's speed modifier
// and the thing's own time modifier and elapsed-time multiplier.
#include "Code/Things/Systems/ThingSystem.h"

namespace vel
{

class PhysicsSystem : public ThingSystem
{
public:
    PhysicsSystem() : ThingSystem(ThingComponentType::Physics, "PhysicsSystem") {}

    // Kept while losing its footing, moving, or above its rest height.
    bool ShouldAdd(Thing* thing) override;
    bool UpdateThing(Thing* thing, float dt) override;

    // s + f (1 - s) for the world's speed modifier s and the thing's time-modifier fraction f,
    // clamped to 0..1 so that the divisor stays between s and 1 (a vacuumed thing's fraction is
    // lowered by 1 while it is held).
    static float GetTimeDivisor(const Thing* thing);
    // dt / GetTimeDivisor times the thing's elapsed-time multiplier.
    static float ScaleStep(const Thing* thing, float dt);
};

}  // namespace vel
