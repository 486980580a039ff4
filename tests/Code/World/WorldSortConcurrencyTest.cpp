/*
 * Sorts many draw lists at once on the job system and compares them with a sequential stable sort
 * or with their own sort keys. MakeLists creates the components and fills the lists with plain
 * pointers to them. A test then sorts those lists in place, through the world or through a
 * parallel loop, and reads them back once the work is done.
 */
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/World/DrawListSort.h"
#include "Code/World/DrawListSortTestSupport.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace vel
{
namespace
{

using test::SortComponent;

struct SortListsBody
{
    const IsometricSceneGraph* mGraph = nullptr;
    // Sorts the half-open range from first up to but not including end. The graph is shared
    // between jobs and is reached through a const pointer.
    void operator()(std::vector<IRenderComponent*>* lists, uint64_t first, uint64_t end) const
    {
        for (uint64_t i = first; i < end; ++i)
            DrawListSort::Sort(lists[i], mGraph);
    }
};

class WorldSortConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override { JobSystem::Initialize(3, 5); }
    void TearDown() override { JobSystem::Cleanup(); }

    // Lists of different lengths (some past the thread scratch) with repeated keys.
    void MakeLists(size_t listCount)
    {
        std::mt19937 random(11);
        mLists.resize(listCount);
        for (size_t l = 0; l < listCount; ++l)
        {
            // Gives 100 for list 0, 1077 for list 1 and 7916 for list 8, then wraps round to 893
            // for list 9.
            const size_t length = 100 + (l * 977) % 8000;
            for (size_t i = 0; i < length; ++i)
            {
                // There are just 50 different keys, so long lists hold many ties and the order
                // among equal keys is put to the test.
                const uint64_t key = static_cast<uint64_t>(random() % 50) << 38;
                mOwned.push_back(std::make_unique<SortComponent>(static_cast<uint32_t>(mOwned.size() + 1),
                                                                 SortMode::Isometric, key));
                // The plain pointer stays valid while mOwned grows, because growing moves the
                // unique_ptr and not the component.
                mLists[l].push_back(mOwned.back().get());
            }
        }
    }

    std::vector<std::vector<IRenderComponent*>> Expected() const
    {
        // Copies the lists as they stand, so this must be called before the sort under test. Equal
        // keys keep that order.
        std::vector<std::vector<IRenderComponent*>> expected = mLists;
        for (auto& list : expected)
            std::stable_sort(list.begin(), list.end(),
                             [](const IRenderComponent* a, const IRenderComponent* b) { return a->mSortKey < b->mSortKey; });
        return expected;
    }

    std::vector<std::unique_ptr<SortComponent>> mOwned;
    std::vector<std::vector<IRenderComponent*>> mLists;
};

TEST_F(WorldSortConcurrencyTest, GroupListsSortedOnSeveralWorkersAtOnceMatchAStableSort)
{
    MakeLists(24);
    const auto expected = Expected();
    std::vector<SortEntry> entries;
    // An entry holds the address of the list, so the sort changes mLists itself.
    for (auto& list : mLists)
        entries.push_back({&list, HashGuid("Floor")});
    World world;

    world.SortEntries(entries.data(), entries.size());

    EXPECT_EQ(mLists, expected);
}

TEST_F(WorldSortConcurrencyTest, ListsOfOneGraphSortedInParallelReadItWithoutRaces)
{
    MakeLists(12);
    IsometricSceneGraph graph(Rectangle(0, 0, 1000, 1000));
    std::vector<Entity> numbered;
    // One component from each list gets a number in the graph, and the rest stay without one.
    for (size_t l = 0; l < mLists.size(); ++l)
        numbered.push_back(mLists[l].front()->mEntity);
    test::NumberEntities(graph, numbered);

    // The body carries the address of the local graph, so the graph has to outlive the Wait below.
    // The lists must not be read before then either.
    Job* root = JobSystem::ParallelFor(mLists.data(), mLists.size(), SortListsBody{&graph}, 1, "Sort lists");
    JobSystem::Run(root);
    JobSystem::Wait(root);

    for (size_t l = 0; l < mLists.size(); ++l)
    {
        // The one numbered component of each list comes first; the others are placed after it.
        EXPECT_EQ(mLists[l].front()->mEntity, numbered[l]);
        EXPECT_TRUE(std::is_sorted(mLists[l].begin(), mLists[l].end(),
                                   [](auto* a, auto* b) { return a->mSortKey < b->mSortKey; }));
    }
}

}  // namespace
}  // namespace vel
