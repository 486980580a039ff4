#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/Helpers/JobSystem.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class ObstacleUpdateConcurrencyTest : public test::WorldFixture
{
protected:
    static constexpr int32_t kObstacleCount = 300;
    static constexpr int32_t kSteps = 40;

    // Spawns animated obstacles that move, some by script and some by physics, steps them and
    // answers every obstacle's place and sort key after the last step.
    std::vector<Vector2> RunSteps(uint32_t workers)
    {
        JobSystem::Cleanup();
        JobSystem::Initialize(workers, workers + 2);
        mObstacles->Clear();
        mObstacles->Reset();
        std::vector<uint32_t> handles;
        test::AssertRecorder missingTextures;
        for (int32_t i = 0; i < kObstacleCount; ++i)
        {
            const Vector2 location(40.0f + static_cast<float>(i % 30) * 120.0f,
                                   40.0f + static_cast<float>(i / 30) * 250.0f);
            Obstacle& obstacle = ObstacleOf(Spawn("Spinner", location));
            obstacle.SetAnimation(HashGuid("Spin"));
            obstacle.mStateFlags |= Obstacle::kAlwaysUpdate;
            if (i % 2 == 0)
            {
                ScriptActionArgs args;
                obstacle.Move(location + Vector2(60, 30), nullptr, 0.5f, 0.0f, true, 0.0f, 0.0f, args, 1.0f);
            }
            else
            {
                obstacle.EnsurePhysics();
                obstacle.mPhysics->mVelocity = Vector2(0, 240);
            }
            mObstacles->Wake(obstacle.mHandle);
            handles.push_back(obstacle.mHandle);
        }
        for (int32_t step = 0; step < kSteps; ++step)
            mObstacles->Update(1.0f / 60.0f);
        std::vector<Vector2> places;
        for (uint32_t handle : handles)
            places.push_back(ObstacleOf(handle).GetLocation());
        JobSystem::Cleanup();
        JobSystem::Initialize(1, 3);
        return places;
    }
};

TEST_F(ObstacleUpdateConcurrencyTest, StepsOfManyAnimatedObstaclesMatchOnOneAndSeveralWorkers)
{
    AddObstacleData("Spinner", true, true, 24.0f);
    const std::vector<Vector2> single = RunSteps(1);
    const std::vector<Vector2> several = RunSteps(4);
    ASSERT_EQ(single.size(), several.size());
    for (size_t i = 0; i < single.size(); ++i)
        EXPECT_EQ(single[i], several[i]) << i;
    EXPECT_NE(single[0], Vector2(40.0f, 40.0f)) << "the obstacles moved";
}

}  // namespace
}  // namespace vel
