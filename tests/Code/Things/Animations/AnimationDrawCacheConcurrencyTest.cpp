#include "Code/Helpers/FlashState.h"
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

}  // namespace
}  // namespace vel
