// The grid's line queries beside Box2D's dynamic AABB tree ray cast with its exact polygon ray
// test, over the grid benchmarks' obstacle field (bench/Support/ObstacleField.h, every obstacle
// stopping units and projectiles). Queries are 4096 fixed random segments of 200 to 2000 pixels:
// - RayCast: GridManager::RayCast, the cell walk alone;
// - LineOfSight: GridManager::GetLineOfSightBlocker (stops projectiles, thin), the first blocker;
// - TreeAnyHit: b2DynamicTree::RayCast stopping at the first proxy whose b2PolygonShape::RayCast
//   hits (the line-of-sight work);
// - ClosestProjectile: GridManager::GetClosestStopsProjectilesIntersection, the nearest crossing;
// - TreeClosest: b2DynamicTree::RayCast clipping to each hit's fraction, the nearest hit.
// The "hits" counters show that both sides find the same segments blocked.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/GridLineQueriesBench
#include "Code/World/GridManager.h"
#include "Support/ObstacleField.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kLineQueries = 4096;

class LineField : public bench::ObstacleField
{
public:
    LineField() : ObstacleField(11, true)
    {
        std::uniform_real_distribution<float> length(200.0f, 2000.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831855f);
        for (int32_t i = 0; i < kLineQueries; ++i)
        {
            const Vector2 start = RandomPlace();
            const float a = angle(mRandom);
            const Vector2 end = start + Vector2(std::cos(a), std::sin(a)) * length(mRandom);
            mQueries.emplace_back(start, end);
        }
    }

    std::vector<std::pair<Vector2, Vector2>> mQueries;
};

LineField& GetLineField()
{
    static LineField sLineField;
    return sLineField;
}

void BM_RayCast(benchmark::State& state)
{
    LineField& field = GetLineField();
    std::vector<int32_t> cells(static_cast<size_t>(GridManager::GetLineCellCapacity()));
    size_t next = 0;
    int64_t walked = 0;
    for (auto _ : state)
    {
        const auto& [start, end] = field.mQueries[next++ % field.mQueries.size()];
        walked += GridManager::RayCast(start, end, cells.data(), static_cast<int32_t>(cells.size()));
    }
    state.counters["cells"] = static_cast<double>(walked) / static_cast<double>(state.iterations());
}

void BM_LineOfSight(benchmark::State& state)
{
    LineField& field = GetLineField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const auto& [start, end] = field.mQueries[next++ % field.mQueries.size()];
        hits += GridManager::GetLineOfSightBlocker(start, end, nullptr, false, 0.0f, 0.0f, true, false) != nullptr;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Box2D's ray callback: each proxy's exact test; `mAnyHit` ends the cast at the first hit, else the
// cast is clipped to the nearest hit so far.
struct TreeRay
{
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId)
    {
        const auto* shape = static_cast<const b2PolygonShape*>(mTree->GetUserData(proxyId));
        b2RayCastOutput output;
        if (!shape->RayCast(&output, input, mTransform, 0))
            return input.maxFraction;
        mHit = true;
        return mAnyHit ? 0.0f : output.fraction;
    }

    const b2DynamicTree* mTree = nullptr;
    b2Transform mTransform;
    bool mAnyHit = false;
    bool mHit = false;
};

void RunTreeRay(benchmark::State& state, bool anyHit)
{
    LineField& field = GetLineField();
    size_t next = 0;
    int64_t hits = 0;
    TreeRay ray;
    ray.mTree = &field.mTree;
    ray.mTransform.SetIdentity();
    ray.mAnyHit = anyHit;
    for (auto _ : state)
    {
        const auto& [start, end] = field.mQueries[next++ % field.mQueries.size()];
        b2RayCastInput input;
        input.p1 = bench::FieldMetres(start);
        input.p2 = bench::FieldMetres(end);
        input.maxFraction = 1.0f;
        ray.mHit = false;
        field.mTree.RayCast(&ray, input);
        hits += ray.mHit ? 1 : 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_TreeAnyHit(benchmark::State& state)
{
    RunTreeRay(state, true);
}

void BM_ClosestProjectile(benchmark::State& state)
{
    LineField& field = GetLineField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const auto& [start, end] = field.mQueries[next++ % field.mQueries.size()];
        const Vector2 point = GridManager::GetClosestStopsProjectilesIntersection(start, end, nullptr, 0.0f, 1.0e9f,
                                                                                  0.0f, 0, false, nullptr);
        hits += point != Vector2() ? 1 : 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_TreeClosest(benchmark::State& state)
{
    RunTreeRay(state, false);
}

}  // namespace

BENCHMARK(BM_RayCast);
BENCHMARK(BM_LineOfSight);
BENCHMARK(BM_TreeAnyHit);
BENCHMARK(BM_ClosestProjectile);
BENCHMARK(BM_TreeClosest);
BENCHMARK_MAIN();
