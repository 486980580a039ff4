#pragma once
// TimeRemainingSystem: counts every entity's TimeRemaining down by the entity's own step
// (ModifiedTime when it has one, else the step), scaled by its PlaySpeedMultiplier when it has
// one. Runs on the main thread right after TimeModifierSystem, before any system job exists. The
// countdown is not clamped: it passes below 0 and keeps falling; a multiplier of 0 holds it and a
// negative one makes it grow.
namespace vel
{

class EntityManager;

class TimeRemainingSystem
{
public:
    explicit TimeRemainingSystem(EntityManager* entityManager) : mEntityManager(entityManager) {}

    void RunJobs(float dt);

private:
    EntityManager* mEntityManager;  // not owned
};

}  // namespace vel
