// The animation pools against their peers, each figure over 100,000 operations in one run:
// - allocation and free: AnimationPool hands out and takes back slots for 10,000 entities ten times
//   (each allocation also writes the entity's handle); Boost.Pool's object_pool constructs and
//   destroys the same animation kind as often. Both free newest first, which is object_pool's
//   cheapest order (its free keeps its list sorted).
// - lookup: ResolveAnimHandle of 10,000 live animations' handles, ten passes, beside a plain vector
//   indexed by slot, which is the ceiling a handle lookup can reach.
// - the getters the draw pass reads of 10,000 animations attached to owners (location, height, draw
//   scale, colour with the owner's body), beside a plain loop over the same values in a flat array.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/AnimationPool.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>
#include <boost/pool/object_pool.hpp>

#include <cstdint>
#include <deque>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kPoolBenchLive = 10000;
constexpr int32_t kPoolBenchRounds = 10;
constexpr int32_t kPoolBenchOwners = 100;

// Entities, the managers and one book record, made once for every benchmark.
class PoolBenchWorld
{
public:
    PoolBenchWorld()
    {
        SetAssertHandler([](const char*, const char*, const char*, uint32_t, const char*) { return true; });
        Log::SetConsoleLevels(0);
        AnimationManager::Init();
        mRecord = VEL_NEW(AnimationData);
        mRecord->mName = HashGuid("BenchSpark");
        mRecord->mDef.mType = AnimationType::Book;
        GameDataManager::sAnimationDataMap[mRecord->mName] = mRecord;
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        for (int32_t i = 0; i < kPoolBenchLive; ++i)
            mEntities.push_back(entities.CreateEntity());
        for (int32_t i = 0; i < kPoolBenchOwners; ++i)
        {
            // A thing owns its body and deletes it with itself.
            BodyComponent* body = VEL_NEW(BodyComponent);
            body->SetColor(Color{0xFF8080FFu});
            mOwners.emplace_back().mBody = body;
        }
    }

    ~PoolBenchWorld()
    {
        AnimationManager::Exit();
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        for (const Entity e : mEntities)
            entities.DestroyEntity(e);
        entities.Update(0.0f);
        GameDataManager::Release();
        SetAssertHandler(nullptr);
    }

    static PoolBenchWorld& Get()
    {
        static PoolBenchWorld world;
        return world;
    }

    AnimationData* mRecord = nullptr;
    std::vector<Entity> mEntities;
    std::deque<Obstacle> mOwners;
};

void BM_AnimationPoolAllocateFree(benchmark::State& state)
{
    PoolBenchWorld& world = PoolBenchWorld::Get();
    AnimationPool<BookAnimation> pool(BookAnimation::kPoolType, 0);
    for (auto _ : state)
    {
        for (int32_t round = 0; round < kPoolBenchRounds; ++round)
        {
            for (const Entity e : world.mEntities)
                benchmark::DoNotOptimize(pool.Allocate(e));
            for (auto e = world.mEntities.rbegin(); e != world.mEntities.rend(); ++e)
                pool.Free(*e);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchLive * kPoolBenchRounds);
}
BENCHMARK(BM_AnimationPoolAllocateFree)->Unit(benchmark::kMillisecond);

void BM_BoostObjectPoolAllocateFree(benchmark::State& state)
{
    boost::object_pool<BookAnimation> pool;
    std::vector<BookAnimation*> held(kPoolBenchLive);
    for (auto _ : state)
    {
        for (int32_t round = 0; round < kPoolBenchRounds; ++round)
        {
            for (BookAnimation*& slot : held)
                benchmark::DoNotOptimize(slot = pool.construct());
            for (auto slot = held.rbegin(); slot != held.rend(); ++slot)
                pool.destroy(*slot);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchLive * kPoolBenchRounds);
}
BENCHMARK(BM_BoostObjectPoolAllocateFree)->Unit(benchmark::kMillisecond);

// 10,000 live animations of the World manager and their handles.
class LiveAnimations
{
public:
    LiveAnimations()
    {
        PoolBenchWorld& world = PoolBenchWorld::Get();
        AnimationManager& manager = *AnimationManager::sManagers[0];
        for (int32_t i = 0; i < kPoolBenchLive; ++i)
        {
            Animation* animation =
                manager.CreateFromData(world.mRecord, Vector2(float(i), 2.0f), nullptr, true, nullptr);
            animation->mOwner = &world.mOwners[static_cast<size_t>(i % kPoolBenchOwners)];
            animation->mZLocation = float(i % 7);
            animation->SetScale(0.5f + float(i % 3));
            mAnimations.push_back(animation);
            AnimHandle none{};
            mHandles.push_back(LoadComponentValue<AnimHandle>(
                EntityManager::ForEntity(animation->mEntity)
                    ->GetComponent(animation->mEntity, ComponentManager::AnimHandle, &none)));
        }
    }
    ~LiveAnimations()
    {
        for (Animation* animation : mAnimations)
        {
            animation->mOwner = nullptr;
            AnimationManager::sManagers[0]->DestroyAnimation(animation);
        }
    }

    std::vector<Animation*> mAnimations;
    std::vector<AnimHandle> mHandles;
};

void BM_ResolveAnimHandle(benchmark::State& state)
{
    LiveAnimations live;
    for (auto _ : state)
    {
        for (int32_t round = 0; round < kPoolBenchRounds; ++round)
        {
            for (const AnimHandle handle : live.mHandles)
                benchmark::DoNotOptimize(ResolveAnimHandle(handle));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchLive * kPoolBenchRounds);
}
BENCHMARK(BM_ResolveAnimHandle)->Unit(benchmark::kMicrosecond);

void BM_PlainVectorIndex(benchmark::State& state)
{
    LiveAnimations live;
    for (auto _ : state)
    {
        for (int32_t round = 0; round < kPoolBenchRounds; ++round)
        {
            for (const AnimHandle handle : live.mHandles)
                benchmark::DoNotOptimize(live.mAnimations[handle.GetIndex()]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchLive * kPoolBenchRounds);
}
BENCHMARK(BM_PlainVectorIndex)->Unit(benchmark::kMicrosecond);

void BM_AttachedAnimationGetters(benchmark::State& state)
{
    LiveAnimations live;
    for (auto _ : state)
    {
        float sum = 0.0f;
        uint32_t colours = 0;
        for (const Animation* animation : live.mAnimations)
        {
            const Vector2 at = animation->GetLocation();
            sum += at.x + at.y + animation->GetZLocation() + animation->GetDrawScale();
            colours ^= animation->GetDrawColor().ToArgb();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(colours);
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchLive);
}
BENCHMARK(BM_AttachedAnimationGetters)->Unit(benchmark::kMicrosecond);

void BM_FlatArrayGetters(benchmark::State& state)
{
    struct FlatValues
    {
        Vector2 mLocation;
        float mZLocation;
        float mScale;
        Color mColor;
    };
    LiveAnimations live;
    std::vector<FlatValues> flat;
    for (const Animation* animation : live.mAnimations)
        flat.push_back({animation->GetLocation(), animation->GetZLocation(), animation->GetDrawScale(),
                        animation->GetDrawColor()});
    for (auto _ : state)
    {
        float sum = 0.0f;
        uint32_t colours = 0;
        for (const FlatValues& values : flat)
        {
            sum += values.mLocation.x + values.mLocation.y + values.mZLocation + values.mScale;
            colours ^= values.mColor.ToArgb();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(colours);
    }
    state.SetItemsProcessed(state.iterations() * kPoolBenchLive);
}
BENCHMARK(BM_FlatArrayGetters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel
