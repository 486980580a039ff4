// The draw-list sort (keys by the scene graph, radix or merge sort, write-back) on lists of 500,
// 5,000 and 20,000 components, beside std::stable_sort and Boost.Sort's spinsort ordering the same
// keys. Every run starts from the same shuffled list.
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/World/DrawListSort.h"

#include <benchmark/benchmark.h>
#include <boost/sort/spinsort/spinsort.hpp>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace vel
{
namespace
{

// The overrides are empty, so a component carries just the values Fixture gives it; UpdateSortKey
// in particular leaves mSortValue as it was set.
class BenchComponent : public IRenderComponent
{
public:
    BenchComponent() : IRenderComponent(IRenderComponent::kType) {}
    void UpdateSortKey() override {}
    void PrepareDraw() override {}
    void Draw(float) override {}
    HashGuid GetGroup() const override { return HashGuid(); }
};

// Built before the timed loop. The benchmarks copy mList or mItems and sort the copy, so the
// shuffled originals last for the whole run.
struct Fixture
{
    explicit Fixture(size_t count) : mGraph(Rectangle(0, 0, 100000, 100000))
    {
        // The fixed seed gives fixtures of the same count the same components and the same
        // shuffle, so the three sorts order identical keys.
        std::mt19937 random(5);
        std::vector<IsometricSceneGraph::Node> nodes;
        for (size_t i = 0; i < count; ++i)
        {
            // Each component has its own heap allocation, so the raw pointers in mList and mItems
            // stay valid while mOwned grows.
            mOwned.push_back(std::make_unique<BenchComponent>());
            BenchComponent& component = *mOwned.back();
            component.mEntity.mIndex = static_cast<uint32_t>(i + 1);
            component.mEntity.mGeneration = 1;
            // With 4,096 possible values, lists of 5,000 and 20,000 are certain to repeat some.
            component.mSortValue = random() % 4096;
            IsometricSceneGraph::Node node;
            node.Key = component.mEntity;
            const float x = static_cast<float>(random() % 50000);
            const float y = static_cast<float>(random() % 50000);
            // A flat one-unit square: x = 10 and y = 20 give {10, 11, 20, 21, 0, 0}.
            node.Box = IsoBox{x, x + 1.0f, y, y + 1.0f, 0.0f, 0.0f};
            node.Footprint = IsoBox::GetScreenExtent(node.Box);
            node.DrawArea = Rectangle(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1);
            nodes.push_back(node);
            mList.push_back(&component);
        }
        // The graph must be filled and sorted before BuildKey is handed it below.
        mGraph.UpdateNodes(Span<const IsometricSceneGraph::Node>(nodes.data(), nodes.size()));
        mGraph.Sort();
        std::shuffle(mList.begin(), mList.end(), random);
        for (IRenderComponent* component : mList)
            mItems.push_back({DrawListSort::BuildKey(*component, mGraph), component});
    }

    IsometricSceneGraph mGraph;
    std::vector<std::unique_ptr<BenchComponent>> mOwned;
    std::vector<IRenderComponent*> mList;
    std::vector<SortItem> mItems;
};

// Compares keys alone; std::stable_sort and spinsort are both stable, so items with equal keys
// keep their shuffled order.
bool ByKey(const SortItem& a, const SortItem& b)
{
    return a.mKey < b.mKey;
}

void BM_DrawListSort(benchmark::State& state)
{
    Fixture fixture(static_cast<size_t>(state.range(0)));
    std::vector<IRenderComponent*> list;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The last iteration left the list sorted, so the shuffled order is copied back with the
        // timer stopped.
        list = fixture.mList;
        state.ResumeTiming();
        DrawListSort::Sort(list, &fixture.mGraph);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_StdStableSort(benchmark::State& state)
{
    Fixture fixture(static_cast<size_t>(state.range(0)));
    std::vector<SortItem> items;
    for (auto _ : state)
    {
        state.PauseTiming();
        items = fixture.mItems;
        state.ResumeTiming();
        // Orders keys built in advance, so building them is not in this figure, nor in spinsort's.
        std::stable_sort(items.begin(), items.end(), ByKey);
        benchmark::DoNotOptimize(items.data());
    }
}

void BM_BoostSpinsort(benchmark::State& state)
{
    Fixture fixture(static_cast<size_t>(state.range(0)));
    std::vector<SortItem> items;
    for (auto _ : state)
    {
        state.PauseTiming();
        items = fixture.mItems;
        state.ResumeTiming();
        boost::sort::spinsort(items.begin(), items.end(), ByKey);
        benchmark::DoNotOptimize(items.data());
    }
}

// The argument reaches the benchmark as state.range(0), the fixture's component count.
BENCHMARK(BM_DrawListSort)->Arg(500)->Arg(5000)->Arg(20000);
BENCHMARK(BM_StdStableSort)->Arg(500)->Arg(5000)->Arg(20000);
BENCHMARK(BM_BoostSpinsort)->Arg(500)->Arg(5000)->Arg(20000);

}  // namespace
}  // namespace vel
