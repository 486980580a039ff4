/*
 * Checks the tree that holds parsed config data as one block of memory: a 32-byte header and the
 * values first, the table of interned strings behind them. The tests build trees by hand and read
 * back both the results of the calls and the raw layout. A value is named by a location, its byte
 * offset times 8 plus a type in the low three bits, so locations stay valid when the block grows
 * and moves. For that reason the adding calls take the address of the tree pointer, and reads go
 * through it afresh.
 */
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/StringTable.h"

#include "Support/AssertRecorder.h"
#include "ThirdParty/TreeTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
using test::OwnedTree;

TEST(ConfigDataTest, NewTreeHasTheDocumentedLayout)
{
    OwnedTree owned;
    ConfigData* tree = owned.Get();
    ASSERT_NE(tree, nullptr);
    static_assert(sizeof(ConfigData) == 32);
    EXPECT_EQ(tree->block_bytes, 16384u);
    EXPECT_EQ(tree->value_area_bytes, 8192u);
    // A new tree has already used 32 bytes, its own header, so the first value lands at offset 32.
    EXPECT_EQ(tree->used_bytes, 32u);
    EXPECT_EQ(tree->root, 0);
    const StringTable* table = ConfigData::Strings(tree);
    EXPECT_EQ(reinterpret_cast<const char*>(table) - reinterpret_cast<const char*>(tree), 8192);
    EXPECT_EQ(table->slot_count, 817);
    EXPECT_EQ(table->short_slots, 1);
}

TEST(ConfigDataTest, AbsentAndOutOfRangeReadsAreEmpty)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    int32_t object = ConfigData::AddObject(tree, 2);
    int32_t array = ConfigData::AddArray(tree, 2);
    ASSERT_EQ(ConfigData::SetKey(tree, object, "present", ConfigData::Null()), ConfigData::kKeyAdded);

    // Null, false and true have no block of their own: locations 0, 1 and 2 are offset 0 with just
    // the type bits set.
    EXPECT_EQ(ConfigData::Type(*tree, 0), ConfigDataType::Null);
    EXPECT_EQ(ConfigData::Type(*tree, 1), ConfigDataType::False);
    EXPECT_EQ(ConfigData::Type(*tree, 2), ConfigDataType::True);
    EXPECT_EQ(ConfigData::ArrayItem(*tree, array, 0), 0);
    EXPECT_EQ(ConfigData::ObjectValue(*tree, object, 1), 0);
    EXPECT_EQ(ConfigData::ObjectKeyLoc(*tree, object, 1), 0);
    EXPECT_EQ(ConfigData::ObjectKey(*tree, object, 1), nullptr);
    EXPECT_EQ(ConfigData::ObjectLine(*tree, object, 1), 0);
    // A missing key and a key whose value is null read alike.
    EXPECT_EQ(ConfigData::ObjectLookup(*tree, object, "missing"), 0);
    EXPECT_EQ(ConfigData::ObjectLookup(*tree, object, "present"), 0);

    // A location of another type reads as empty instead of as a block.
    int32_t number = ConfigData::AddNumber(tree, 4.5);
    EXPECT_EQ(ConfigData::ObjectSize(*tree, number), 0);
    EXPECT_EQ(ConfigData::ArraySize(*tree, object), 0);
    EXPECT_EQ(ConfigData::ObjectLookup(*tree, array, "present"), 0);
    EXPECT_STREQ(ConfigData::ToString(*tree, number), "");
    EXPECT_EQ(ConfigData::ToNumber(*tree, object), 0.0);
    EXPECT_EQ(ConfigData::ToNumber(*tree, number), 4.5);
    // A failure code passed on as if it were a location reads as null, so a failed add does not
    // lead to a stray block.
    EXPECT_EQ(ConfigData::Type(*tree, ConfigData::kFailNoMemory), ConfigDataType::Null);

    // Each negative index trips the assertion once and still returns 0; the recorder starts here
    // so that it counts just these two reads.
    test::AssertRecorder recorder;
    EXPECT_EQ(ConfigData::ArrayItem(*tree, array, -1), 0);
    EXPECT_EQ(ConfigData::ObjectValue(*tree, object, -1), 0);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("i >= 0"));
}

