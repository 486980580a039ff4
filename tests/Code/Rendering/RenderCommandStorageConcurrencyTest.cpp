// Threads that reach a record of a page not made yet at once all get the same record.
#include "Code/Rendering/RenderCommandStorage.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
TEST(PagedArrayConcurrencyTest, ThreadsMakingOnePageAtOnceShareIt)
{
    constexpr uint32_t kThreads = 4;
    constexpr uint32_t kPages = 64;
    PagedArray<uint32_t, 16> records;
    ASSERT_TRUE(records.Allocate(kPages * 16));
    std::vector<std::vector<uint32_t*>> seen(kThreads, std::vector<uint32_t*>(kPages));
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&records, &seen, t] {
            // Each thread writes its own record of every page.
            for (uint32_t page = 0; page < kPages; ++page)
            {
                seen[t][page] = records.Get(page * 16);
                *records.Get(page * 16 + 1 + t) = t + 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(records.GetPagesMade(), kPages);
    for (uint32_t page = 0; page < kPages; ++page)
    {
        for (uint32_t t = 0; t < kThreads; ++t)
        {
            EXPECT_EQ(seen[t][page], seen[0][page]);
            EXPECT_EQ(*records.Get(page * 16 + 1 + t), t + 1) << "page " << page;
        }
    }
}
}  // namespace
}  // namespace vel
