// The entity runtime's hot paths at 10000 and 32000 entities, beside two other storages doing the
// same work in the same program:
// - Ecs: an EntityManager over buffers the size of manager 0's (1 MiB of chunks, 16384 query
//   pointers);
// - Map: one tsl::robin_map from entity id to value per component type;
// - Vector: plain std::vector arrays, the ceiling (no ids, no lookups, no moves).
// Work, each given per entity (per_entity) with the entity count as the argument:
// - CreateDestroy: create the entities with two components, destroy them all, then the step's
//   Update;
// - AddRemove: add a third component to every entity of two, remove it from every one, Update;
// - Pass: height += upward velocity * dt over every entity; the Ecs side queries its chunks and
//   walks their arrays (Pass), or hands the rows to the systems' row walk (RowWalk).
// Run in a Release build, pinned, as medians of repetitions:
//   taskset -c 2,3 build/release/bench/EntityManagerBench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemJobs.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <tsl/robin_map.h>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kChunkBytes = 1048576;
constexpr int32_t kQueryBytes = 131072;

const ComponentType kPair[] = {ComponentManager::ZLocation, ComponentManager::UpwardVelocity};

int32_t EntityCount(const benchmark::State& state)
{
    return static_cast<int32_t>(state.range(0));
}

// The work's time divided by the entities it handled, shown in seconds ("1.5ns").
void ReportPerEntity(benchmark::State& state)
{
    state.counters["per_entity"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(EntityCount(state)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A manager set up as manager 0 is, on buffers of its own.
class WorldSizedManager
{
public:
    WorldSizedManager()
        : mChunks(new uint8_t[kChunkBytes]), mQueries(new uint8_t[kQueryBytes]), mManager(std::make_unique<EntityManager>())
    {
        mManager->Init(ManagerId::World, mChunks.get(), kChunkBytes, mQueries.get(), kQueryBytes);
    }
    EntityManager& operator*() { return *mManager; }
    EntityManager* operator->() { return mManager.get(); }

private:
    std::unique_ptr<uint8_t[]> mChunks;
    std::unique_ptr<uint8_t[]> mQueries;
    std::unique_ptr<EntityManager> mManager;
};

std::vector<Entity> FillWithPair(EntityManager& manager, int32_t count)
{
    std::vector<Entity> entities;
    entities.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const Entity e = manager.CreateEntity();
        manager.AddComponents(e, kPair, 2);
        const float height = static_cast<float>(i);
        const float velocity = 1.0f;
        manager.SetComponent(e, ComponentManager::ZLocation, &height);
        manager.SetComponent(e, ComponentManager::UpwardVelocity, &velocity);
        entities.push_back(e);
    }
    return entities;
}

using FloatMap = tsl::robin_map<uint32_t, float>;

// ---- create and destroy ----

void BM_Ecs_CreateDestroy(benchmark::State& state)
{
    WorldSizedManager manager;
    std::vector<Entity> entities(static_cast<size_t>(EntityCount(state)));
    for (auto _ : state)
    {
        for (Entity& e : entities)
        {
            e = manager->CreateEntity();
            manager->AddComponents(e, kPair, 2);
        }
        for (Entity e : entities)
            manager->DestroyEntity(e);
        manager->Update(kStep);
    }
    ReportPerEntity(state);
}

void BM_Map_CreateDestroy(benchmark::State& state)
{
    FloatMap heights;
    FloatMap velocities;
    uint32_t nextId = 1;
    std::vector<uint32_t> ids(static_cast<size_t>(EntityCount(state)));
    for (auto _ : state)
    {
        for (uint32_t& id : ids)
        {
            id = nextId++;
            heights.insert({id, 0.0f});
            velocities.insert({id, 0.0f});
        }
        for (uint32_t id : ids)
        {
            heights.erase(id);
            velocities.erase(id);
        }
    }
    ReportPerEntity(state);
}

void BM_Vector_CreateDestroy(benchmark::State& state)
{
    const int32_t count = EntityCount(state);
    std::vector<float> heights;
    std::vector<float> velocities;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            heights.push_back(0.0f);
            velocities.push_back(0.0f);
        }
        benchmark::DoNotOptimize(heights.data());
        benchmark::DoNotOptimize(velocities.data());
        heights.clear();
        velocities.clear();
    }
    ReportPerEntity(state);
}

// ---- add and remove a third component ----

void BM_Ecs_AddRemove(benchmark::State& state)
{
    WorldSizedManager manager;
    const std::vector<Entity> entities = FillWithPair(*manager, EntityCount(state));
    for (auto _ : state)
    {
        for (Entity e : entities)
            manager->AddComponents(e, &ComponentManager::Gravity, 1);
        for (Entity e : entities)
            manager->RemoveComponent(e, ComponentManager::Gravity);
        manager->Update(kStep);
    }
    ReportPerEntity(state);
}

void BM_Map_AddRemove(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(EntityCount(state));
    FloatMap gravities;
    for (auto _ : state)
    {
        for (uint32_t id = 1; id <= count; ++id)
            gravities.insert({id, 0.0f});
        for (uint32_t id = 1; id <= count; ++id)
            gravities.erase(id);
    }
    ReportPerEntity(state);
}

void BM_Vector_AddRemove(benchmark::State& state)
{
    const int32_t count = EntityCount(state);
    std::vector<float> gravities(static_cast<size_t>(count));
    std::vector<uint8_t> hasGravity(static_cast<size_t>(count));
    for (auto _ : state)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            hasGravity[i] = 1;
            gravities[i] = 0.0f;
        }
        benchmark::ClobberMemory();
        for (int32_t i = 0; i < count; ++i)
            hasGravity[i] = 0;
        benchmark::ClobberMemory();
    }
    ReportPerEntity(state);
}

