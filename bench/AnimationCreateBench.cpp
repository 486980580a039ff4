// Creating animations by name against a plain ceiling, each figure over 10,000 animations made and
// destroyed in one run:
// - by name: CreateAnimation of a fixture record (swap look-up, record, pool, entity, set-up from
//   the record in one transaction, registration with its sort fields) and DestroyAnimation of
//   each, newest first, on the Debug manager, whose
//   budget (4096 x 4) holds all 10,000 (the World manager's 2400 would refuse most of them);
// - the ceiling: the entity manager alone making and destroying entities with the same components
//   (AnimHandle and ZLocation), and Boost.Pool's object_pool constructing and destroying as many
//   book animations.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>
#include <boost/pool/object_pool.hpp>

#include <cstdint>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kCreateBenchCount = 10000;

// The managers and one book record, made once for both benchmarks.
class CreateBenchWorld
{
public:
    CreateBenchWorld()
    {
        SetAssertHandler([](const char*, const char*, const char*, uint32_t, const char*) { return true; });
        Log::SetConsoleLevels(0);
        AnimationManager::Init();
        mRecord = VEL_NEW(AnimationData);
        mRecord->mName = HashGuid("BenchPuff");
        mRecord->mDef.mType = AnimationType::Book;
        GameDataManager::sAnimationDataMap[mRecord->mName] = mRecord;
    }

    ~CreateBenchWorld()
    {
        AnimationManager::Exit();
        EntityManager::GetManager(ManagerId::World).Update(0.0f);
        GameDataManager::Release();
        SetAssertHandler(nullptr);
    }

    static CreateBenchWorld& Get()
    {
        static CreateBenchWorld world;
        return world;
    }

    AnimationData* mRecord = nullptr;
};

void BM_AnimationCreateByNameAndDestroy(benchmark::State& state)
{
    CreateBenchWorld& world = CreateBenchWorld::Get();
    AnimationManager& manager = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)];
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    std::vector<Animation*> made(kCreateBenchCount);
    for (auto _ : state)
    {
        for (Animation*& animation : made)
            benchmark::DoNotOptimize(animation = manager.CreateAnimation(world.mRecord->mName, nullptr, Vector2(),
                                                                        nullptr));
        if (manager.GetAnimationCount() != static_cast<uint32_t>(kCreateBenchCount))
        {
            state.SkipWithError("not every animation was created");
            break;
        }
        for (auto animation = made.rbegin(); animation != made.rend(); ++animation)
            manager.DestroyAnimation(*animation);
        entities.Update(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCreateBenchCount);
}
BENCHMARK(BM_AnimationCreateByNameAndDestroy)->Unit(benchmark::kMillisecond);

void BM_PlainEntitiesAndObjectPool(benchmark::State& state)
{
    CreateBenchWorld::Get();
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    const ComponentType types[] = {ComponentManager::AnimHandle, ComponentManager::ZLocation};
    boost::object_pool<BookAnimation> pool;
    std::vector<Entity> made(kCreateBenchCount);
    std::vector<BookAnimation*> objects(kCreateBenchCount);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kCreateBenchCount; ++i)
        {
            made[i] = entities.CreateEntity();
            entities.AddComponents(made[i], types, 2);
            benchmark::DoNotOptimize(objects[i] = pool.construct());
        }
        for (int32_t i = kCreateBenchCount - 1; i >= 0; --i)
        {
            pool.destroy(objects[i]);
            entities.DestroyEntity(made[i]);
        }
        entities.Update(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * kCreateBenchCount);
}
BENCHMARK(BM_PlainEntitiesAndObjectPool)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vel
