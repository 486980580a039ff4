// The draw-list sort (keys, radix or merge sort, write-back) on lists of 500,
// 5,000 and 20,000 components, beside std::stable_sort and Boost.Sort's spinsort ordering the same
// keys. Every run starts from the same shuffled list. Without Boost's headers the spinsort
// comparison is left out.
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/World/DrawListSort.h"

#include <benchmark/benchmark.h>
#if __has_include(<boost/sort/spinsort/spinsort.hpp>)
#include <boost/sort/spinsort/spinsort.hpp>
#define VEL_BENCH_HAS_SPINSORT 1
#endif

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace vel
{
namespace
{

class BenchComponent : public IRenderComponent
{
public:
    BenchComponent() : IRenderComponent(IRenderComponent::kType) {}
    void UpdateSortKey() override {}
    void PrepareDraw() override {}
    void Draw(float) override {}
    HashGuid GetGroup() const override { return HashGuid(); }
};

// A scene graph numbers at most a few thousand nodes (its edge scratch lives in one thread's
// allocator), so the components carry their own keys (sort mode Id), shaped like graph keys: an
// order in the top bits, a depth and a tie below, with repeats so that stability counts. The graph
// is present and empty, as for a group whose components are all keyed by id.
struct Fixture
{
    explicit Fixture(size_t count) : mGraph(Rectangle(0, 0, 100000, 100000))
    {
        std::mt19937 random(5);
        for (size_t i = 0; i < count; ++i)
        {
            mOwned.push_back(std::make_unique<BenchComponent>());
            BenchComponent& component = *mOwned.back();
            component.mEntity.mIndex = static_cast<uint32_t>(i + 1);
            component.mEntity.mGeneration = 1;
            component.mSortMode = SortMode::Id;
            const uint64_t order = random() % (count / 2 + 1);
            const uint64_t depth = random() % 4096;
            component.mSortKey = (order << DrawListSort::kOrderShift) | (depth << DrawListSort::kDepthShift) | (i & 1);
            mList.push_back(&component);
        }
        std::shuffle(mList.begin(), mList.end(), random);
        for (IRenderComponent* component : mList)
            mItems.push_back({DrawListSort::BuildKey(*component, mGraph), component});
    }

    IsometricSceneGraph mGraph;
    std::vector<std::unique_ptr<BenchComponent>> mOwned;
    std::vector<IRenderComponent*> mList;
    std::vector<SortItem> mItems;
};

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
        std::stable_sort(items.begin(), items.end(), ByKey);
        benchmark::DoNotOptimize(items.data());
    }
}

#ifdef VEL_BENCH_HAS_SPINSORT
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
#endif

BENCHMARK(BM_DrawListSort)->Arg(500)->Arg(5000)->Arg(20000);
BENCHMARK(BM_StdStableSort)->Arg(500)->Arg(5000)->Arg(20000);
#ifdef VEL_BENCH_HAS_SPINSORT
BENCHMARK(BM_BoostSpinsort)->Arg(500)->Arg(5000)->Arg(20000);
#endif

}  // namespace
}  // namespace vel
