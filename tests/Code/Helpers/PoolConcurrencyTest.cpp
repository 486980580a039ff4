/*
 * Four threads take and return items of one shared pool to show that no item has two holders at a
 * time. Each worker marks an item with its own id on taking it and clears the mark before giving
 * it back, so a mark found on a new item counts as a collision. The counters are read after the
 * threads have been joined.
 */
#include "Code/Helpers/Pool.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
struct Slot
{
    // Zero means unheld, which is why the thread ids start at 1.
    std::atomic<int> mHolder{0};
    int mUses = 0;
};

TEST(PoolConcurrencyTest, ThreadsNeverShareAnItem)
{
    constexpr int kThreads = 4;
    constexpr int kHeld = 8;
    constexpr int kRounds = 2000;
    // 4 x 8 items stay below the warning threshold of 57, so no report fires.
    Pool<Slot, 64, 90> pool(true);
    std::atomic<int> collisions{0};

    auto worker = [&](int id) {
        std::vector<Slot*> held;
        for (int round = 0; round < kRounds; ++round)
        {
            for (int i = 0; i < kHeld; ++i)
            {
                Slot* slot = pool.Allocate();
                if (slot->mHolder.exchange(id) != 0)
                    ++collisions;
                // A plain int on purpose useful here: two holders at once would race on it, which
                // a thread sanitizer can report.
                ++slot->mUses;
                held.push_back(slot);
            }
            for (Slot* slot : held)
            {
                // The mark must go before Free. Afterwards another thread may already own the
                // slot, and the late store would wipe its mark or the old id would count as a
                // collision.
                slot->mHolder.store(0);
                pool.Free(slot);
            }
            held.clear();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= kThreads; ++t)
        threads.emplace_back(worker, t);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(collisions.load(), 0);
    EXPECT_EQ(pool.GetNumUsed(), 0u);
    // At most 4 x 8 = 32 items are out together, and at least 8, because each worker holds a full
    // batch before freeing.
    EXPECT_LE(pool.GetMaxUsed(), static_cast<uint32_t>(kThreads * kHeld));
    EXPECT_GE(pool.GetMaxUsed(), static_cast<uint32_t>(kHeld));
    pool.CleanUp();
}
}  // namespace
}  // namespace vel
