/*
 * Integrates speed, position, height and rotation by one step per call, writing through the
 * pointers that the walk hands out. TranslationSystem and UpwardVelocitySystem work in two phases:
 * Update changes the entity's own values inside the jobs, then ApplyChainChanges visits the
 * entities again and carries the step to their children. The second phase computes the offset anew
 * instead of storing it, so the speeds, the angles and dt must be the same in both phases.
 */
#include "Code/ECS/Systems/MotionSystems.h"

#include "Code/Things/Animations/Animation.h"

#include <cmath>

namespace vel
{

namespace
{

// The offset of moving `distance` along the screen angle.
Vector2 MoveAlong(float distance, float angle)
{
    // The sine is negated because screen y grows downward: distance 10 at angle pi/2 gives about
    // (0, -10), which is up.
    return {distance * std::cos(angle), -(distance * std::sin(angle))};
}

}  // namespace

AccelerationSystem::AccelerationSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "AccelerationSystem")
{
}

// Speed 1 with acceleration -30 and dt 0.1 would reach -2 and is stored as 0.
void AccelerationSystem::Update(float* speed, float* acceleration, float dt)
{
    *speed = *speed + *acceleration * dt;
    // Negative or NaN: the speed never becomes negative.
    if (!(*speed >= 0.0f))
        *speed = 0.0f;
}

TranslationSystem::TranslationSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "TranslationSystem")
{
}

void TranslationSystem::Update(vel::AnimHandle* handle, float* speed, float dt)
{
    Animation* animation = ResolveAnimHandle(*handle);
    animation->mLocation += MoveAlong(*speed * dt, animation->GetAngle());
}

void TranslationSystem::ApplyChainChanges(float dt)
{
    VisitEntities(dt, [](vel::AnimHandle* handle, float* speed, float time) {
        const Animation* animation = ResolveAnimHandle(*handle);
        if (animation->pChildAnimation != nullptr)
            animation->pChildAnimation->OffsetLocation(MoveAlong(*speed * time, animation->GetAngle()));
    });
}

GravitySystem::GravitySystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "GravitySystem")
{
}

// There is no lower limit as there is for speed: once the upward velocity passes 0 it turns
// negative, and UpwardVelocitySystem then lowers the height.
void GravitySystem::Update(float* gravity, float* upwardVelocity, float dt)
{
    *upwardVelocity = *upwardVelocity - *gravity * dt;
}

UpwardVelocitySystem::UpwardVelocitySystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "UpwardVelocitySystem")
{
}

// The handle is unused here; it is among the system's components because ApplyChainChanges needs
// it to reach the children.
void UpwardVelocitySystem::Update(vel::AnimHandle*, float* height, float* upwardVelocity, float dt)
{
    *height += *upwardVelocity * dt;
}

void UpwardVelocitySystem::ApplyChainChanges(float dt)
{
    EntityManager& manager = *mEntityManager;
    VisitEntities(dt, [&manager](vel::AnimHandle* handle, float*, float* upwardVelocity, float time) {
        const float rise = *upwardVelocity * time;
        for (Animation* child = ResolveAnimHandle(*handle)->pChildAnimation; child != nullptr; child = child->pChildAnimation)
        {
            // Fallback for a child without ZLocation: its height counts from 0, so the queued
            // value is the rise alone. It is declared inside the loop so that the store below
            // cannot carry one child's height over to the next.
            float absent = 0.0f;
            void* height = manager.GetComponent(child->mEntity, ComponentManager::ZLocation, &absent);
            const float raised = LoadComponentValue<ZLocation>(height) + rise;
            // Stored at once as well as queued, because the queued value is absolute. If both an
            // animation and its child rise by 1, a grandchild at height 5 is reached twice: the
            // second visit must read 6 to queue 7.
            StoreComponentValue<ZLocation>(height, raised);
            manager.mCommandBuffer.SetComponent(child->mEntity, ComponentManager::ZLocation, &raised);
        }
    });
}

RotationSystem::RotationSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "RotationSystem")
{
}

void RotationSystem::Update(float* rotation, float* rotationSpeed, float dt)
{
    *rotation = *rotation + *rotationSpeed * dt;
}

HeadingChangeSystem::HeadingChangeSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "HeadingChangeSystem")
{
}

// With a rate of 2, a rate change of 1 and dt 0.5, the body turns by 1 and the next step starts
// with a rate of 2.5.
void HeadingChangeSystem::Update(vel::AnimHandle* handle, HeadingChange* change, float dt)
{
    ResolveAnimHandle(*handle)->mBody.AddAngle(change->mTurnRate * dt);
    // After the turn: the step turns by the rate it started with.
    change->mTurnRate = change->mTurnRate + change->mTurnRateChange * dt;
}

}  // namespace vel
