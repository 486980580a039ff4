/*
 * Exercises two arrays that put off the work of making records until they are used. UntouchedArray
 * constructs records with their defaults and keeps one contiguous run of made records, while
 * PagedArray makes whole zero-filled pages and applies defaults only below a reset index. For
 * both, allocating again discards what was there. The record types have non-zero defaults, so a
 * constructed record can be told from zeroed memory.
 */
#include "Code/Rendering/RenderCommandStorage.h"

#include "Platform/Os/Memory.h"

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
    // Too long to be stored inside the string object, so the text also shows that the record's
    // heap storage survives later uses.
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
        // Using a second index makes the gap as well: after 8 then 3, records 4 to 7 hold their
        // defaults though nobody asked for them, and record 8 keeps its 100.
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
struct PlainRecord
{
    int mValue = 7;
    float mScale = 1.0f;
};

TEST(PagedArrayTest, PagesAreMadeOnFirstUseZeroFilledAndKept)
{
    PagedArray<PlainRecord, 4> records;
    // Ten records in pages of four give [0, 4), [4, 8) and a last page of two, which holds index
    // 9.
    ASSERT_TRUE(records.Allocate(10));
    EXPECT_EQ(records.GetPagesMade(), 0u);
    PlainRecord* last = records.Get(9);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mValue, 0);
    EXPECT_EQ(records.GetPagesMade(), 1u) << "the short last page alone";
    last->mValue = 5;
    EXPECT_EQ(records.Get(9), last);
    EXPECT_EQ(records.Get(8)->mValue, 0);
    EXPECT_EQ(records.Get(0)->mScale, 0.0f);
    EXPECT_EQ(records.GetPagesMade(), 2u);
    EXPECT_EQ(records.Get(9)->mValue, 5);
}

TEST(PagedArrayTest, RecordsOnceResetReadAsDefaultsWhetherOrNotTheirPageWasMade)
{
    // Page [0, 4) is made before the reset, [4, 8) after it; the reset reaches index 5.
    PagedArray<PlainRecord, 4> records;
    ASSERT_TRUE(records.Allocate(12));
    records.Get(1)->mValue = 3;
    records.ResetBelow(6);
    // Indices 4 to 7 share a page first made here, yet 4 and 5 read 7 and 6 and 7 read 0, so the
    // reset limit is remembered and applied per record when a page is made.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(records.Get(i)->mValue, i < 6 ? 7 : 0) << i;
    records.Get(9)->mValue = 4;
    records.ResetBelow(2);
    EXPECT_EQ(records.Get(9)->mValue, 4) << "past the reset";
    EXPECT_EQ(records.Get(10)->mValue, 0);
    // The page of index 11 already exists and its neighbour 10 just read 0, so this reset has to
    // rewrite records in place.
    records.ResetBelow(100);
    EXPECT_EQ(records.Get(11)->mValue, 7) << "a reset past the capacity covers all of it";

    ASSERT_TRUE(records.Allocate(12));
    EXPECT_EQ(records.GetPagesMade(), 0u);
    EXPECT_EQ(records.Get(1)->mValue, 0) << "allocating again starts over";
    ASSERT_TRUE(records.Allocate(0));
    EXPECT_EQ(records.Capacity(), 0u);
}
TEST(PagedArrayTest, APageThatCannotBeHadGivesNoRecordAndIsAskedForAgainLater)
{
    PagedArray<PlainRecord, 4> records;
    ASSERT_TRUE(records.Allocate(8));
    // While the hook returns true, allocations are refused. It is removed before the expectations,
    // so that it affects only the one Get.
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    PlainRecord* refused = records.Get(5);
    Memory::SetFailureHook(nullptr);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(records.GetPagesMade(), 0u);
    // The refusal leaves no mark on the page, so the same index succeeds once memory can be had.
    ASSERT_NE(records.Get(5), nullptr);
    EXPECT_EQ(records.GetPagesMade(), 1u);
}
}  // namespace
}  // namespace vel
