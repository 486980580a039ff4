#pragma once
// Test support for the entity runtime. TestEntityManager is the real EntityManager over buffers of
// its own, so a test starts from a fresh manager without touching the three static ones.
// EntityScope tracks entities made in a static manager and destroys them at the end of a test,
// then runs the manager's maintenance so its chunks and templates are free again.
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"

#include <cstring>
#include <memory>
#include <vector>

namespace vel::test
{

class TestEntityManager
{
public:
    explicit TestEntityManager(ManagerId id = ManagerId::World, int32_t chunkCount = 253,
                               int32_t queryPointers = 16384)
        : mChunks(new uint8_t[sizeof(Chunk) * static_cast<size_t>(chunkCount)]),
          mQueries(new uint8_t[sizeof(Chunk*) * static_cast<size_t>(queryPointers)]),
          mManager(std::make_unique<EntityManager>())
    {
        mManager->Init(id, mChunks.get(), static_cast<int32_t>(sizeof(Chunk)) * chunkCount, mQueries.get(),
                       static_cast<int32_t>(sizeof(Chunk*)) * queryPointers);
    }
    ~TestEntityManager()
    {
        // Values that own storage are freed with their rows.
        for (Entity e : mCreated)
            mManager->DestroyEntity(e);
    }

    EntityManager& operator*() { return *mManager; }
    EntityManager* operator->() { return mManager.get(); }

    // A new entity with the given components (constructed values).
    Entity Create(std::initializer_list<ComponentType> types = {})
    {
        const Entity e = mManager->CreateEntity();
        mCreated.push_back(e);
        if (types.size() != 0)
            mManager->AddComponents(e, types.begin(), static_cast<int32_t>(types.size()));
        return e;
    }

private:
    std::unique_ptr<uint8_t[]> mChunks;
    std::unique_ptr<uint8_t[]> mQueries;
    std::unique_ptr<EntityManager> mManager;
    std::vector<Entity> mCreated;
};

class EntityScope
{
public:
    explicit EntityScope(ManagerId id = ManagerId::World) : mManager(EntityManager::GetManager(id)) {}
    ~EntityScope()
    {
        for (Entity e : mCreated)
            mManager.DestroyEntity(e);
        mManager.mCommandBuffer.Clear();
        mManager.Update(0.0f);
    }

    Entity Create(std::initializer_list<ComponentType> types = {})
    {
        const Entity e = mManager.CreateEntity();
        mCreated.push_back(e);
        if (types.size() != 0)
            mManager.AddComponents(e, types.begin(), static_cast<int32_t>(types.size()));
        return e;
    }
    EntityManager& Manager() { return mManager; }

private:
    EntityManager& mManager;
    std::vector<Entity> mCreated;
};

// The entity's value of a component, read byte-wise (the default value when it has none).
template <typename Tag>
typename ComponentTraits<Tag>::Value ValueOf(EntityManager& manager, Entity e)
{
    typename ComponentTraits<Tag>::Value fallback{};
    return LoadComponentValue<Tag>(manager.GetComponent(e, ComponentManager::Get<Tag>(), &fallback));
}

// Sets a plain value through the manager.
template <typename Tag>
void SetValue(EntityManager& manager, Entity e, const typename ComponentTraits<Tag>::Value& value)
{
    manager.SetComponent(e, ComponentManager::Get<Tag>(), &value);
}

}  // namespace vel::test
