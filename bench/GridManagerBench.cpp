// The grid's filing and cell lookups beside Box2D's dynamic AABB tree over the same map: an
// 8192-pixel square map (512-pixel cells, 17 x 32), 1500 still obstacles of 32 to 160 pixels and
// 500 units of 24 to 48 pixels moving 1 to 4 pixels a step, turning back at the map's edges.
// - GridStep: one world step of the units: each moves, and as a unit does, queues a refile when
//   its bounds' packed cell range changed; then GridManager::Update;
// - TreeStep: the same moves as b2DynamicTree::MoveProxy with the step's displacement (the tree
//   re-inserts a proxy only when it leaves its fattened box);
// - GridLookup: the ids of the Units and AllObstacles cells under a 256 x 256 area around a unit
//   (GridManager::GetCellIds per cell, counted as found, duplicates included);
// - TreeQuery: b2DynamicTree::Query of the same area, counting the proxies it reports.
// Box2D is given metres of 32 pixels, the scale its fattening margin (0.1) is made for.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/GridManagerBench
#include "Code/Helpers/Rectangle.h"
#include "Code/World/GridManager.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <random>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kMapSide = 8192;
constexpr int32_t kObstacles = 1500;
constexpr int32_t kUnits = 500;
constexpr float kPixelsPerMetre = 32.0f;
constexpr int32_t kLookupSide = 256;
constexpr uint32_t kUnitCategories = GridCategoryBit(GridCategory::Units);
constexpr uint32_t kObstacleCategories =
    GridCategoryBit(GridCategory::AllObstacles) | GridCategoryBit(GridCategory::StopUnitObstacles);

b2AABB ToBox(const Rectangle& rect)
{
    b2AABB box;
    box.lowerBound.Set(static_cast<float>(rect.x) / kPixelsPerMetre, static_cast<float>(rect.y) / kPixelsPerMetre);
    box.upperBound.Set(static_cast<float>(rect.x + rect.width) / kPixelsPerMetre,
                       static_cast<float>(rect.y + rect.height) / kPixelsPerMetre);
    return box;
}

struct MovingUnit
{
    Vector2 mLocation;
    Vector2 mVelocity;
    int32_t mSize = 0;
    uint32_t mCellRange = 0;
    int32_t mProxy = 0;

    Rectangle Bounds() const
    {
        return Rectangle(static_cast<int32_t>(mLocation.x), static_cast<int32_t>(mLocation.y), mSize, mSize);
    }

    void Step()
    {
        mLocation += mVelocity;
        const float far = static_cast<float>(kMapSide - mSize);
        if (mLocation.x < 0.0f || mLocation.x > far)
            mVelocity.x = -mVelocity.x;
        if (mLocation.y < 0.0f || mLocation.y > far)
            mVelocity.y = -mVelocity.y;
    }
};

class Scene
{
public:
    Scene()
    {
        std::mt19937 random(3);
        std::uniform_int_distribution<int32_t> position(0, kMapSide - 200);
        std::uniform_int_distribution<int32_t> obstacleSize(32, 160);
        std::uniform_int_distribution<int32_t> unitSize(24, 48);
        std::uniform_real_distribution<float> speed(-4.0f, 4.0f);
        GridManager::Init(Rectangle(0, 0, kMapSide, kMapSide));
        for (int32_t i = 0; i < kObstacles; ++i)
        {
            const Rectangle bounds(position(random), position(random), obstacleSize(random), obstacleSize(random));
            GridManager::QueueRefile(static_cast<uint32_t>(i + 1), kObstacleCategories,
                                     GridManager::GetCellRange(bounds));
            mTree.CreateProxy(ToBox(bounds), nullptr);
        }
        mUnits.resize(kUnits);
        for (int32_t i = 0; i < kUnits; ++i)
        {
            MovingUnit& unit = mUnits[static_cast<size_t>(i)];
            unit.mLocation = Vector2(static_cast<float>(position(random)), static_cast<float>(position(random)));
            unit.mVelocity = Vector2(speed(random), speed(random));
            unit.mSize = unitSize(random);
            unit.mCellRange = GridManager::GetCellRange(unit.Bounds());
            GridManager::QueueRefile(static_cast<uint32_t>(i + 1), kUnitCategories, unit.mCellRange);
            unit.mProxy = mTree.CreateProxy(ToBox(unit.Bounds()), nullptr);
        }
        GridManager::Update();
        mGridUnits = mUnits;
        mTreeUnits = mUnits;
    }

