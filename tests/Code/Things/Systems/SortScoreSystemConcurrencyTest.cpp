#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/World/DrawListSortTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

using test::SortComponent;

class SortScoreSystemConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override { JobSystem::Initialize(3, 5); }
    void TearDown() override { JobSystem::Cleanup(); }

    SortScoreSystem mSystem;
    std::vector<std::unique_ptr<SortComponent>> mOwned;
    std::vector<std::string> mGroups;
};

TEST_F(SortScoreSystemConcurrencyTest, GroupJobsOnSeveralWorkersEachNumberTheirOwnGraph)
{
    constexpr uint32_t kGroups = 16;
    constexpr uint32_t kPerGroup = 40;
    for (uint32_t g = 0; g < kGroups; ++g)
    {
        mGroups.push_back("Group" + std::to_string(g));
        for (uint32_t i = 0; i < kPerGroup; ++i)
        {
            const uint32_t entity = g * kPerGroup + i + 1;
            mOwned.push_back(std::make_unique<SortComponent>(entity, SortMode::Isometric, 0, 0,
                                                             HashGuid(mGroups.back().c_str())));
            mOwned.back()->mIsoBox = IsoBox{i * 3.0f, i * 3.0f + 2.0f, 0.0f, 2.0f, 0.0f, 1.0f};
        }
    }
    // Announcements come from two threads, as from the main thread and a loading thread.
    std::thread loader([this] {
        for (size_t i = 0; i < mOwned.size(); i += 2)
            mSystem.Add(mOwned[i].get());
    });
    for (size_t i = 1; i < mOwned.size(); i += 2)
        mSystem.Add(mOwned[i].get());
    loader.join();

    Job* root = mSystem.SortSetup();
    JobSystem::Run(root);
    JobSystem::Wait(root);

    for (const std::string& group : mGroups)
    {
        const IsometricSceneGraph* graph = mSystem.GetSceneGraph(HashGuid(group.c_str()));
        ASSERT_NE(graph, nullptr) << group;
        EXPECT_EQ(graph->GetNodes().size(), kPerGroup) << group;
    }
    for (const auto& component : mOwned)
        EXPECT_TRUE(mSystem.GetSceneGraph(component->mGroup)->FindOrder(component->mEntity).has_value());
}

}  // namespace
}  // namespace vel
