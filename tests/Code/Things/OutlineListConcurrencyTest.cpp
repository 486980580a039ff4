#include "Code/Things/OutlineList.h"

#include "Code/Things/Thing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

// Requests from another thread race the main thread's commits and ageing; every request is either
// refused or filed, and the overlay list never passes its limit.
TEST(OutlineListConcurrencyTest, AddsFromAnotherThreadDuringCommits)
{
    OutlineList list;
    std::vector<Thing> things(64);
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int round = 0; round < 200; ++round)
        {
            for (size_t i = 0; i < things.size(); ++i)
            {
                list.Add(&things[i], Color(0xFFFFFFFFu), 1.0f, 1.0f, 0.5f, 0.05f, -1.0f, i % 2 == 0, false);
            }
        }
        done.store(true);
    });
    while (!done.load())
    {
        list.Commit();
        list.Advance(0.01f);
        EXPECT_LE(list.GetOverlayCount(), OutlineList::kMaxOutlines);
    }
    producer.join();
    list.Commit();
    EXPECT_LE(list.GetOverlayCount(), OutlineList::kMaxOutlines);
}

}  // namespace
}  // namespace vel
