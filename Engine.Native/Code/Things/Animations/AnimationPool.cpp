/*
 * Holds the part of the animation pool that does not depend on the slot type: it ties a slot to
 * its entity, checks that tie again on free, and writes the reports. Allocate stores the entity in
 * the slot and then calls AttachHandle; Free takes its index from CheckedSlotIndex and compares
 * the slot's own entity itself, because the slots are known to the template alone.
 */
#include "Code/Things/Animations/AnimationPool.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Random.h"
#include "Code/Things/Animations/AnimHandle.h"

namespace vel
{
namespace AnimationPoolSupport
{

void AttachHandle(Entity entity, uint32_t index, uint8_t type, uint8_t managerIndex)
{
    EntityManager* entities = EntityManager::ForEntity(entity);
    if (entities == nullptr)
        return;
    const ComponentType types[] = {ComponentManager::AnimHandle, ComponentManager::ZLocation};
    // The add comes before GetComponent, since the entity may have no AnimHandle to point at until
    // then.
    entities->AddComponents(entity, types, 2);
    const AnimHandle handle = AnimHandle::Make(index, type, managerIndex);
    if (void* address = entities->GetComponent(entity, ComponentManager::AnimHandle, nullptr))
        StoreComponentValue<AnimHandle>(address, handle);
}

int64_t CheckedSlotIndex(Entity entity, uint8_t type)
{
    EntityManager* entities = entity.IsNull() ? nullptr : EntityManager::ForEntity(entity);
    const bool alive = entities != nullptr && entities->IsAliveInternal(entity);
    VEL_CHECK(alive, "manager.IsAliveInternal( entity )", nullptr);
    const bool hasHandle = alive && entities->HasComponent(entity, ComponentManager::AnimHandle);
    VEL_CHECK(hasHandle, "manager.HasComponent(entity, ComponentManager::AnimHandle)", nullptr);
    AnimHandle handle{};
    if (hasHandle)
        handle = LoadComponentValue<AnimHandle>(entities->GetComponent(entity, ComponentManager::AnimHandle, nullptr));
    VEL_CHECK(handle.GetType() == type, "handle.GetType() == mType", nullptr);
    // Tests the three conditions once more, so the result is -1 whatever the checks above do after
    // reporting.
    if (!alive || !hasHandle || handle.GetType() != type)
        return -1;
    return handle.GetIndex();
}

void ReportForeignSlot(Entity entity, int64_t index)
{
    VEL_REPORT("mAnims[handle.GetIndex()].mEntity == entity", nullptr, "slot %lld does not belong to entity %08X",
               static_cast<long long>(index), entity.ToWord());
}

void ReportFull(uint8_t type, uint8_t managerIndex)
{
    VEL_REPORT("mAnims.size() < kMaxSlots", nullptr, "animation pool of type %u of manager %u is full", type,
               managerIndex);
}

}  // namespace AnimationPoolSupport

int32_t RandomInt(int32_t count)
{
    // A count below 1 must not reach the cast: -1 would become 4294967295.
    return count < 1 ? 0 : static_cast<int32_t>(RandomIndex(static_cast<uint32_t>(count)));
}

}  // namespace vel
