#include "Code/Helpers/BumpAllocator.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
TEST(BumpAllocatorConcurrencyTest, ThreadsTakeDisjointBlocksFromTheLockedAllocator)
{
    constexpr int kThreads = 4;
    constexpr int kBlocks = 200;
    constexpr uint32_t kSize = 24;
    BumpAllocator allocator(kThreads * kBlocks * (kSize + 8));
    std::vector<std::vector<uint8_t*>> blocks(kThreads);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i)
            {
                auto* block = static_cast<uint8_t*>(allocator.Alloc(kSize, 8));
                ASSERT_NE(block, nullptr);
                memset(block, t + 1, kSize);
                blocks[t].push_back(block);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
        for (uint8_t* block : blocks[t])
            for (uint32_t b = 0; b < kSize; ++b)
                ASSERT_EQ(block[b], t + 1);
    EXPECT_EQ(allocator.GetOffset(), uint64_t{kThreads} * kBlocks * (kSize + 8));
    EXPECT_EQ(allocator.GetHighWaterMark(), allocator.GetOffset());
}

TEST(BumpAllocatorConcurrencyTest, EachThreadHasItsOwnScratchAllocator)
{
    std::atomic<ThreadBumpAllocator*> seen[2] = {nullptr, nullptr};
    std::atomic<uint64_t> capacity[2] = {0, 0};
    auto probe = [&](int index) {
        ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
        allocator.Alloc(1000, 16);
        seen[index] = &allocator;
        capacity[index] = allocator.GetCapacity();
    };
    std::thread a(probe, 0);
    a.join();
    std::thread b(probe, 1);
    b.join();
    EXPECT_NE(seen[0].load(), &ThreadBumpAllocator::Current());
    EXPECT_EQ(capacity[0].load(), kThreadBumpAllocatorSize);
    EXPECT_EQ(capacity[1].load(), kThreadBumpAllocatorSize);
    EXPECT_EQ(ThreadBumpAllocator::Current().mOffset, 0u);
}
}  // namespace
}  // namespace vel
