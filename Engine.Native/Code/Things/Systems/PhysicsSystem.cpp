/*
 * Runs one physics step of a thing: friction, then gravity, then the change of height, on a time
 * step scaled for that thing. The horizontal velocity is only braked here; the location changes in
 * height alone. ShouldAdd serves both to pick things for the system and to decide after a step
 * whether one stays. When it says no, scripts are told that the thing came to rest and the update
 * returns false.
 */
#include "Code/Things/Systems/PhysicsSystem.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{

namespace
{

void CheckValid(const Thing* thing, Vector2 value, const char* expression)
{
    VEL_CHECK(IsValid(value), expression, nullptr, "%s is invalid (%s:%d)", const_cast<Thing*>(thing)->GetDebugName(),
              __FILE__, __LINE__);
}

void ApplyFriction(Thing* thing, PhysicsComponent& physics, float dt)
{
    // Friction needs contact with the ground, except for things that ignore gravity, which are
    // braked at any height.
    if (physics.mVelocity == physics.mRestVelocity || !(thing->IsAtRestHeight() || physics.mIgnoreGravity))
        return;
    const Vector2 velocityNormal = Vector2Normalize(physics.mVelocity);
    CheckValid(thing, velocityNormal, "IsValid( velocityNormal )");
    const Vector2 frictionVector = velocityNormal * (physics.GetGrip() * dt);
    CheckValid(thing, frictionVector, "IsValid( frictionVector )");
    // Friction stronger than the remaining speed would push the thing backwards, so it stops
    // instead. With a grip of 100 and a step of 0.05 the friction is 5: a speed of 3 becomes zero,
    // a speed of 8 becomes 3.
    if (Vector2LengthSquared(physics.mVelocity) < Vector2LengthSquared(frictionVector))
    {
        physics.mVelocity = Vector2();
        physics.mForced = false;
        return;
    }
    const Vector2 newVelocity = physics.mVelocity - frictionVector;
    CheckValid(thing, newVelocity, "IsValid( newVelocity )");
    physics.mVelocity = newVelocity;
}

void ApplyGravity(const Thing* thing, PhysicsComponent& physics, float dt)
{
    // A thing on or below the ground is left alone unless it is moving upward.
    if (physics.mIgnoreGravity || (physics.mUpwardVelocity <= 0.0f && thing->GetZLocation() <= physics.GetGroundZ()))
        return;
    // Limits the fall only, never the rise; a thing without data has no practical limit. At -290,
    // with gravity 600, a step of 0.05 and a terminal velocity of 300, the result of -320 is held
    // at -300.
    const float terminal = thing->GetData() != nullptr ? thing->GetData()->mDef.mTerminalVelocity : FLT_MAX;
    physics.mUpwardVelocity = std::max(physics.mUpwardVelocity - physics.GetGravity() * dt, -terminal);
}

void ApplyHeightChange(Thing* thing, PhysicsComponent& physics, float dt)
{
    const float dz = physics.mUpwardVelocity * dt;
    if (dz > 0.0f)
    {
        if (dz > std::fabs(thing->GetZLocation()))
            ScriptManager::OnTakeoff(thing);
        thing->OffsetZLocation(dz, true);
    }
    else if (dz < 0.0f)
    {
        const float ground = physics.GetGroundZ();
        thing->OffsetZLocation(dz, true);
        if (thing->GetZLocation() <= ground)
        {
            // The speed is saved and cleared before the call, so OnTouchdown gets the negative
            // landing speed and any upward velocity set during it is kept.
            const float landingSpeed = physics.mUpwardVelocity;
            physics.mUpwardVelocity = 0.0f;
            thing->OnTouchdown(landingSpeed, 0.0f);
        }
    }
}

}  // namespace

// Blends from the world's speed at fraction 0 to 1 at fraction 1, where the world's speed has no
// effect. Speed 2 with fraction 0.25 gives 2 - 0.25 = 1.75, so ScaleStep turns a dt of 0.035 into
// 0.02 before the thing's own multiplier.
float PhysicsSystem::GetTimeDivisor(const Thing* thing)
{
    const World* world = World::Instance();
    const float speed = world != nullptr ? world->mSpeedModifier : 1.0f;
    const float fraction = std::clamp(thing->GetTimeModifierFraction(), 0.0f, 1.0f);
    return speed + fraction * (1.0f - speed);
}

float PhysicsSystem::ScaleStep(const Thing* thing, float dt)
{
    return dt / GetTimeDivisor(thing) * thing->mElapsedTimeMultiplier;
}

// One reason is enough: footing time left, a component that is not stationary, or a height other
// than the rest height.
bool PhysicsSystem::ShouldAdd(Thing* thing)
{
    const PhysicsComponent* physics = thing->mPhysics;
    if (physics == nullptr)
        return false;
    return physics->mLoseFootingTime > 0.0f || !physics->IsStationary() || !thing->IsAtRestHeight();
}

bool PhysicsSystem::UpdateThing(Thing* thing, float dt)
{
    PhysicsComponent* physics = thing->mPhysics;
    if (physics == nullptr)
        return false;
    const float step = ScaleStep(thing, dt);
    // Counted down before ShouldAdd is asked, so footing time that runs out in this step no longer
    // holds the thing.
    physics->mLoseFootingTime -= step;
    ApplyFriction(thing, *physics, step);
    ApplyGravity(thing, *physics, step);
    ApplyHeightChange(thing, *physics, step);
    if (ShouldAdd(thing))
        return true;
    VEL_CHECK(physics->mVelocity == Vector2(), "physics->mVelocity == Vector2( 0.0f )", nullptr,
              "a resting thing still moves: %s", thing->GetDebugName());
    ScriptManager::OnComeToRest(thing);
    return false;
}

}  // namespace vel
