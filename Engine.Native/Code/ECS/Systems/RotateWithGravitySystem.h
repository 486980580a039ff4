#pragma once
// RotateWithGravitySystem: points the drawing rotation of every animation tagged RotateWithGravity
// along its current direction of motion, forward speed along the animation's own angle combined
// with the upward velocity, as an angle in 0..2pi counter-clockwise on screen. An entity with
// neither Speed nor UpwardVelocity keeps its rotation. It runs after the step's other motion
// systems have completed, so it sees their final speeds; its chunk jobs write only Rotation.
#include <cstdint>

namespace vel
{

class EntityManager;
struct Job;

class RotateWithGravitySystem
{
public:
    explicit RotateWithGravitySystem(EntityManager* entityManager) : mEntityManager(entityManager) {}

    // Makes one child job of `parent` per filled chunk of its three queries and starts each at
    // once; the caller starts the parent and waits for it. The step is not used.
    void RunJobs(float dt, Job* parent);

private:
    EntityManager* mEntityManager;  // not owned
};

}  // namespace vel
