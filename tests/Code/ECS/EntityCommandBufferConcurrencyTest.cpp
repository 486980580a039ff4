#include "Code/ECS/EntityCommandBuffer.h"

#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

std::atomic<int32_t> sPlayedCallbacks{0};

void CountPlayed(Entity)
{
    sPlayedCallbacks.fetch_add(1, std::memory_order_relaxed);
}

TEST(EntityCommandBufferConcurrencyTest, ThreadsRecordWhileTheMainThreadPlaysBack)
{
    test::TestEntityManager manager;
    constexpr int32_t kThreads = 4;
    constexpr int32_t kCommands = 1000;  // 30 bytes each: all of them fit even without a playback
    std::vector<Entity> entities;
    for (int32_t t = 0; t < kThreads; ++t)
        entities.push_back(manager.Create({ComponentManager::Gravity}));
    sPlayedCallbacks = 0;

    std::atomic<int32_t> running{kThreads};
    std::atomic<int32_t> playbacks{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int32_t i = 0; i < kCommands; ++i)
            {
                // Halfway, each recorder waits for a playback, so recording and playback always
                // overlap however the threads are scheduled.
                if (i == kCommands / 2)
                    while (playbacks.load() == 0)
                        std::this_thread::yield();
                const float speed = static_cast<float>(i);
                manager->mCommandBuffer.SetComponent(entities[t], ComponentManager::Speed, &speed);
                manager->mCommandBuffer.AddCallback(entities[t], &CountPlayed);
            }
            running.fetch_sub(1);
        });
    }
    do
    {
        manager->mCommandBuffer.Playback(*manager);
        playbacks.fetch_add(1);
    } while (running.load() > 0);
    for (std::thread& thread : threads)
        thread.join();
    manager->mCommandBuffer.Playback(*manager);

    EXPECT_GT(playbacks.load(), 0);
    EXPECT_EQ(sPlayedCallbacks.load(), kThreads * kCommands);
    // Each thread's commands played in the order it recorded them: its last value stays.
    for (const Entity e : entities)
        EXPECT_EQ(test::ValueOf<Speed>(*manager, e), static_cast<float>(kCommands - 1));
}

}  // namespace
}  // namespace vel
