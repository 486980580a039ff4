#pragma once
// EntityManager: hands out entity ids and keeps each entity's component values. There are three
// managers, one per ManagerId.
//
// Least form: no entity exists yet, so nothing is stored; every call is reported through
// sCallRecorder (see Debug/LeastForm.h).
#include "Debug/LeastForm.h"
#include "ECS/ComponentManager.h"
#include "ECS/Entity.h"

namespace vel
{

class EntityManager
{
public:
    // The manager named by the entity's manager bits (an invalid number gives the World manager).
    static EntityManager& ForEntity(Entity entity);

    // Adds the component to the entity and writes its value (TypeSize bytes at `value`).
    void AddComponent(Entity entity, ComponentType type, const void* value);

    ManagerId GetId() const { return mId; }

    // "AddComponent <manager> <entity word> <type index> <value>", the value read as a float for
    // 4-byte types.
    static LeastFormCallRecorder sCallRecorder;

private:
    explicit EntityManager(ManagerId id) : mId(id) {}

    ManagerId mId;
};

}  // namespace vel
