// The unit manager's step over 1,000 walking units on 1, 2 and all workers (0 = all but one
// processor, plus the calling thread), and its animation step alone beside the same per-unit frame
// work as a oneTBB parallel_for in an arena of as many threads, with the same batch size and the
// same main-thread state choice after it. The whole step also updates every unit on the calling
// thread, so its ratio to the animation step shows what the walk costs.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/BenchEntities.h"
#include "Support/Processors.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kBenchUnits = 1000;
constexpr float kBenchUnitStep = 1.0f / 60.0f;
constexpr int32_t kBenchUnitMapSide = 8000;

uint32_t BenchUnitWorkers(const benchmark::State& state)
{
    const uint32_t asked = static_cast<uint32_t>(state.range(0));
    return asked != 0 ? asked : std::max(1u, bench::UsableProcessors() - 1);
}

void AddBenchAnimation(const char* name, int32_t frames, bool loop)
{
    AnimationData* record = VEL_NEW(AnimationData);
    record->mName = HashGuid(name);
    record->mDef.mNumFrames = frames;
    record->mDef.mLoop = loop;
    GameDataManager::sAnimationDataMap[record->mName] = record;
}

// A world of walking units, made once and kept for every benchmark of the program.
class UnitField
{
public:
    UnitField()
    {
        JobSystem::Initialize(1, 3);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        World::Init();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        GridManager::Init(Rectangle(0, 0, kBenchUnitMapSide, kBenchUnitMapSide));
        // The walkers have no script tables.
        LiveEditor::INITIALIZED = true;
        const HashGuid group("BenchUnits");
        World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
        AddBenchAnimation("BenchIdle", 40, true);
        AddBenchAnimation("BenchWalk", 24, true);
        UnitData* data = VEL_NEW(UnitData);
        data->mName = HashGuid("BenchWalker");
        ThingData::Def& thing = data->GetThingData()->mDef;
        thing.mSize = Vector2(24.0f, 24.0f);
        thing.mGraphic = HashGuid("BenchIdle");
        data->mDef.mMoveGraphic = HashGuid("BenchWalk");
        data->mDef.mSpeed = 60.0f;
        GameDataManager::sUnitDataMap[data->mName] = data;
        for (int32_t i = 0; i < kBenchUnits; ++i)
        {
            const Vector2 place(100.0f + static_cast<float>(i % 40) * 190.0f,
                                100.0f + static_cast<float>(i / 40) * 190.0f);
            Unit* unit = UnitManager::CreateEnemyUnitByName(data->mName, place, {}, group, false, nullptr);
            unit->mIsMoving = true;
            unit->EnsurePhysics()->mVelocity = Vector2(30.0f, 0.0f);
            unit->EnsurePhysics()->mForced = true;
            unit->StartMoveAnimation(false);
        }
        World::Instance()->mUnitManager->Update(kBenchUnitStep);
        GridManager::Update();
        JobSystem::Cleanup();
    }

    // The world goes before the pools it drew from.
    ~UnitField()
    {
        World::Exit();
        AnimationManager::Exit();
        ClearBenchEntities();
        GameDataManager::Release();
        LiveEditor::INITIALIZED = false;
    }
    UnitField(const UnitField&) = delete;
    UnitField& operator=(const UnitField&) = delete;
};

UnitField& GetUnitField()
{
    static UnitField sUnitField;
    return sUnitField;
}

void BM_UnitManagerUpdate(benchmark::State& state)
{
    GetUnitField();
    const uint32_t workers = BenchUnitWorkers(state);
    JobSystem::Initialize(workers, workers + 2);
    for (auto _ : state)
        World::Instance()->mUnitManager->Update(kBenchUnitStep);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(UNITS.size()));
    JobSystem::Cleanup();
}

void BM_UnitAnimationStep(benchmark::State& state)
{
    GetUnitField();
    const uint32_t workers = BenchUnitWorkers(state);
    JobSystem::Initialize(workers, workers + 2);
    for (auto _ : state)
        UnitManager::UpdateAnimations(kBenchUnitStep);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(UNITS.size()));
    JobSystem::Cleanup();
}

void BM_TbbUnitAnimationStep(benchmark::State& state)
{
    GetUnitField();
    const uint32_t workers = BenchUnitWorkers(state);
    // The job system counts its queues (workers, the calling thread and one spare) in the batch.
    const size_t batch = (UNITS.size() + workers + 2) / (workers + 2);
    tbb::task_arena arena(static_cast<int>(workers) + 1);
    for (auto _ : state)
    {
        arena.execute([&] {
            tbb::parallel_for(
                tbb::blocked_range<size_t>(0, UNITS.size(), batch), [](const tbb::blocked_range<size_t>& range) {
                    UnitManager::UpdateAnimationRange(UNITS.data() + range.begin(), range.size(), kBenchUnitStep);
                });
        });
        for (Unit* unit : UNITS)
            unit->UpdateAnimationState(kBenchUnitStep * unit->mElapsedTimeMultiplier);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(UNITS.size()));
}

BENCHMARK(BM_UnitManagerUpdate)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_UnitAnimationStep)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_TbbUnitAnimationStep)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();

}  // namespace
}  // namespace vel