    b2DynamicTree mTree;
    std::vector<MovingUnit> mUnits;
    // Each side moves its own copy, so that both see the same walk from the same start.
    std::vector<MovingUnit> mGridUnits;
    std::vector<MovingUnit> mTreeUnits;
};

Scene& GetScene()
{
    static Scene sScene;
    return sScene;
}

Rectangle LookupAround(const MovingUnit& unit)
{
    return Rectangle(static_cast<int32_t>(unit.mLocation.x) - kLookupSide / 2,
                     static_cast<int32_t>(unit.mLocation.y) - kLookupSide / 2, kLookupSide, kLookupSide);
}

void BM_GridStep(benchmark::State& state)
{
    Scene& scene = GetScene();
    int64_t refiles = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < scene.mGridUnits.size(); ++i)
        {
            MovingUnit& unit = scene.mGridUnits[i];
            unit.Step();
            const uint32_t range = GridManager::GetCellRange(unit.Bounds());
            if (range != unit.mCellRange)
            {
                unit.mCellRange = range;
                GridManager::QueueRefile(static_cast<uint32_t>(i + 1), kUnitCategories, range);
                ++refiles;
            }
        }
        GridManager::Update();
    }
    state.counters["refiles"] = static_cast<double>(refiles) / static_cast<double>(state.iterations());
}

void BM_TreeStep(benchmark::State& state)
{
    Scene& scene = GetScene();
    int64_t reinserted = 0;
    for (auto _ : state)
    {
        for (MovingUnit& unit : scene.mTreeUnits)
        {
            unit.Step();
            const b2Vec2 displacement(unit.mVelocity.x / kPixelsPerMetre, unit.mVelocity.y / kPixelsPerMetre);
            reinserted += scene.mTree.MoveProxy(unit.mProxy, ToBox(unit.Bounds()), displacement);
        }
    }
    state.counters["refiles"] = static_cast<double>(reinserted) / static_cast<double>(state.iterations());
}

void BM_GridLookup(benchmark::State& state)
{
    Scene& scene = GetScene();
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        const Rectangle area = LookupAround(scene.mUnits[next++ % scene.mUnits.size()]);
        const SpatialHash32::Cell first = GridManager::GetCell(static_cast<float>(area.x), static_cast<float>(area.y));
        const SpatialHash32::Cell last =
            GridManager::GetCell(static_cast<float>(area.x + area.width), static_cast<float>(area.y + area.height));
        for (int32_t column = first.x; column <= last.x; ++column)
        {
            for (int32_t row = first.y; row <= last.y; ++row)
            {
                found += static_cast<int64_t>(GridManager::GetCellIds(GridCategory::Units, {column, row}).size());
                found +=
                    static_cast<int64_t>(GridManager::GetCellIds(GridCategory::AllObstacles, {column, row}).size());
            }
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

struct CountingQuery
{
    bool QueryCallback(int32 proxyId)
    {
        benchmark::DoNotOptimize(proxyId);
        ++mFound;
        return true;
    }

    int64_t mFound = 0;
};

void BM_TreeQuery(benchmark::State& state)
{
    Scene& scene = GetScene();
    size_t next = 0;
    CountingQuery query;
    for (auto _ : state)
        scene.mTree.Query(&query, ToBox(LookupAround(scene.mUnits[next++ % scene.mUnits.size()])));
    state.counters["found"] = static_cast<double>(query.mFound) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_GridStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridLookup);
BENCHMARK(BM_TreeQuery);

}  // namespace
