#pragma once
// EntityTransaction: the component values one piece of code wants an entity to have, applied
// together so that the entity changes template once instead of once per new type. A short-lived
// local of one thread: fill it with Add, then Commit (or let the destructor commit). Adding a type
// twice keeps both values; the later one wins. A commit for an entity that is no longer alive
// writes nothing, and its values are dropped with the transaction. A commit writes the values
// without the manager's lock, so it must not overlap the systems of the entity's manager.
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/Entity.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vel
{

class EntityTransaction
{
public:
    struct Item
    {
        ComponentType mComponentType;
        std::array<uint8_t, 60> mValue{};  // the largest TypeSize; smaller types use the front
    };

    explicit EntityTransaction(Entity entity) : mEntity(entity) {}
    ~EntityTransaction();
    EntityTransaction(const EntityTransaction&) = delete;
    EntityTransaction& operator=(const EntityTransaction&) = delete;

    // Keeps a copy of the value (a flash is stored restarted, a list in storage of its own).
    template <typename Tag>
    void Add(const typename ComponentTraits<Tag>::Value& value)
    {
        Add(ComponentManager::Get<Tag>(), &value);
    }

    // Adds the types the entity lacks in one template change, then writes every value in order.
    void Commit();

    const std::vector<Item>& GetItems() const { return mItems; }

private:
    void Add(ComponentType type, const void* value);
    void ClearItems();

    Entity mEntity;
    std::vector<Item> mItems;
};

}  // namespace vel
