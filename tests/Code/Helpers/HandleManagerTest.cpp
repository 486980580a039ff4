/*
 * Pins down the handles that HandleManager gives out: the index sits in the low 24 bits and a
 * generation in the top 8. Removing an item makes its handle stale, and the next use of that index
 * carries a higher generation, so old handles are recognised until the generation wraps.
 */
#include "Code/Helpers/HandleManager.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
// Builds the expected value by hand: Handle(1, 2) is 0x01000002.
constexpr uint32_t Handle(uint32_t generation, uint32_t index)
{
    return (generation << 24) | index;
}

TEST(HandleManagerTest, HandlesCarryIndexAndGenerationAndFreedIndicesAreReusedLastFirst)
{
    HandleManager<std::string> table;
    EXPECT_EQ(table.GetCount(), 1u);  // the reserved item 0
    EXPECT_FALSE(table.IsValid(0));

    const uint32_t first = table.Add();
    const uint32_t second = table.Add();
    EXPECT_EQ(first, Handle(0, 1));
    EXPECT_EQ(second, Handle(0, 2));
    *table.Get(first) = "one";
    EXPECT_EQ(*table.Get(first), "one");
    EXPECT_EQ(table.GetCount(), 3u);

    table.Remove(first);
    EXPECT_FALSE(table.IsValid(first));
    EXPECT_EQ(table.Get(first), nullptr);
    table.Remove(second);
    table.Remove(second);  // a stale handle changes nothing
    // Back to the reserved item alone. If the second Remove had counted, index 2 would be free
    // twice and handed to two owners.
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_EQ(table.Add(), Handle(1, 2));
    EXPECT_EQ(table.Add(), Handle(1, 1));
    EXPECT_EQ(table.Add(), Handle(0, 3));
}

TEST(HandleManagerTest, RemovingDestroysTheValue)
{
    HandleManager<std::string> table;
    // At 100 characters the string needs its own heap memory, so the value has something to
    // destroy.
    const uint32_t handle = table.Add();
    *table.Get(handle) = std::string(100, 'x');
    table.Remove(handle);
    const uint32_t again = table.Add();
    EXPECT_EQ(again & HandleManager<std::string>::kIndexMask, handle & HandleManager<std::string>::kIndexMask);
    EXPECT_TRUE(table.Get(again)->empty());
}

TEST(HandleManagerTest, AnOldHandleReadsAsValidAgainAfter256Reuses)
{
    HandleManager<int> table;
    const uint32_t old = table.Add();
    table.Remove(old);
    uint32_t current = 0;
    // These rounds use generations 1 to 255. The next Add needs 256, which in 8 bits is 0 again.
    for (int i = 0; i < 255; ++i)
    {
        current = table.Add();
        EXPECT_FALSE(table.IsValid(old));
        table.Remove(current);
    }
    current = table.Add();
    EXPECT_EQ(current, old);  // the 8-bit generation wrapped: callers must have dropped `old`
    EXPECT_TRUE(table.IsValid(old));
}

TEST(HandleManagerTest, DestroyInvalidatesEverythingUntilReset)
{
    HandleManager<int> table;
    const uint32_t handle = table.Add();
    table.Destroy();
    table.Destroy();
    EXPECT_FALSE(table.IsValid(handle));
    EXPECT_EQ(table.GetItemCount(), 0u);
    table.Reset();
    // Reset starts over at generation 0, so this equals the handle from before Destroy.
    EXPECT_EQ(table.Add(), Handle(0, 1));
}
}  // namespace
}  // namespace vel
