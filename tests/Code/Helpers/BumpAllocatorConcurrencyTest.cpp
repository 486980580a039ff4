#include "Code/Helpers/BumpAllocator.h"

#include "Platform/Os/ThreadFence.h"
#include "Support/WaitFor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
using test::WaitFor;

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

// A thread that requests alone earns the writer bias and takes its blocks with plain stores; the
// blocks are placed exactly where the shared way would put them.
TEST(BumpAllocatorConcurrencyTest, AThreadThatRequestsAloneTakesTheBiasAndPlacesBlocksAsBefore)
{
    if (!EnableAsymmetricThreadFences())
        GTEST_SKIP() << "the system has no process-wide fence";
    constexpr int kRequests = 3 * static_cast<int>(WriterBias::kStreak);
    BumpAllocator shared(1 << 20);
    ThreadBumpAllocator single(1 << 20);
    bool biased = false;
    for (int i = 0; i < kRequests; ++i)
    {
        const uint64_t size = static_cast<uint64_t>(i % 37);
        const uint32_t alignment = 4u << (i % 4);
        const auto* block = static_cast<const uint8_t*>(shared.Alloc(size, alignment));
        const auto* expected = static_cast<const uint8_t*>(single.Alloc(size, alignment));
        ASSERT_EQ(block - shared.GetBuffer(), expected - single.GetBuffer()) << "request " << i;
        biased = biased || shared.HoldsWriterBias();
    }
    EXPECT_TRUE(biased);
    EXPECT_EQ(shared.GetOffset(), single.mOffset);
    EXPECT_EQ(shared.GetHighWaterMark(), single.GetHighWaterMark());
    shared.Rewind(100);
    EXPECT_EQ(shared.GetOffset(), 100u);
    shared.Reset();
    EXPECT_EQ(shared.GetOffset(), 0u);
}

// One thread requests much and earns the bias again and again; each time it has taken a block by
// the bias, another thread requests one and so takes the bias away, while the first goes on
// requesting for a while beside it. The rounds are handed over explicitly, so every run revokes
// the bias exactly kRevocations times whatever the scheduler does. Every block is its requester's
// alone.
TEST(BumpAllocatorConcurrencyTest, ABiasTakenAndGivenBackNeverHandsOutABlockTwice)
{
    if (!EnableAsymmetricThreadFences())
        GTEST_SKIP() << "the system has no process-wide fence";
    constexpr int kRevocations = 24;
    // Requests a round may take to earn the bias (it is given after a few hundred in a row), and
    // requests made beside the revoker before the requester waits for it.
    constexpr int kMaxEarningRequests = 4096;
    constexpr int kOverlapRequests = 512;
    constexpr uint32_t kSize = 12;
    constexpr uint64_t kReserved = kSize + 4;
    BumpAllocator allocator(kRevocations * (kMaxEarningRequests + kOverlapRequests + 1) * kReserved);
    std::vector<uint8_t*> mainBlocks;
    std::vector<uint8_t*> otherBlocks;
    // The round whose revocation may start, and the number of revocations done.
    std::atomic<int> revokeRound{0};
    std::atomic<int> revocations{0};
    std::atomic<bool> failed{false};
    int biasedRequests = 0;

    const auto request = [&](std::vector<uint8_t*>& blocks, uint8_t fill) {
        auto* block = static_cast<uint8_t*>(allocator.Alloc(kSize, 4));
        if (block == nullptr)
        {
            failed = true;
            return;
        }
        std::memset(block, fill, kSize);
        blocks.push_back(block);
    };
    std::thread main([&] {
        for (int round = 0; round < kRevocations && !failed; ++round)
        {
            bool tookBiased = false;
            for (int i = 0; i < kMaxEarningRequests && !tookBiased && !failed; ++i)
            {
                tookBiased = allocator.HoldsWriterBias();
                request(mainBlocks, 1);
            }
            if (!tookBiased)
            {
                failed = true;
                break;
            }
            ++biasedRequests;
            revokeRound = round + 1;
            for (int i = 0; i < kOverlapRequests && revocations.load() <= round && !failed; ++i)
            {
                if (allocator.HoldsWriterBias())
                    ++biasedRequests;
                request(mainBlocks, 1);
            }
            if (!WaitFor([&] { return revocations.load() > round || failed.load(); }))
                failed = true;
        }
        revokeRound = kRevocations + 1;
    });
    std::thread other([&] {
        for (int round = 0; round < kRevocations && !failed; ++round)
        {
            if (!WaitFor([&] { return revokeRound.load() > round || failed.load(); }) || failed ||
                revokeRound.load() > kRevocations)
                return;
            request(otherBlocks, 2);
            ++revocations;
        }
    });
    main.join();
    other.join();

    ASSERT_FALSE(failed.load()) << "a round ran out of space, never earned the bias or was never revoked";
    for (uint8_t* block : mainBlocks)
        ASSERT_TRUE(std::all_of(block, block + kSize, [](uint8_t b) { return b == 1; }));
    for (uint8_t* block : otherBlocks)
        ASSERT_TRUE(std::all_of(block, block + kSize, [](uint8_t b) { return b == 2; }));
    EXPECT_EQ(revocations.load(), kRevocations);
    EXPECT_GE(biasedRequests, kRevocations);
    EXPECT_EQ(allocator.GetOffset(), (mainBlocks.size() + otherBlocks.size()) * kReserved);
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
