#pragma once
// SystemsManager: one per entity manager; runs the manager's entity systems each step and plays
// back the manager's entity command buffer at fixed points of the frame. The entity manager owns
// it: InitializeSystems creates and initialises it, CleanUpAll cleans it up and deletes it.
//
// Least form: the entity systems are not built yet. Initialize and CleanUp have nothing to create
// or release (Initialize is reported through sCallRecorder, see Debug/LeastForm.h: "Initialize
// <manager id>"); PostUpdate and PostDraw play back the command buffer, PostUpdate without the
// value caching that comes with the systems.
#include "Code/Debug/LeastForm.h"

namespace vel
{

class EntityManager;

class SystemsManager
{
public:
    explicit SystemsManager(EntityManager* entityManager) : mEntityManager(entityManager) {}

    void Initialize();
    void CleanUp();
    // After the update: the caching tasks, then the playback of the entity command buffer.
    void PostUpdate();
    // After drawing: the playback of the entity command buffer.
    void PostDraw();

    static LeastFormCallRecorder sCallRecorder;

private:
    EntityManager* mEntityManager;
};

}  // namespace vel
