#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawGridTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vel
{
namespace
{
constexpr int32_t kGroups = 4;
constexpr int32_t kThingsPerGroup = 60;

// One group's frame work: its scene graph updated and sorted, and its squares gathered.
struct GroupWork
{
    GroupGrid* mGrid = nullptr;
    IsometricSceneGraph mGraph{Rectangle(0, 0, 4096, 4096)};
    std::vector<IsometricSceneGraph::Node> mNodes;
    GatherResult mResult;
};

void UpdateGraphJob(Job* job)
{
    GroupWork* work = nullptr;
    std::memcpy(&work, JobSystem::GetData(job), sizeof(work));
    if (work->mGraph.UpdateNodes(Span<const IsometricSceneGraph::Node>(work->mNodes.data(), work->mNodes.size())))
        work->mGraph.Sort();
}

void GatherJob(Job* job)
{
    GroupWork* work = nullptr;
    std::memcpy(&work, JobSystem::GetData(job), sizeof(work));
    work->mResult = work->mGrid->Gather(Rectangle(0, 0, 3000, 3000));
}

class DrawGridConcurrencyTest : public test::DrawGridFixture
{
protected:
    void SetUp() override
    {
        mWorkers = 3;
        DrawGridFixture::SetUp();
    }
};

TEST_F(DrawGridConcurrencyTest, GroupsAreSortedAndGatheredOnSeveralWorkersAtOnce)
{
    std::vector<std::unique_ptr<GroupWork>> work;
    for (int32_t group = 0; group < kGroups; ++group)
    {
        const std::string name = "Group" + std::to_string(group);
        auto groupWork = std::make_unique<GroupWork>();
        for (int32_t i = 0; i < kThingsPerGroup; ++i)
        {
            // A diagonal of overlapping things, some beyond the view; every other one settled, so
            // the second frame's gathers use the rectangles their squares kept in the first.
            const Rectangle rect(i * 60, i * 60 + group * 10, 100, 100);
            Thing& thing = i % 2 == 0 ? static_cast<Thing&>(FileThing(rect, name.c_str()))
                                      : static_cast<Thing&>(FileSettledThing(rect, name.c_str()));
            IsometricSceneGraph::Node node;
            node.Key = thing.mEntity;
            const float x = static_cast<float>(i * 20);
            node.Box = IsoBox{x, x + 30.0f, 0.0f, 30.0f, 0.0f, 10.0f};
            node.Footprint = IsoBox::GetScreenExtent(node.Box);
            node.DrawArea = rect;
            node.TieValue = static_cast<float>(i);
            groupWork->mNodes.push_back(node);
        }
        groupWork->mGrid = DrawGridManager::FindGroupGrid(HashGuid(name.c_str()));
        ASSERT_NE(groupWork->mGrid, nullptr);
        work.push_back(std::move(groupWork));
    }

    for (int32_t frame = 0; frame < 2; ++frame)
    {
        Job* root = JobSystem::CreateJob(JobSystem::EmptyJob, "frame");
        for (const std::unique_ptr<GroupWork>& groupWork : work)
        {
            GroupWork* data = groupWork.get();
            Job* update = JobSystem::CreateJobAsChild(root, UpdateGraphJob, "update");
            JobSystem::SetData(update, &data, sizeof(data));
            JobSystem::Run(update);
            Job* gather = JobSystem::CreateJobAsChild(root, GatherJob, "gather");
            JobSystem::SetData(gather, &data, sizeof(data));
            JobSystem::Run(gather);
        }
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }

    for (const std::unique_ptr<GroupWork>& groupWork : work)
    {
        // Things 0 to 49 reach into the 3000 x 3000 view; thing 50 touches its corner in group 0.
        EXPECT_EQ(groupWork->mResult.mDrawn, groupWork->mGrid->mDrawn.size());
        EXPECT_EQ(groupWork->mResult.mDrawn, groupWork.get() == work.front().get() ? 51u : 50u);
        // Each box lies further back than the one before it: the graph numbers them backwards.
        const IsometricSceneGraph& graph = groupWork->mGraph;
        for (int32_t i = 0; i < kThingsPerGroup; ++i)
            EXPECT_EQ(graph.FindOrder(groupWork->mNodes[static_cast<uint64_t>(i)].Key), kThingsPerGroup - 1 - i);
    }
}

}  // namespace
}  // namespace vel
