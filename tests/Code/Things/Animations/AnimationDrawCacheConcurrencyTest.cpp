#include "Code/Helpers/FlashState.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

class AnimationDrawCacheConcurrencyTest : public test::AnimationFixture
{
};

// The children of one chain are prepared on several draw jobs at once; each asks whether it may
// reuse its draw record, which counts up the expired flash of the parent they share.
TEST_F(AnimationDrawCacheConcurrencyTest, ChildrenOfAFlashingParentAskTheirCacheOnSeveralThreads)
{
    constexpr int kChildren = 4;
    constexpr int kAsks = 500;
    AnimationData& record = AddRecord("Flicker");
    Animation* parent = Make(record);
    std::vector<Animation*> children;
    for (int i = 0; i < kChildren; ++i)
    {
        children.push_back(Make(record));
        children.back()->mParentAnimation = parent;
    }
    // An expired flash: drawing may be cached, and every ask counts.
    parent->Flash(Color{0xFFFFFFFFu}, 1.0f, 0.0f, 1.0f, -1.0f, false);

    std::atomic<int> refused{0};
    std::vector<std::thread> jobs;
    for (Animation* child : children)
    {
        jobs.emplace_back([child, &refused] {
            for (int i = 0; i < kAsks; ++i)
            {
                FlashState seen;
                if (!child->CanCacheDraw() || !child->GetActiveFlash(seen))
                    refused.fetch_add(1);
            }
        });
    }
    for (std::thread& job : jobs)
        job.join();
    EXPECT_EQ(refused.load(), 0);
    FlashState shared;
    ASSERT_TRUE(parent->GetActiveFlash(shared));
    EXPECT_EQ(shared.mExpiredCount, static_cast<uint32_t>(kChildren * kAsks));
    for (Animation* child : children)
        child->mParentAnimation = nullptr;
}

// A kind's preparation on several draw jobs at once: each job prepares its own children of one
// flashing parent, reading the parent's flash and the shared record while taking Drawables.
TEST_F(AnimationDrawCacheConcurrencyTest, ChildrenOfAFlashingParentArePreparedOnSeveralThreads)
{
    constexpr int kJobs = 4;
    constexpr int kChildrenPerJob = 2;
    constexpr int kPreparations = 50;
    RenderCommandCapacities capacities = test::SmallRingCapacities();
    capacities.mDrawables = kJobs * kChildrenPerJob * kPreparations + 8;
    test::AnimationDrawFrame frame(capacities);
    AnimationData& record = AddRecord("Ember");
    Animation* parent = Make(record);
    parent->mTexture = frame.MakeTexture("Ember", 16, 16);
    parent->Flash(Color{0xFFFF8000u}, 1.0f, 0.0f, 1.0f, -1.0f, false);
    std::vector<std::vector<Animation*>> children(kJobs);
    for (std::vector<Animation*>& own : children)
    {
        for (int i = 0; i < kChildrenPerJob; ++i)
        {
            own.push_back(Make(record));
            own.back()->mTexture = parent->mTexture;
            own.back()->mParentAnimation = parent;
        }
    }

    std::atomic<int> withoutFlash{0};
    std::vector<std::thread> jobs;
    for (const std::vector<Animation*>& own : children)
    {
        jobs.emplace_back([&own, &withoutFlash] {
            for (int i = 0; i < kPreparations; ++i)
            {
                for (Animation* child : own)
                {
                    child->PrepareDraw();
                    FlashState seen;
                    if (!child->CanCacheDraw() || !child->GetActiveFlash(seen) || child->GetDrawable() == nullptr)
                        withoutFlash.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& job : jobs)
        job.join();
    EXPECT_EQ(withoutFlash.load(), 0);
    FlashState shared;
    ASSERT_TRUE(parent->GetActiveFlash(shared));
    // The book's preparation counts the expired flash once, and so does each question of the cache.
    EXPECT_EQ(shared.mExpiredCount, static_cast<uint32_t>(2 * kJobs * kChildrenPerJob * kPreparations));
    for (const std::vector<Animation*>& own : children)
    {
        for (Animation* child : own)
        {
            EXPECT_EQ(child->mPrepped.load(), kPreparations);
            child->mParentAnimation = nullptr;
        }
    }
}

}  // namespace
}  // namespace vel
