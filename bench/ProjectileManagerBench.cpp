// The projectile manager's step over 200 straight projectiles on an empty map: each round fires
// them (pending), merges and moves them in one step, and frees them all in the next (their total
// fuse runs out), so the merge, the update walk and the compaction are all in the figure. Beside
// it, the id maps' work of one such round (filing 200 projectile ids, finding each, erasing each)
// on tsl::robin_map, which the manager uses, and on absl::flat_hash_map. 200 projectiles exceed the
// encounter budget, so every step also builds and logs the budget report, as the game does then;
// the reports neither break nor print here.
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Support/BenchEntities.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>
#include <tsl/robin_map.h>

#include <cstdint>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kBenchProjectiles = 200;
constexpr float kBenchProjectileStep = 1.0f / 60.0f;
constexpr int32_t kBenchProjectileMapSide = 4000;
constexpr uint32_t kBenchFirstProjectileId = 3000001;

// A world with the projectile pools and one straight record, made once for every benchmark.
class ProjectileField
{
public:
    ProjectileField()
    {
        JobSystem::Initialize(1, 3);
        SetAssertHandler([](const char*, const char*, const char*, uint32_t, const char*) { return true; });
        Log::SetConsoleLevels(0);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        World::Init();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        GridManager::Init(Rectangle(0, 0, kBenchProjectileMapSide, kBenchProjectileMapSide));
        LiveEditor::INITIALIZED = true;
        InitProjectilePools();
        mData = VEL_NEW(ProjectileData);
        mData->mName = HashGuid("BenchDart");
        mData->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        mData->mDef.mSpeed = 600.0f;
        mData->mDef.mMaxSpeed = 600.0f;
        mData->mDef.mTotalFuse = 1.5f * kBenchProjectileStep;
        GameDataManager::sProjectileDataMap[mData->mName] = mData;
    }

    ~ProjectileField()
    {
        World::Exit();
        AnimationManager::Exit();
        ClearBenchEntities();
        GameDataManager::Release();
        ProjectileManager::CleanUpProjectilePools();
        LiveEditor::INITIALIZED = false;
        JobSystem::Cleanup();
        SetAssertHandler(nullptr);
    }
    ProjectileField(const ProjectileField&) = delete;
    ProjectileField& operator=(const ProjectileField&) = delete;

    void FireAll()
    {
        FireRequest request;
        for (int32_t i = 0; i < kBenchProjectiles; ++i)
        {
            Projectile* projectile = ProjectileManager::CreateProjectile(*mData);
            const Vector2 place(100.0f + static_cast<float>(i % 20) * 150.0f,
                                100.0f + static_cast<float>(i / 20) * 150.0f);
            ProjectileManager::FireProjectile(projectile, nullptr, place, request, 0, 0, nullptr);
        }
    }

    ProjectileData* mData = nullptr;
};

ProjectileField& GetProjectileField()
{
    static ProjectileField sProjectileField;
    return sProjectileField;
}

void BM_ProjectileManagerStep(benchmark::State& state)
{
    ProjectileField& field = GetProjectileField();
    ThingManager* manager = World::Instance()->mThingManagers[1];
    for (auto _ : state)
    {
        field.FireAll();
        manager->Update(kBenchProjectileStep);
        manager->Update(kBenchProjectileStep);
    }
    state.SetItemsProcessed(state.iterations() * kBenchProjectiles);
}

template <typename Map>
void RunIdMapRound(Map& map, std::vector<Projectile*>& objects)
{
    for (int32_t i = 0; i < kBenchProjectiles; ++i)
        map[kBenchFirstProjectileId + static_cast<uint32_t>(i)] = objects[static_cast<size_t>(i)];
    for (int32_t i = 0; i < kBenchProjectiles; ++i)
        benchmark::DoNotOptimize(map.find(kBenchFirstProjectileId + static_cast<uint32_t>(i)));
    for (int32_t i = 0; i < kBenchProjectiles; ++i)
        map.erase(kBenchFirstProjectileId + static_cast<uint32_t>(i));
}

void BM_RobinIdMap(benchmark::State& state)
{
    tsl::robin_map<uint32_t, Projectile*> map;
    map.reserve(ProjectileManager::kRoleReserve);
    std::vector<Projectile*> objects(kBenchProjectiles, nullptr);
    for (auto _ : state)
        RunIdMapRound(map, objects);
    state.SetItemsProcessed(state.iterations() * kBenchProjectiles);
}

void BM_AbslIdMap(benchmark::State& state)
{
    absl::flat_hash_map<uint32_t, Projectile*> map;
    map.reserve(ProjectileManager::kRoleReserve);
    std::vector<Projectile*> objects(kBenchProjectiles, nullptr);
    for (auto _ : state)
        RunIdMapRound(map, objects);
    state.SetItemsProcessed(state.iterations() * kBenchProjectiles);
}

BENCHMARK(BM_ProjectileManagerStep);
BENCHMARK(BM_RobinIdMap);
BENCHMARK(BM_AbslIdMap);

}  // namespace
}  // namespace vel
