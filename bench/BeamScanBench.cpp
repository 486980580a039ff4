// A beam's scan beside Box2D 2.4's b2World::RayCast (the nearest hit) on the same boxes, and
// beside a loop that tests the line against every obstacle's and unit's polygon, over the grid
// benchmarks' obstacle field (bench/Support/ObstacleField.h, every obstacle stopping projectiles)
// with 300 projectile-stopping units of 32 pixels among the obstacles. Queries are 4096 fixed
// random beams of range 2000 from random places at random angles. The "allocs"
// counter is the heap allocations per scan (operator new is counted here); "hits" shows that the
// three find the same beams blocked.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/BeamScanBench
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/BeamProjectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Support/BenchEntities.h"
#include "Support/ObstacleField.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace
{
std::atomic<int64_t> sBeamBenchAllocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size)
{
    sBeamBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// Kept out of line: inlined into a caller, the free would meet the new expression it pairs with.
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vel
{
namespace
{

constexpr int32_t kBeamQueries = 4096;
constexpr float kBeamRange = 2000.0f;
constexpr int32_t kBeamUnits = 300;
constexpr float kBeamUnitSide = 32.0f;

struct BeamQuery
{
    Vector2 mStart;
    float mAngle = 0.0f;
};

// The world with the projectile pools, the obstacle field and its units, one beam, and the boxes
// of obstacles and units as static bodies of a Box2D world.
class BeamField
{
public:
    BeamField()
    {
        JobSystem::Initialize(1, 3);
        SetAssertHandler([](const char*, const char*, const char*, uint32_t, const char*) { return true; });
        Log::SetConsoleLevels(0);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        Effect::InitPool();
        World::Init();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        LiveEditor::INITIALIZED = true;
        InitProjectilePools();
        mObstacles = std::make_unique<bench::ObstacleField>(17, true);
        AddUnits();
        mData = VEL_NEW(ProjectileData);
        mData->mName = HashGuid("BenchBeam");
        mData->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        mData->mDef.mType = ProjectileType::BEAM;
        mData->mDef.mRange = kBeamRange;
        mData->mDef.mFuse = 1.0f;
        GameDataManager::sProjectileDataMap[mData->mName] = mData;
        Projectile* projectile = ProjectileManager::CreateProjectile(*mData);
        FireRequest request;
        ProjectileManager::FireProjectile(projectile, nullptr, Vector2(100.0f, 100.0f), request, 0, 0, nullptr);
        mBeam = projectile->cast<BeamProjectile>();

        for (const std::vector<b2PolygonShape>* shapes : {&mObstacles->mShapes, &mUnitShapes})
        {
            for (const b2PolygonShape& shape : *shapes)
            {
                b2BodyDef body;
                b2Body* box = mWorld.CreateBody(&body);
                box->CreateFixture(&shape, 0.0f);
            }
        }
        std::uniform_real_distribution<float> angle(0.0f, 6.2831855f);
        for (int32_t i = 0; i < kBeamQueries; ++i)
            mQueries.push_back(BeamQuery{mObstacles->RandomPlace(), angle(mObstacles->mRandom)});
    }

    ~BeamField()
    {
        World::Exit();
        Effect::CleanUpPool();
        AnimationManager::Exit();
        ClearBenchEntities();
        GameDataManager::Release();
        ProjectileManager::CleanUpProjectilePools();
        LiveEditor::INITIALIZED = false;
        JobSystem::Cleanup();
        SetAssertHandler(nullptr);
    }
    BeamField(const BeamField&) = delete;
    BeamField& operator=(const BeamField&) = delete;

    // Units that stop projectiles, belonging to no side (so a beam without firer may hit them), at
    // random places of the field, each a box of Box2D's world too.
    void AddUnits()
    {
        const HashGuid group("BeamBenchUnits");
        World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
        UnitData* data = VEL_NEW(UnitData);
        data->mName = HashGuid("BenchUnit");
        data->GetThingData()->mDef.mSize = Vector2(kBeamUnitSide, kBeamUnitSide);
        data->GetThingData()->mDef.mStopsProjectiles = true;
        data->mDef.mNoAllegiance = true;
        data->mDef.mSpeed = 0.0f;
        GameDataManager::sUnitDataMap[data->mName] = data;
        for (int32_t i = 0; i < kBeamUnits; ++i)
        {
            const Vector2 place = mObstacles->RandomPlace();
            MapThing& mapThing = mUnitMapThings.emplace_back(GameDataType::Unit, data->mName, place, group, 101 + i);
            Thing* unit = UnitManager::CreateEnemyUnit(data, place, &mapThing, {}, HashGuid(), false, nullptr);
            if (unit == nullptr)
                continue;
            mUnits.push_back(static_cast<Unit*>(unit));
            mUnitShapes.push_back(bench::FieldSquare(place, kBeamUnitSide / 2.0f));
        }
        GridManager::Update();
    }

    std::unique_ptr<bench::ObstacleField> mObstacles;
    // Outlive the units they place: the world's exit clears the units first.
    std::deque<MapThing> mUnitMapThings;
    std::vector<Unit*> mUnits;
    std::vector<b2PolygonShape> mUnitShapes;
    ProjectileData* mData = nullptr;
    BeamProjectile* mBeam = nullptr;
    b2World mWorld{b2Vec2(0.0f, 0.0f)};
    std::vector<BeamQuery> mQueries;
};

BeamField& GetBeamField()
{
    static BeamField sBeamField;
    return sBeamField;
}

Vector2 BeamEnd(const BeamQuery& query)
{
    return query.mStart + Vector2(std::cos(query.mAngle), -std::sin(query.mAngle)) * kBeamRange;
}

void BM_BeamHitScan(benchmark::State& state)
{
    BeamField& field = GetBeamField();
    size_t next = 0;
    int64_t hits = 0;
    const int64_t allocationsBefore = sBeamBenchAllocations.load();
    for (auto _ : state)
    {
        const BeamQuery& query = field.mQueries[next++ % field.mQueries.size()];
        field.mBeam->mLocation = query.mStart;
        field.mBeam->SetAngle(query.mAngle);
        field.mBeam->HitScan(false);
        hits += Vector2Length(field.mBeam->mTip - query.mStart) < kBeamRange - 0.5f ? 1 : 0;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["hits"] = static_cast<double>(hits) / iterations;
    state.counters["allocs"] = static_cast<double>(sBeamBenchAllocations.load() - allocationsBefore) / iterations;
}

// Box2D's closest-hit callback: clips the cast to each hit.
struct BeamClosestRay : public b2RayCastCallback
{
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        mHit = true;
        return fraction;
    }

    bool mHit = false;
};

void BM_Box2DWorldRayCast(benchmark::State& state)
{
    BeamField& field = GetBeamField();
    size_t next = 0;
    int64_t hits = 0;
    const int64_t allocationsBefore = sBeamBenchAllocations.load();
    for (auto _ : state)
    {
        const BeamQuery& query = field.mQueries[next++ % field.mQueries.size()];
        BeamClosestRay ray;
        field.mWorld.RayCast(&ray, bench::FieldMetres(query.mStart), bench::FieldMetres(BeamEnd(query)));
        hits += ray.mHit ? 1 : 0;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["hits"] = static_cast<double>(hits) / iterations;
    state.counters["allocs"] = static_cast<double>(sBeamBenchAllocations.load() - allocationsBefore) / iterations;
}

void BM_EveryPolygon(benchmark::State& state)
{
    BeamField& field = GetBeamField();
    std::vector<const Polygon*> polygons;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle :
         GridManager::GetObstacles(Rectangle(0, 0, bench::kFieldMapSide, bench::kFieldMapSide), true, false, false))
    {
        const Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle != nullptr && obstacle->mGeometry.has_value())
            polygons.push_back(&*obstacle->mGeometry);
    }
    for (const Unit* unit : field.mUnits)
    {
        if (unit->mGeometry.has_value())
            polygons.push_back(&*unit->mGeometry);
    }
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const BeamQuery& query = field.mQueries[next++ % field.mQueries.size()];
        const Vector2 end = BeamEnd(query);
        float best = 3.4028235e38f;
        for (const Polygon* polygon : polygons)
        {
            const Vector2 crossing = polygon->GetClosestSegmentIntersection(query.mStart, end);
            if (crossing != Vector2())
                best = std::min(best, Vector2LengthSquared(crossing - query.mStart));
        }
        hits += best < 3.4028235e38f ? 1 : 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

}  // namespace
}  // namespace vel

BENCHMARK(vel::BM_BeamHitScan);
BENCHMARK(vel::BM_Box2DWorldRayCast);
BENCHMARK(vel::BM_EveryPolygon);
BENCHMARK_MAIN();
