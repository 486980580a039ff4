// The draw grid's gather of one group beside a Boost.Geometry R-tree query of the same view:
// 5000 things of 40 to 400 pixels scattered over a 16384-pixel map, a 1920 x 1080 view at a few
// places (and one 4 x larger, as when zoomed out).
// - Gather: GroupGrid::Gather, each thing once, with the per-thing rectangle test in the squares
//   the view covers only in part; the things are settled obstacles (their draw rectangle cached),
//   so after the first gather the squares keep their visible rectangles;
// - RTree: rtree::query(intersects(view)) on the things' rectangles (quadratic<16>, bulk-loaded;
//   its rebuild as things move is not counted).
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/DrawGridBench
#include "Code/ECS/EntityManager.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Obstacles/Obstacle.h"

#include "Support/BoxTree.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kThings = 5000;
constexpr int32_t kMapSide = 16384;
const char* const kGroup = "Props";

// An obstacle whose draw rectangle was computed and has not changed since.
void SettleDrawRect(Obstacle& obstacle, const Rectangle& rect)
{
    obstacle.mDrawRect = rect;
    obstacle.mStateFlags &= ~Obstacle::kDrawRectDirty;
}

namespace bg = vel::bench::bg;
using vel::bench::BoostBox;
using vel::bench::ToBox;
using BoostValue = vel::bench::BoostValue<Thing>;
using BoostTree = vel::bench::BoostTree<Thing>;

class Scene
{
public:
    Scene()
    {
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        std::mt19937 random(11);
        std::uniform_int_distribution<int32_t> position(0, kMapSide - 400);
        std::uniform_int_distribution<int32_t> size(40, 400);
        DrawGridManager::Init(Rectangle(0, 0, kMapSide, kMapSide));
        std::vector<BoostValue> values;
        for (int32_t i = 0; i < kThings; ++i)
        {
            auto thing = std::make_unique<Obstacle>();
            thing->mDisposed = false;
            thing->mId = i;
            thing->mEntity = entities.CreateEntity();
            SettleDrawRect(*thing, Rectangle(position(random), position(random), size(random), size(random)));
            thing->mGroupNames = {HashGuid(kGroup)};
            thing->EnsureText();
            DrawGridManager::QueueRefile(ThingHandle(thing.get()));
            values.emplace_back(ToBox(thing->mDrawRect), thing.get());
            mThings.push_back(std::move(thing));
        }
        DrawGridManager::Update();
        mGrid = DrawGridManager::FindGroupGrid(HashGuid(kGroup));
        mTree = BoostTree(values.begin(), values.end());
    }

    std::vector<std::unique_ptr<Obstacle>> mThings;
    GroupGrid* mGrid = nullptr;
    BoostTree mTree;
};

Scene& GetScene()
{
    static Scene sScene;
    return sScene;
}

Rectangle ViewAt(int64_t place, int64_t scale)
{
    return vel::bench::ViewAt(place, scale, kMapSide);
}

void BM_Gather(benchmark::State& state)
{
    Scene& scene = GetScene();
    int64_t place = 0;
    uint64_t found = 0;
    for (auto _ : state)
    {
        const GatherResult result = scene.mGrid->Gather(ViewAt(place++ % 8, state.range(0)));
        found += result.mDrawn;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_RTree(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<BoostValue> results;
    int64_t place = 0;
    uint64_t found = 0;
    for (auto _ : state)
    {
        results.clear();
        scene.mTree.query(bg::index::intersects(ToBox(ViewAt(place++ % 8, state.range(0)))),
                          std::back_inserter(results));
        found += results.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Gather)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RTree)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
