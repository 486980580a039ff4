#pragma once
// TimeModifierSystem: gives every entity with ModifiedTime its own step length at the start of each
// run of its manager's systems, on the main thread before any system job exists. The value is
// rewritten from the step every run: the step (0 while the entity carries TimeFreeze), divided by
// the share of the world's speed modifier that reaches the entity (TimeModifierFraction, taken in
// 0..1), times the elapsed-time multiplier of a thing the entity follows (AttachedToTimeMultiplier;
// the component must be removed before that thing is disposed).
namespace vel
{

class EntityManager;

class TimeModifierSystem
{
public:
    explicit TimeModifierSystem(EntityManager* entityManager) : mEntityManager(entityManager) {}

    void RunJobs(float dt);

private:
    EntityManager* mEntityManager;  // not owned
};

}  // namespace vel
