// The entity runtime's hot paths beside two other storages doing the same work:
// - Ecs: an EntityManager over the buffers of manager 0 (1 MiB of chunks, 16384 query pointers);
// - Map: one tsl::robin_map from entity id to value per component type;
// - Vector: plain std::vector arrays, the ceiling (no ids, no lookups, no moves).
// Work: creating and destroying entities of two components; adding and removing a third one
// (a template move each way for Ecs); and one pass over every entity of the two components
// (speed += acceleration * dt), the Ecs side through a two-type query, with manager 0 filled to
// its 32767 ids. Run in a Release build, pinned: taskset -c 4-7 build/release/bench/EntityManagerBench
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <tsl/robin_map.h>
#include <vector>

namespace
{
using namespace vel;

// Every id of a manager. Churn stays below it: freed ids wait behind 512 others before reuse.
constexpr int32_t kCapacity = EntityManager::kMaxEntities - 1;
constexpr int32_t kChurn = 16384;
constexpr float kStep = 1.0f / 60.0f;

const ComponentType kMotion[] = {ComponentManager::Speed, ComponentManager::Acceleration};

// A manager set up as manager 0 is, on buffers of its own.
class WorldSizedManager
{
public:
    WorldSizedManager()
        : mChunks(new uint8_t[1048576]), mQueries(new uint8_t[131072]), mManager(std::make_unique<EntityManager>())
    {
        mManager->Init(ManagerId::World, mChunks.get(), 1048576, mQueries.get(), 131072);
    }
    EntityManager& operator*() { return *mManager; }
    EntityManager* operator->() { return mManager.get(); }

private:
    std::unique_ptr<uint8_t[]> mChunks;
    std::unique_ptr<uint8_t[]> mQueries;
    std::unique_ptr<EntityManager> mManager;
};

std::vector<Entity> FillWithMotion(EntityManager& manager, int32_t count)
{
    std::vector<Entity> entities;
    entities.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const Entity e = manager.CreateEntity();
        manager.AddComponents(e, kMotion, 2);
        const float speed = static_cast<float>(i);
        const float acceleration = 1.0f;
        manager.SetComponent(e, ComponentManager::Speed, &speed);
        manager.SetComponent(e, ComponentManager::Acceleration, &acceleration);
        entities.push_back(e);
    }
    return entities;
}

using FloatMap = tsl::robin_map<uint32_t, float>;

// ---- create and destroy ----

void BM_Ecs_CreateDestroy(benchmark::State& state)
{
    WorldSizedManager manager;
    std::vector<Entity> entities(kChurn);
    for (auto _ : state)
    {
        for (Entity& e : entities)
        {
            e = manager->CreateEntity();
            manager->AddComponents(e, kMotion, 2);
        }
        for (Entity e : entities)
            manager->DestroyEntity(e);
        manager->Update(kStep);
    }
    state.SetItemsProcessed(state.iterations() * kChurn);
}

void BM_Map_CreateDestroy(benchmark::State& state)
{
    FloatMap speeds;
    FloatMap accelerations;
    uint32_t nextId = 1;
    std::vector<uint32_t> ids(kChurn);
    for (auto _ : state)
    {
        for (uint32_t& id : ids)
        {
            id = nextId++;
            speeds.insert({id, 0.0f});
            accelerations.insert({id, 0.0f});
        }
        for (uint32_t id : ids)
        {
            speeds.erase(id);
            accelerations.erase(id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChurn);
}

void BM_Vector_CreateDestroy(benchmark::State& state)
{
    std::vector<float> speeds;
    std::vector<float> accelerations;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kChurn; ++i)
        {
            speeds.push_back(0.0f);
            accelerations.push_back(0.0f);
        }
        benchmark::DoNotOptimize(speeds.data());
        benchmark::DoNotOptimize(accelerations.data());
        speeds.clear();
        accelerations.clear();
    }
    state.SetItemsProcessed(state.iterations() * kChurn);
}

// ---- add and remove a component ----

void BM_Ecs_AddRemove(benchmark::State& state)
{
    WorldSizedManager manager;
    const std::vector<Entity> entities = FillWithMotion(*manager, kCapacity);
    for (auto _ : state)
    {
        for (Entity e : entities)
        {
            manager->AddComponents(e, &ComponentManager::Gravity, 1);
            manager->RemoveComponent(e, ComponentManager::Gravity);
        }
        manager->Update(kStep);
    }
    state.SetItemsProcessed(state.iterations() * kCapacity);
}

void BM_Map_AddRemove(benchmark::State& state)
{
    FloatMap gravities;
    for (auto _ : state)
    {
        for (uint32_t id = 1; id <= static_cast<uint32_t>(kCapacity); ++id)
        {
            gravities.insert({id, 0.0f});
            gravities.erase(id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCapacity);
}

void BM_Vector_AddRemove(benchmark::State& state)
{
    std::vector<float> gravities(kCapacity);
    std::vector<uint8_t> hasGravity(kCapacity);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kCapacity; ++i)
        {
            hasGravity[i] = 1;
            gravities[i] = 0.0f;
            benchmark::ClobberMemory();
            hasGravity[i] = 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCapacity);
}

// ---- iterate a two-type query ----

void BM_Ecs_Iterate(benchmark::State& state)
{
    WorldSizedManager manager;
    FillWithMotion(*manager, kCapacity);
    for (auto _ : state)
    {
        const ChunkList chunks = manager->Query(nullptr, kMotion, 2);
        for (int32_t c = 0; c < chunks.mCount; ++c)
        {
            Chunk& chunk = *chunks.mChunks[c];
            uint8_t* speeds = chunk.GetComponentInfo(ComponentManager::Speed)->mData;
            const uint8_t* accelerations = chunk.GetComponentInfo(ComponentManager::Acceleration)->mData;
            for (int32_t row = 0; row < chunk.mCount; ++row)
            {
                const float speed = LoadComponentValue<Speed>(speeds + row * sizeof(float));
                const float acceleration = LoadComponentValue<Acceleration>(accelerations + row * sizeof(float));
                StoreComponentValue<Speed>(speeds + row * sizeof(float), speed + acceleration * kStep);
            }
        }
        benchmark::ClobberMemory();
        manager->Update(kStep);
    }
    state.SetItemsProcessed(state.iterations() * kCapacity);
}

void BM_Map_Iterate(benchmark::State& state)
{
    FloatMap speeds;
    FloatMap accelerations;
    for (uint32_t id = 1; id <= static_cast<uint32_t>(kCapacity); ++id)
    {
        speeds.insert({id, static_cast<float>(id)});
        accelerations.insert({id, 1.0f});
    }
    for (auto _ : state)
    {
        for (auto it = speeds.begin(); it != speeds.end(); ++it)
            it.value() += accelerations.find(it->first)->second * kStep;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCapacity);
}

void BM_Vector_Iterate(benchmark::State& state)
{
    std::vector<float> speeds(kCapacity);
    std::vector<float> accelerations(kCapacity, 1.0f);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kCapacity; ++i)
            speeds[i] += accelerations[i] * kStep;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCapacity);
}

BENCHMARK(BM_Ecs_CreateDestroy);
BENCHMARK(BM_Map_CreateDestroy);
BENCHMARK(BM_Vector_CreateDestroy);
BENCHMARK(BM_Ecs_AddRemove);
BENCHMARK(BM_Map_AddRemove);
BENCHMARK(BM_Vector_AddRemove);
BENCHMARK(BM_Ecs_Iterate);
BENCHMARK(BM_Map_Iterate);
BENCHMARK(BM_Vector_Iterate);

}  // namespace
