#pragma once
// GatherLiveness: EntityManager::IsAlive for the many entities one gather judges, with each entity
// manager looked up once per gather instead of once per entity. The same answers: an index past
// the table takes IsAlive's own road, which reports it.
#include "Code/ECS/EntityManager.h"

namespace vel
{

class GatherLiveness
{
public:
    bool IsAlive(Entity entity)
    {
        if (entity.mIndex >= static_cast<uint32_t>(EntityManager::kMaxEntities))
            return EntityManager::IsAlive(entity);
        const EntityManager*& manager = mManagers[entity.mManager];
        if (manager == nullptr)
        {
            manager = EntityManager::ForEntity(entity);
            if (manager == nullptr)
                return false;
        }
        return manager->IsAliveInternal(entity);
    }

private:
    // One per value of Entity::mManager's two bits.
    const EntityManager* mManagers[4] = {};
};

}  // namespace vel
