#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Obstacles/GatedBoundsAnimation.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/World/DrawListSortTestSupport.h"
#include "Support/CallGate.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <deque>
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

// A parent obstacle in "Walls" with an attached child in "Props": the parent's draw area takes in
// its child's, so the walls' group job asks for the child's draw rectangle while the props' group
// job asks for it as the child's own. The child's main animation holds every computation of its
// bounds until two are under way, so both jobs are inside it at once.
class SortScoreSystemObstacleTreeTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Workers enough for the two group jobs to run side by side.
        JobSystem::Cleanup();
        JobSystem::Initialize(3, 5);
        for (const char* group : {"Walls", "Props"})
            mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid(group));
        AddObstacleData("Post", false, false, 32.0f);
    }

    void TearDown() override
    {
        // The animations are the test's own: no obstacle may take them down with it.
        for (Obstacle* obstacle : mAnimated)
            obstacle->mAnimation = nullptr;
        JobSystem::Cleanup();
        JobSystem::Initialize(1, 3);
        WorldFixture::TearDown();
    }

    Obstacle& SpawnIn(const char* group, Vector2 location, test::CallGate& gate)
    {
        uint32_t handle = 0;
        mObstacles->Create(handle, HashGuid("Post"), location, {HashGuid(group)}, HashGuid(), false);
        Obstacle& obstacle = ObstacleOf(handle);
        obstacle.mAnimation = &mAnimations.emplace_back(location, gate);
        obstacle.mSortMode = SortMode::Isometric;
        obstacle.MarkDrawRectDirty();
        mAnimated.push_back(&obstacle);
        return obstacle;
    }

    void RunPass()
    {
        Job* root = mSystem.SortSetup();
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }

    const IsometricSceneGraph::Node* NodeOf(const Obstacle& obstacle, const char* group) const
    {
        const IsometricSceneGraph* graph = mSystem.GetSceneGraph(HashGuid(group));
        return graph != nullptr ? graph->FindNode(obstacle.mEntity) : nullptr;
    }

    SortScoreSystem mSystem;
    std::deque<test::GatedBoundsAnimation> mAnimations;
    std::vector<Obstacle*> mAnimated;
};

TEST_F(SortScoreSystemObstacleTreeTest, TwoGroupJobsComputingOneChildsRectangleAtOnceLeaveItsCacheSound)
{
    struct Case
    {
        const char* mName;
        bool mModel;  // a model's rectangle is computed on every call
        float mX;
    };
    for (const Case& c : {Case{"a stale cache", false, 400.0f}, Case{"a model animation", true, 1400.0f}})
    {
        SCOPED_TRACE(c.mName);
        test::CallGate unheld(1, test::CallGate::Mode::Together);
        test::CallGate held(2, test::CallGate::Mode::Together);
        const Vector2 parentAt(c.mX, 500.0f);
        const Vector2 childAt(c.mX + 100.0f, 500.0f);
        Obstacle& parent = SpawnIn("Walls", parentAt, unheld);
        Obstacle& child = SpawnIn("Props", childAt, held);
        parent.AddChild(child.mHandle);
        if (c.mModel)
            child.mStateFlags |= Obstacle::kHasModelAnimation;
        mSystem.Add(&parent);
        mSystem.Add(&child);

        RunPass();

        ASSERT_FALSE(held.TimedOut()) << "both group jobs computed the child's rectangle at once";
        EXPECT_EQ(held.Arrivals(), 2);
        const Rectangle childRect = test::GatedBoundsAnimation::BoundsAt(childAt);
        const IsometricSceneGraph::Node* childNode = NodeOf(child, "Props");
        const IsometricSceneGraph::Node* parentNode = NodeOf(parent, "Walls");
        ASSERT_NE(childNode, nullptr);
        ASSERT_NE(parentNode, nullptr);
        EXPECT_EQ(childNode->DrawArea, childRect);
        EXPECT_EQ(parentNode->DrawArea,
                  Rectangle::Union(test::GatedBoundsAnimation::BoundsAt(parentAt), childRect));

        EXPECT_EQ(child.GetDrawRect(), childRect);
        EXPECT_EQ(child.IsDrawRectSettled(), !c.mModel);
        EXPECT_EQ(held.Arrivals(), c.mModel ? 3 : 2) << "a settled rectangle is read, a model's computed again";
    }
}

}  // namespace
}  // namespace vel