TEST(ConfigDataTest, StringsAreInternedByText)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    // The empty text is the table's first entry: offset 0 times 8 plus the string type 4 gives 4,
    // and its terminator is the one byte in use, which puts the next text at offset 1.
    EXPECT_EQ(ConfigData::AddString(tree, ""), 4);
    EXPECT_EQ(ConfigData::Strings(*tree)->string_bytes, 1);

    int32_t first = ConfigData::AddString(tree, "Damage");
    int32_t used = ConfigData::Strings(*tree)->string_bytes;
    EXPECT_EQ(first, 1 * 8 + 4);
    EXPECT_EQ(ConfigData::AddString(tree, "Damage"), first);
    EXPECT_EQ(ConfigData::Strings(*tree)->string_bytes, used);

    int32_t object = ConfigData::AddObject(tree, 1);
    ConfigData::SetKey(tree, object, "", ConfigData::True());
    EXPECT_EQ(ConfigData::ObjectLookup(*tree, object, ""), ConfigData::True());
}

TEST(ConfigDataTest, GrowingTheValueAreaMovesTheStringTableIntact)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    int32_t name = ConfigData::AddString(tree, "Fireball");
    int32_t number = ConfigData::AddNumber(tree, -2.25);
    // 5000 four-byte items need 20000 bytes and a small block header, so the value area doubles
    // from 8192 past 16384 to 32768. The string table keeps its 8192 bytes but moves behind the
    // larger area.
    int32_t big = ConfigData::AddArray(tree, 5000);
    ASSERT_GT(big, 0);
    EXPECT_EQ((*tree)->value_area_bytes, 32768u);
    EXPECT_EQ((*tree)->block_bytes, 32768u + 8192u);
    EXPECT_STREQ(ConfigData::ToString(*tree, name), "Fireball");
    EXPECT_EQ(ConfigData::ToNumber(*tree, number), -2.25);
    EXPECT_EQ(ConfigData::AddString(tree, "Fireball"), name);
    EXPECT_EQ(ConfigData::ArraySize(*tree, big), 0);
}

TEST(ConfigDataTest, ReserveGrowsAheadInOneReallocation)
{
    int allocations = 0;
    OwnedTree owned(0, 0, &allocations);
    ConfigData** tree = owned.Address();
    int32_t name = ConfigData::AddString(tree, "Fireball");
    int32_t number = ConfigData::AddNumber(tree, -2.25);
    allocations = 0;
    ASSERT_TRUE(ConfigData::Reserve(tree, 20000, 30000));
    EXPECT_EQ(allocations, 1);
    // Doubled as building would: the value area until 20000 more bytes fit, the table until 30000.
    EXPECT_EQ((*tree)->value_area_bytes, 32768u);
    EXPECT_EQ((*tree)->block_bytes, 32768u + 32768u);
    EXPECT_EQ(ConfigData::Strings(*tree)->allocated_bytes, 32768);
    EXPECT_STREQ(ConfigData::ToString(*tree, name), "Fireball");
    EXPECT_EQ(ConfigData::AddString(tree, "Fireball"), name);
    EXPECT_EQ(ConfigData::ToNumber(*tree, number), -2.25);

    // The room is there: filling it takes no further allocation, nor does asking again.
    EXPECT_GT(ConfigData::AddArray(tree, 4900), 0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_GT(ConfigData::AddString(tree, ("text number " + std::to_string(i)).c_str()), 0);
    EXPECT_TRUE(ConfigData::Reserve(tree, 100, 100));
    EXPECT_EQ(allocations, 1);
    EXPECT_STREQ(ConfigData::ToString(*tree, name), "Fireball");
}

TEST(ConfigDataTest, ReserveThatCannotBeHadLeavesTheTree)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    int32_t name = ConfigData::AddString(tree, "Keep");
    // The first request leaves no room for the bytes already used, and the second is one byte
    // above the table's limit of 2^28. Both are refused by size, the third by the failing
    // allocator.
    EXPECT_FALSE(ConfigData::Reserve(tree, ConfigData::kMaxOffset, 0));
    EXPECT_FALSE(ConfigData::Reserve(tree, 0, (1u << 28) + 1));
    {
        test::AllocationFailure failure(0);
        EXPECT_FALSE(ConfigData::Reserve(tree, 100000, 0));
    }
    EXPECT_EQ((*tree)->block_bytes, 16384u);
    EXPECT_EQ((*tree)->value_area_bytes, 8192u);
    EXPECT_STREQ(ConfigData::ToString(*tree, name), "Keep");
}

