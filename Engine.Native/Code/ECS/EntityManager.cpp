#include "ECS/EntityManager.h"

#include <cstring>
#include <string>

namespace vel
{

LeastFormCallRecorder EntityManager::sCallRecorder;

EntityManager& EntityManager::ForEntity(Entity entity)
{
    static EntityManager sManagers[] = {EntityManager(ManagerId::World), EntityManager(ManagerId::Gui),
                                        EntityManager(ManagerId::Launch)};
    const uint32_t index = entity.mManager < static_cast<uint32_t>(ManagerId::Count) ? entity.mManager : 0;
    return sManagers[index];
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
