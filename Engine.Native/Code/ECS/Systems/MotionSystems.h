#pragma once
// The six systems that integrate an animation's motion each step from its entity's components:
// AccelerationSystem (speed, never negative), TranslationSystem (moves the animation along its
// angle), GravitySystem (upward velocity), UpwardVelocitySystem (height), RotationSystem (drawing
// rotation, not wrapped) and HeadingChangeSystem (turns the animation's body by a changing rate).
// Screen y grows downward: a direction of angle a is (cos a, -sin a).
//
// Writes that reach other entities wait for the main thread, so that no two jobs write one value
// and every run gives the same result whatever the number of workers: the jobs move and raise
// only their own entity's animation, and ApplyChainChanges, called on the main thread once the
// system's jobs of the step have completed, moves the animations of each child chain (and raises
// their heights) in query order. A chain child without ZLocation gets one through the command
// buffer, which the systems manager plays back after the step.
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Systems/TimeDependentSystem.h"
#include "Code/Things/Animations/AnimHandle.h"

namespace vel
{

class AccelerationSystem : public TimeDependentSystem2<Speed, Acceleration>
{
public:
    explicit AccelerationSystem(EntityManager* entityManager);
    void Update(float* speed, float* acceleration, float dt) override;
};

class TranslationSystem : public TimeDependentSystem2<vel::AnimHandle, Speed>
{
public:
    explicit TranslationSystem(EntityManager* entityManager);
    // Moves the entity's own animation.
    void Update(vel::AnimHandle* handle, float* speed, float dt) override;
    // Moves the child chain of every moved animation by its animation's offset of this step;
    // `dt` is the step given to RunJobs.
    void ApplyChainChanges(float dt);
};

class GravitySystem : public TimeDependentSystem2<Gravity, UpwardVelocity>
{
public:
    explicit GravitySystem(EntityManager* entityManager);
    void Update(float* gravity, float* upwardVelocity, float dt) override;
};

class UpwardVelocitySystem : public TimeDependentSystem3<vel::AnimHandle, ZLocation, UpwardVelocity>
{
public:
    explicit UpwardVelocitySystem(EntityManager* entityManager);
    // Raises the entity's own height.
    void Update(vel::AnimHandle* handle, float* height, float* upwardVelocity, float dt) override;
    // Raises the heights of the child chain of every raised animation by its rise of this step;
    // `dt` is the step given to RunJobs.
    void ApplyChainChanges(float dt);
};

class RotationSystem : public TimeDependentSystem2<Rotation, RotationSpeed>
{
public:
    explicit RotationSystem(EntityManager* entityManager);
    void Update(float* rotation, float* rotationSpeed, float dt) override;
};

class HeadingChangeSystem : public TimeDependentSystem2<vel::AnimHandle, HeadingChange>
{
public:
    explicit HeadingChangeSystem(EntityManager* entityManager);
    void Update(vel::AnimHandle* handle, HeadingChange* change, float dt) override;
};

}  // namespace vel