TEST(ConfigDataTest, SetKeyReplacesInPlace)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    int32_t object = ConfigData::AddObject(tree, 2);
    int32_t a = ConfigData::AddString(tree, "a");
    int32_t b = ConfigData::AddString(tree, "b");
    EXPECT_EQ(ConfigData::SetKeyLoc(tree, object, a, ConfigData::True(), 7), ConfigData::kKeyAdded);
    EXPECT_EQ(ConfigData::SetKeyLoc(tree, object, b, ConfigData::True(), 8), ConfigData::kKeyAdded);
    // SetKey gives no line, so the replaced entry keeps the 7 of its first writing along with its
    // position.
    EXPECT_EQ(ConfigData::SetKey(tree, object, "a", ConfigData::False()), ConfigData::kKeyReplaced);
    EXPECT_EQ(ConfigData::ObjectSize(*tree, object), 2);
    EXPECT_STREQ(ConfigData::ObjectKey(*tree, object, 0), "a");
    EXPECT_EQ(ConfigData::ObjectValue(*tree, object, 0), ConfigData::False());
    EXPECT_EQ(ConfigData::ObjectLine(*tree, object, 0), 7);
}

TEST(ConfigDataTest, FullBlocksChainContinuationsOfTwiceTheirCapacity)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    int32_t array = ConfigData::AddArray(tree, 2);
    int32_t items[3] = {ConfigData::AddNumber(tree, 1), ConfigData::AddNumber(tree, 2), ConfigData::AddNumber(tree, 3)};
    for (int32_t item : items)
        EXPECT_EQ(ConfigData::Push(tree, array, item), 0);
    EXPECT_EQ(ConfigData::ArraySize(*tree, array), 3);
    EXPECT_EQ(ConfigData::ArrayItem(*tree, array, 2), items[2]);
    EXPECT_EQ(ConfigData::ArrayItem(*tree, array, 3), 0);
    // Shifting out the three type bits gives the block's byte offset. The block opens with its
    // capacity, its count and the location of its continuation: here 2, 2 and a block of capacity
    // 4 that holds the third item.
    const int32_t* block = reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(*tree) + (array >> 3));
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[1], 2);
    const int32_t* next = reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(*tree) + (block[2] >> 3));
    EXPECT_EQ(next[0], 4);
    EXPECT_EQ(next[1], 1);

    // An empty-capacity object still takes entries, in a continuation of capacity 4.
    int32_t object = ConfigData::AddObject(tree, 0);
    // The first four keys fill the continuation of capacity 4 and the fifth, v, needs another one,
    // so size, key and lookup must follow the whole chain.
    for (const char* key : {"x", "y", "z", "w", "v"})
        EXPECT_EQ(ConfigData::SetKey(tree, object, key, ConfigData::True()), ConfigData::kKeyAdded);
    EXPECT_EQ(ConfigData::ObjectSize(*tree, object), 5);
    EXPECT_STREQ(ConfigData::ObjectKey(*tree, object, 4), "v");
    EXPECT_EQ(ConfigData::ObjectLookup(*tree, object, "w"), ConfigData::True());
    EXPECT_EQ(ConfigData::SetKey(tree, object, "y", ConfigData::Null()), ConfigData::kKeyReplaced);
    EXPECT_EQ(ConfigData::ObjectSize(*tree, object), 5);
}

