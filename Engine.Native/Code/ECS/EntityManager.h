#pragma once
// EntityManager: hands out entity ids and keeps each entity's component values. There are three
// managers, one per ManagerId.
//
// Least form: no entity exists yet, so nothing is stored; every call is reported through
// sCallRecorder (see Debug/LeastForm.h), except the per-step and per-frame maintenance (Update and
// the systems manager's PostUpdate and PostDraw), which has nothing to do and stays silent.
#include "Code/Debug/LeastForm.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/Entity.h"

namespace vel
{

// Each entity manager's systems: the entity systems that run over its chunks, and the playback of
// its entity command buffer.
class SystemsManager
{
public:
    // After the update: the caching tasks and the playback of the entity command buffer.
    void PostUpdate();
    // After drawing: the playback of the entity command buffer.
    void PostDraw();
};

class EntityManager
{
public:
    // The manager named by the entity's manager bits (an invalid number gives the World manager).
    static EntityManager& ForEntity(Entity entity);
    static EntityManager& GetManager(ManagerId id);

    // Initialises the systems manager of each entity manager ("InitializeSystems").
    static void InitializeSystems();
    // The per-step chunk maintenance of one manager.
    static void Update(EntityManager& manager, float dt);
    // For each manager: clears its command buffer, cleans up its systems and releases its storage
    // ("CleanUpAll").
    static void CleanUpAll();

    SystemsManager& GetSystemsManager() { return mSystemsManager; }

    // Adds the component to the entity and writes its value (TypeSize bytes at `value`).
    void AddComponent(Entity entity, ComponentType type, const void* value);

    ManagerId GetId() const { return mId; }

    // "AddComponent <manager> <entity word> <type index> <value>", the value read as a float for
    // 4-byte types.
    static LeastFormCallRecorder sCallRecorder;

private:
    explicit EntityManager(ManagerId id) : mId(id) {}

    ManagerId mId;
    SystemsManager mSystemsManager;
};

}  // namespace vel
