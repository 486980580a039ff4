// The obstacle manager's step over several hundred awake animated obstacles on 1, 2 and all
// workers (0 = all but one processor, plus the calling thread), beside the same per-obstacle
// animation step as a oneTBB parallel_for in an arena of as many threads. The whole step also
// runs physics, movement, retirement and the budgets on the calling thread; the TBB loop is the
// animation stage alone, so the ratio shows what the rest of the step and the job split cost.
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/World/GridManager.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kBenchObstacles = 400;
constexpr float kBenchStep = 1.0f / 60.0f;
constexpr int32_t kBenchMapSide = 8000;

uint32_t BenchWorkers(const benchmark::State& state)
{
    const uint32_t asked = static_cast<uint32_t>(state.range(0));
    if (asked != 0)
        return asked;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int processors = sched_getaffinity(0, sizeof(set), &set) == 0
                               ? CPU_COUNT(&set)
                               : static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<uint32_t>(std::max(1, processors - 1));
}

// Awake obstacles kept in the update list, each with a main animation.
class ObstacleField
{
public:
    ObstacleField()
    {
        GridManager::Init(Rectangle(0, 0, kBenchMapSide, kBenchMapSide));
        ObstacleManager* obstacles = ObstacleManager::Instance();
        obstacles->Init(EntityManager::GetManager(ManagerId::World));
        mData = std::make_unique<ObstacleData>();
        ThingData::Def& thing = mData->GetThingData()->mDef;
        thing.mSize = Vector2(24.0f, 24.0f);
        for (int32_t i = 0; i < kBenchObstacles; ++i)
        {
            uint32_t handle = 0;
            const Vector2 place(100.0f + static_cast<float>(i % 40) * 150.0f,
                                100.0f + static_cast<float>(i / 40) * 150.0f);
            obstacles->CreateFromData(handle, mData.get(), place, {}, HashGuid(), false);
            Obstacle* obstacle = obstacles->GetObstacle(handle);
            obstacle->mStateFlags |= Obstacle::kAlwaysUpdate;
            obstacles->Wake(handle);
            mObstacles.push_back(obstacle);
        }
        GridManager::Update();
    }

    std::unique_ptr<ObstacleData> mData;
    std::vector<Obstacle*> mObstacles;
};

ObstacleField& GetObstacleField()
{
    static ObstacleField sObstacleField;
    return sObstacleField;
}

void BM_ObstacleManagerUpdate(benchmark::State& state)
{
    JobSystem::Initialize(BenchWorkers(state), BenchWorkers(state) + 2);
    ObstacleField& field = GetObstacleField();
    for (auto _ : state)
        ObstacleManager::Instance()->Update(kBenchStep);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(field.mObstacles.size()));
    JobSystem::Cleanup();
}

void BM_TbbAnimationStep(benchmark::State& state)
{
    ObstacleField& field = GetObstacleField();
    tbb::task_arena arena(static_cast<int>(BenchWorkers(state)) + 1);
    for (auto _ : state)
    {
        arena.execute([&] {
            tbb::parallel_for(tbb::blocked_range<size_t>(0, field.mObstacles.size(), 50),
                              [&](const tbb::blocked_range<size_t>& range) {
                                  for (size_t i = range.begin(); i != range.end(); ++i)
                                      field.mObstacles[i]->AdvanceAnimation(kBenchStep);
                              });
        });
        for (Obstacle* obstacle : field.mObstacles)
            obstacle->PostUpdateAnimation(kBenchStep);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(field.mObstacles.size()));
}

BENCHMARK(BM_ObstacleManagerUpdate)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_TbbAnimationStep)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();

}  // namespace
}  // namespace vel
