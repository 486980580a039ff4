/*
 * Stages component values as bytes in a list and writes them to the entity in one pass. Commit
 * gathers the types the entity lacks, adds them in a single call, then sets every value, so each
 * write comes after its component exists. ClearItems ends the staged values' lifetime.
 */
#include "Code/ECS/EntityTransaction.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentMask.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"

namespace vel
{

EntityTransaction::~EntityTransaction()
{
    Commit();
    // Commit returns early for a dead entity and leaves its items, so their values are destroyed
    // here; after a full commit the list is already empty.
    ClearItems();
}

void EntityTransaction::Add(ComponentType type, const void* value)
{
    Item toAddItem;
    toAddItem.mComponentType = type;
    VEL_ASSERT(toAddItem.mComponentType.GetTypeSize() <= toAddItem.mValue.size());
    // A type larger than the buffer is dropped before the copy could write past mValue.
    if (toAddItem.mComponentType.GetTypeSize() > toAddItem.mValue.size())
        return;
    CopyComponentValues(type, toAddItem.mValue.data(), value, 1);
    // The copied bytes take any storage they own into the list; the local item frees nothing when
    // it goes.
    mItems.push_back(toAddItem);
}

void EntityTransaction::Commit()
{
    if (mItems.empty())
        return;
    EntityManager* manager = EntityManager::ForEntity(mEntity);
    if (manager == nullptr || !manager->IsAliveInternal(mEntity))
        return;

    ComponentType missing[ComponentMask::kMaxTypes];
    ComponentMask listed;
    int32_t missingCount = 0;
    for (const Item& item : mItems)
    {
        // HasComponent can't see types still waiting in missing, so listed keeps a type staged
        // twice from being added twice.
        if (listed.Has(item.mComponentType) || manager->HasComponent(mEntity, item.mComponentType))
            continue;
        listed.Add(&item.mComponentType, 1);
        missing[missingCount++] = item.mComponentType;
    }
    if (missingCount > 0)
        manager->AddComponents(mEntity, missing, missingCount);
    for (const Item& item : mItems)
        manager->SetComponent(mEntity, item.mComponentType, item.mValue.data());
    ClearItems();
}

void EntityTransaction::ClearItems()
{
    // An Immunities item owns a copy of its list.
    for (Item& item : mItems)
        DestroyComponentValue(item.mComponentType, item.mValue.data());
    mItems.clear();
}

}  // namespace vel
