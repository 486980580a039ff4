#include "Code/Rendering/RenderCommandStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vel
{
namespace
{
struct StorageRecord
{
    int mValue = 7;
    std::string mName = "default";
};

TEST(UntouchedArrayTest, EachRecordIsMadeOnItsFirstUseAndKeptAfterwards)
{
    UntouchedArray<StorageRecord> records;
    ASSERT_TRUE(records.Allocate(16));
    EXPECT_EQ(records.Capacity(), 16u);
    StorageRecord& first = records.Use(15);
    EXPECT_EQ(first.mValue, 7);
    EXPECT_EQ(first.mName, "default");
    first.mValue = 1;
    first.mName = "a name longer than any small-string buffer holds";
    EXPECT_EQ(records.Use(15).mValue, 1) << "a record handed out before is not made again";
    EXPECT_EQ(records[15].mName, "a name longer than any small-string buffer holds");
}

TEST(UntouchedArrayTest, TheMadeRunGrowsDownwardsAndUpwardsOverGaps)
{
    struct Case
    {
        uint32_t mFirst;
        uint32_t mSecond;
    };
    for (const Case& entry : {Case{8, 3}, Case{3, 8}, Case{0, 15}, Case{15, 0}})
    {
        UntouchedArray<StorageRecord> records;
        ASSERT_TRUE(records.Allocate(16));
        records.Use(entry.mFirst).mValue = 100;
        records.Use(entry.mSecond);
        const uint32_t low = std::min(entry.mFirst, entry.mSecond);
        const uint32_t high = std::max(entry.mFirst, entry.mSecond);
        for (uint32_t i = low; i <= high; ++i)
        {
            EXPECT_EQ(records[i].mValue, i == entry.mFirst ? 100 : 7) << entry.mFirst << " then " << entry.mSecond;
            EXPECT_EQ(records[i].mName, "default");
        }
    }
}

TEST(UntouchedArrayTest, AllocatingAgainStartsOverAndZeroCapacityHoldsNothing)
{
    UntouchedArray<StorageRecord> records;
    ASSERT_TRUE(records.Allocate(4));
    records.Use(2).mValue = 3;
    ASSERT_TRUE(records.Allocate(4));
    EXPECT_EQ(records.Use(2).mValue, 7);
    ASSERT_TRUE(records.Allocate(0));
    EXPECT_EQ(records.Capacity(), 0u);
    EXPECT_EQ(records.Data(), nullptr);
}
}  // namespace
}  // namespace vel
