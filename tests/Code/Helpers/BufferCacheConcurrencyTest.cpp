/*
 * Four threads acquire, fill, recheck and release buffers of one shared cache; a buffer given to
 * two threads at once would show the other thread's fill value.
 */
#include "Code/Helpers/BufferCache.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
TEST(BufferCacheConcurrencyTest, ThreadsNeverHoldTheSameBuffer)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    BufferCache cache;
    std::atomic<int> corrupted{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
            {
                // Cycles through 1000, 2024 and 3048 bytes, which round up to buffers of 1024,
                // 2048 and 3072.
                int32_t size = 1000 + (round % 3) * 1024;
                auto* buffer = static_cast<uint8_t*>(cache.Acquire(size));
                memset(buffer, t + 1, static_cast<size_t>(size));
                // Gives other threads a chance to write between the fill and the check.
                std::this_thread::yield();
                for (int32_t i = 0; i < size; i += 97)
                    if (buffer[i] != t + 1)
                        ++corrupted;
                cache.Release(buffer);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(cache.GetInUseCount(), 0);
    // Each thread holds one buffer at a time, in one of three sizes.
    EXPECT_LE(cache.GetEntryCount(), kThreads * 3);
    cache.Clear();
    EXPECT_EQ(cache.GetEntryCount(), 0);
}
}  // namespace
}  // namespace vel