// ---- one pass over a two-type query ----

void IntegrateHeight(uint8_t* __restrict heights, const uint8_t* __restrict velocities, int32_t row)
{
    const size_t offset = static_cast<size_t>(row) * sizeof(float);
    const float height = LoadComponentValue<ZLocation>(heights + offset);
    const float velocity = LoadComponentValue<UpwardVelocity>(velocities + offset);
    StoreComponentValue<ZLocation>(heights + offset, height + velocity * kStep);
}

bool IsOnVectorBoundary(const uint8_t* address)
{
    return reinterpret_cast<uintptr_t>(address) % Chunk::kBufferAlignment == 0;
}

// The chunk's rows, read and written as packed values through arrays that do not overlap, in
// blocks of rows as the systems' walk takes them, so that the compiler vectorises the blocks; as
// that walk does, rows are taken one by one until the written array is on a vector boundary, and a
// half block precedes the last few rows.
[[gnu::noinline]] void IntegrateHeights(uint8_t* __restrict heights, const uint8_t* __restrict velocities,
                                        int32_t count)
{
    int32_t row = 0;
    for (; row < count && row < kRowBlock && !IsOnVectorBoundary(heights + static_cast<size_t>(row) * sizeof(float));
         ++row)
        IntegrateHeight(heights, velocities, row);
    for (; row + kRowBlock <= count; row += kRowBlock)
    {
        for (int32_t k = 0; k < kRowBlock; ++k)
            IntegrateHeight(heights, velocities, row + k);
    }
    if (row + kRowBlock / 2 <= count)
    {
        for (int32_t k = 0; k < kRowBlock / 2; ++k)
            IntegrateHeight(heights, velocities, row + k);
        row += kRowBlock / 2;
    }
    for (; row < count; ++row)
        IntegrateHeight(heights, velocities, row);
}

void BM_Ecs_Pass(benchmark::State& state)
{
    WorldSizedManager manager;
    FillWithPair(*manager, EntityCount(state));
    for (auto _ : state)
    {
        const ChunkList chunks = manager->Query(nullptr, kPair, 2);
        for (int32_t c = 0; c < chunks.mCount; ++c)
        {
            Chunk& chunk = *chunks.mChunks[c];
            IntegrateHeights(GetChunkArray<ZLocation>(chunk), GetChunkArray<UpwardVelocity>(chunk), chunk.mCount);
        }
        benchmark::ClobberMemory();
        manager->Update(kStep);
    }
    ReportPerEntity(state);
}

void BM_Ecs_RowWalk(benchmark::State& state)
{
    WorldSizedManager manager;
    FillWithPair(*manager, EntityCount(state));
    for (auto _ : state)
    {
        const ChunkList chunks = manager->Query(nullptr, kPair, 2);
        for (int32_t c = 0; c < chunks.mCount; ++c)
        {
            ForEachChunkRow<ZLocation, UpwardVelocity>(
                *chunks.mChunks[c], [](float* height, float* velocity) { *height += *velocity * kStep; });
        }
        benchmark::ClobberMemory();
        manager->Update(kStep);
    }
    ReportPerEntity(state);
}

void BM_Map_Pass(benchmark::State& state)
{
    FloatMap heights;
    FloatMap velocities;
    for (uint32_t id = 1; id <= static_cast<uint32_t>(EntityCount(state)); ++id)
    {
        heights.insert({id, static_cast<float>(id)});
        velocities.insert({id, 1.0f});
    }
    for (auto _ : state)
    {
        for (auto it = heights.begin(); it != heights.end(); ++it)
            it.value() += velocities.find(it->first)->second * kStep;
        benchmark::ClobberMemory();
    }
    ReportPerEntity(state);
}

// The ceiling's loop, given what the engine's walks give the compiler (arrays that do not overlap,
// rows in blocks): a plain loop over two vectors stays scalar at -O2, as the compiler would have
// to check for overlap and finish a partial vector.
[[gnu::noinline]] void IntegrateFloats(float* __restrict heights, const float* __restrict velocities, int32_t count)
{
    int32_t i = 0;
    for (; i + kRowBlock <= count; i += kRowBlock)
    {
        for (int32_t k = 0; k < kRowBlock; ++k)
            heights[i + k] += velocities[i + k] * kStep;
    }
    for (; i < count; ++i)
        heights[i] += velocities[i] * kStep;
}

void BM_Vector_Pass(benchmark::State& state)
{
    const int32_t count = EntityCount(state);
    std::vector<float> heights(static_cast<size_t>(count));
    std::vector<float> velocities(static_cast<size_t>(count), 1.0f);
    for (auto _ : state)
    {
        IntegrateFloats(heights.data(), velocities.data(), count);
        benchmark::ClobberMemory();
    }
    ReportPerEntity(state);
}

void Counts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10000)->Arg(32000);
}

BENCHMARK(BM_Ecs_CreateDestroy)->Apply(Counts);
BENCHMARK(BM_Map_CreateDestroy)->Apply(Counts);
BENCHMARK(BM_Vector_CreateDestroy)->Apply(Counts);
BENCHMARK(BM_Ecs_AddRemove)->Apply(Counts);
BENCHMARK(BM_Map_AddRemove)->Apply(Counts);
BENCHMARK(BM_Vector_AddRemove)->Apply(Counts);
BENCHMARK(BM_Ecs_Pass)->Apply(Counts);
BENCHMARK(BM_Ecs_RowWalk)->Apply(Counts);
BENCHMARK(BM_Map_Pass)->Apply(Counts);
BENCHMARK(BM_Vector_Pass)->Apply(Counts);

}  // namespace
