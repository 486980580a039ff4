#include "Code/ECS/EntityManager.h"

#include <cstring>
#include <string>

namespace vel
{

LeastFormCallRecorder EntityManager::sCallRecorder;

void SystemsManager::PostUpdate()
{
}

void SystemsManager::PostDraw()
{
}

EntityManager& EntityManager::GetManager(ManagerId id)
{
    static EntityManager sManagers[] = {EntityManager(ManagerId::World), EntityManager(ManagerId::Gui),
                                        EntityManager(ManagerId::Launch)};
    const uint32_t index = static_cast<uint32_t>(id) < static_cast<uint32_t>(ManagerId::Count)
                               ? static_cast<uint32_t>(id)
                               : 0;
    return sManagers[index];
}

EntityManager& EntityManager::ForEntity(Entity entity)
{
    return GetManager(static_cast<ManagerId>(entity.mManager));
}

void EntityManager::InitializeSystems()
{
    ReportLeastFormCall(sCallRecorder, "The entity runtime", "InitializeSystems");
}

void EntityManager::Update(EntityManager& manager, float dt)
{
}

void EntityManager::CleanUpAll()
{
    ReportLeastFormCall(sCallRecorder, "The entity runtime", "CleanUpAll");
}

void EntityManager::AddComponent(Entity entity, ComponentType type, const void* value)
{
    uint32_t word;
    std::memcpy(&word, &entity, sizeof(word));
    std::string call = "AddComponent " + std::to_string(static_cast<uint32_t>(mId)) + " " + std::to_string(word) +
                       " " + std::to_string(type.GetTypeIndex());
    if (type.GetTypeSize() == sizeof(float) && value != nullptr)
    {
        float number;
        std::memcpy(&number, value, sizeof(number));
        call += " " + std::to_string(number);
    }
    ReportLeastFormCall(sCallRecorder, "The entity runtime", call);
}

}  // namespace vel
