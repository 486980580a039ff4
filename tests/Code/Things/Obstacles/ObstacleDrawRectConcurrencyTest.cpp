#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/Things/Obstacles/GatedBoundsAnimation.h"
#include "Support/CallGate.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace vel
{
namespace
{

class ObstacleDrawRectConcurrencyTest : public test::WorldFixture
{
protected:
    void TearDown() override
    {
        // The animation is the test's own: the obstacle must not take it down with it.
        if (mAnimated != nullptr)
            mAnimated->mAnimation = nullptr;
        WorldFixture::TearDown();
    }

    Obstacle* mAnimated = nullptr;
};

// Two callers find the cache stale and compute at once; the one that finishes first settles it.
// The other, finishing later, must not write it again: a reader of the settled rectangle may be
// reading it meanwhile. The animation widens its bounds on each computation, so the cache shows
// whose rectangle it keeps.
TEST_F(ObstacleDrawRectConcurrencyTest, ACallerThatComputedWhileAnotherSettledTheCacheLeavesItAsSettled)
{
    AddObstacleData("Post", false, false, 32.0f);
    const Vector2 at(300.0f, 200.0f);
    test::CallGate gate(2, test::CallGate::Mode::InTurn);
    test::GatedBoundsAnimation animation(at, gate, true);
    mAnimated = &ObstacleOf(Spawn("Post", at));
    Obstacle& post = *mAnimated;
    post.mAnimation = &animation;
    post.MarkDrawRectDirty();

    Rectangle returned[2];
    std::thread callers[2];
    for (int32_t i = 0; i < 2; ++i)
    {
        callers[i] = std::thread([&post, &gate, &returned, i] {
            returned[i] = post.GetDrawRect();
            gate.Leave();
        });
    }
    const std::thread::id ids[2] = {callers[0].get_id(), callers[1].get_id()};
    gate.AwaitArrivals(2);
    const std::thread::id second = gate.ArrivalThread(2);
    gate.LetThrough(2);
    gate.AwaitLeft(second);
    const Rectangle settled = post.GetDrawRect();
    gate.LetThrough(1);
    for (std::thread& caller : callers)
        caller.join();

    ASSERT_FALSE(gate.TimedOut());
    EXPECT_EQ(gate.Arrivals(), 2) << "the settled cache was read, not computed again";
    EXPECT_EQ(settled, test::GatedBoundsAnimation::BoundsAt(at, 2)) << "the first to finish settled it";
    EXPECT_EQ(post.GetDrawRect(), settled) << "nothing changed since, so the rectangle stays";
    EXPECT_TRUE(post.IsDrawRectSettled());
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(returned[i], test::GatedBoundsAnimation::BoundsAt(at, ids[i] == second ? 2 : 1))
            << "each caller answers the rectangle it computed";
}

}  // namespace
}  // namespace vel
