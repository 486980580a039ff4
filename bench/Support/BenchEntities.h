#pragma once
// The benchmarks' world fields end the same way: the world's entity manager drops its systems and
// pending commands and takes one step so that every entity still marked for removal goes.
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"

namespace vel
{

inline void ClearBenchEntities()
{
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    entities.GetSystemsManager()->CleanUp();
    entities.mCommandBuffer.Clear();
    entities.Update(0.0f);
}

}  // namespace vel
