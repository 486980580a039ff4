/*
 * Runs several threads that insert into the same draw lists at once and checks that no entry is
 * lost.
 */
#include "Code/World/World.h"

#include "Code/Things/Thing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vel
{
namespace
{

TEST(WorldConcurrencyTest, DrawListInsertsFromManyThreadsAllLand)
{
    constexpr int kThreads = 4;
    constexpr int kInserts = 500;
    World world;
    Thing thing;
    const HashGuid groups[] = {HashGuid("Default"), HashGuid("Overlay")};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // Neighbouring threads start on different groups and then alternate, so both lists, and
        // the creation of their map entries, are contended from the start.
        threads.emplace_back([&world, &thing, &groups, t] {
            for (int i = 0; i < kInserts; ++i)
                world.InsertIntoDrawList(groups[(t + i) % 2], &thing, &world.mGroupDrawLists);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Checked before the lookups below, since operator[] would add a missing group.
    ASSERT_EQ(world.mGroupDrawLists.size(), 2u);
    EXPECT_EQ(world.mGroupDrawLists[groups[0]].size() + world.mGroupDrawLists[groups[1]].size(),
              static_cast<size_t>(kThreads * kInserts));
}

}  // namespace
}  // namespace vel
