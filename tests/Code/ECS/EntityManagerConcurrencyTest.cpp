/*
 * Lets four threads query one entity manager at the same time and compares what they get with a
 * query made before they start. The entities are all created first, so the threads read a fixed
 * set of chunks and contend just for the query buffer and the query records. The totals taken
 * after the join show that no range or record was shared or lost.
 */
#include "Code/ECS/EntityManager.h"

#include "Code/ECS/Chunk.h"
#include "Code/ECS/EntityTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

TEST(EntityManagerConcurrencyTest, QueriesRunOnManyThreadsAtOnce)
{
    test::TestEntityManager manager;
    const ComponentType pair[] = {ComponentManager::AnimHandle, ComponentManager::ZLocation};
    // Three templates holding both types (two chunks in the first), one holding only one.
    for (int32_t i = 0; i < 400; ++i)
        manager.Create({ComponentManager::AnimHandle, ComponentManager::ZLocation});
    // The 400 entities fill one chunk of 337 rows and part of a second; with this template and the
    // next that makes the four chunks expected.
    manager.Create({ComponentManager::AnimHandle, ComponentManager::ZLocation, ComponentManager::Speed});
    manager.Create({ComponentManager::AnimHandle, ComponentManager::ZLocation, ComponentManager::Gravity});
    manager.Create({ComponentManager::AnimHandle});
    // Unnamed, so it takes buffer space but no record, hence the + 1 in the byte count below.
    const ChunkList expected = manager->Query(nullptr, pair, 2);
    const std::vector<Chunk*> expectedChunks(expected.mChunks, expected.mChunks + expected.mCount);
    ASSERT_EQ(expectedChunks.size(), 4u);

    constexpr int32_t kThreads = 4;
    constexpr int32_t kQueries = 30;  // 120 named queries: every one gets a record
    std::atomic<int32_t> mismatches{0};
    std::vector<std::vector<Chunk**>> starts(kThreads);
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int32_t q = 0; q < kQueries; ++q)
            {
                const ChunkList list = manager->Query("Pair", pair, 2);
                if (std::vector<Chunk*>(list.mChunks, list.mChunks + list.mCount) != expectedChunks)
                    ++mismatches;
                // Each thread appends to its own vector, and the outer one is sized beforehand, so
                // this needs no lock.
                starts[t].push_back(list.mChunks);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(mismatches.load(), 0);
    // Every query had a range of its own.
    std::set<Chunk**> distinct;
    for (const std::vector<Chunk**>& own : starts)
        distinct.insert(own.begin(), own.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kQueries));
    EXPECT_EQ(manager->GetQueryBufferUsed(),
              static_cast<int32_t>(sizeof(Chunk*)) * 4 * (kThreads * kQueries + 1));
    ASSERT_EQ(manager->mQueryRecordCount.load(), kThreads * kQueries);
    for (int32_t r = 0; r < kThreads * kQueries; ++r)
        EXPECT_EQ(manager->mQueryRecords[r].mChunkCount, 4);
}

}  // namespace
}  // namespace vel