TEST(ConfigDataTest, ValuesBeyondTheAddressableRangeFailWithoutChangingTheTree)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    uint32_t used = (*tree)->used_bytes;
    // A location keeps its offset above three type bits in a positive int32_t, so offsets end
    // below 2^28. 2^26 items of 4 bytes reach that alone, and 2^25 entries of 12 bytes (key,
    // value, line) pass it.
    EXPECT_EQ(ConfigData::AddArray(tree, 1 << 26), ConfigData::kFailTooLarge);
    EXPECT_EQ(ConfigData::AddObject(tree, 1 << 25), ConfigData::kFailTooLarge);
    EXPECT_EQ((*tree)->used_bytes, used);
    EXPECT_EQ((*tree)->block_bytes, 16384u);

    // A string table that would have to pass 2^28 bytes refuses the text.
    OwnedTree small(0, 24);
    ConfigData* smallTree = small.Get();
    uint32_t blockBytes = smallTree->block_bytes;
    // The table's size is the block's size less the value area, so this makes it look 2^28 bytes
    // long without allocating them. The true size must be back before the tree is used or freed
    // again.
    smallTree->block_bytes = smallTree->value_area_bytes + (1u << 28);
    EXPECT_EQ(ConfigData::AddString(small.Address(), "x"), ConfigData::kFailTooLarge);
    smallTree->block_bytes = blockBytes;

    test::AssertRecorder recorder;
    EXPECT_EQ(ConfigData::AddArray(tree, -1), ConfigData::kFailTooLarge);
    EXPECT_TRUE(recorder.Saw("capacity >= 0"));
    EXPECT_EQ(ConfigData::Push(tree, ConfigData::AddNumber(tree, 1), 0), ConfigData::kFailWrongType);
}

TEST(ConfigDataTest, FailedAllocationsLeaveAUsableTree)
{
    OwnedTree owned;
    ConfigData** tree = owned.Address();
    int32_t name = ConfigData::AddString(tree, "Keep");
    {
        test::AllocationFailure failure(0);
        // Both adds outgrow their 8192-byte halves, the array with 16000 bytes of items and the
        // text with 9001, so each has to allocate and meets the failure.
        EXPECT_EQ(ConfigData::AddArray(tree, 4000), ConfigData::kFailNoMemory);
        std::string longText(9000, 'q');
        EXPECT_EQ(ConfigData::AddString(tree, longText.c_str()), ConfigData::kFailNoMemory);
        EXPECT_EQ(ConfigData::Create(test::TestRealloc, nullptr, 0, 0), nullptr);
    }
    EXPECT_STREQ(ConfigData::ToString(*tree, name), "Keep");
    EXPECT_GT(ConfigData::AddArray(tree, 4000), 0);
}

TEST(ConfigDataTest, CreateRoundsOddSizesUp)
{
    // The 10 bytes asked for cannot even hold the header, so the area becomes 32 and is full from
    // the start; the table's 30 are rounded up to 32. The first number and the 35-byte text
    // therefore each force a growth.
    OwnedTree owned(10, 30);
    ConfigData* tree = owned.Get();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->value_area_bytes, 32u);
    EXPECT_EQ(tree->block_bytes, 32u + 32u);
    ConfigData** address = owned.Address();
    int32_t number = ConfigData::AddNumber(address, 1.5);
    int32_t text = ConfigData::AddString(address, "a longer text than the table holds");
    EXPECT_EQ(ConfigData::ToNumber(*address, number), 1.5);
    EXPECT_STREQ(ConfigData::ToString(*address, text), "a longer text than the table holds");
}

}  // namespace
}  // namespace vel
