/*
 * Checks a string table that lives inside one raw block: the slots, the texts and the offsets that
 * name them. TableBuffer owns the block and stands in for the table's caller: when ToSymbol
 * refuses a text, it enlarges the storage, then tells the table through Grow and tries again.
 * Offsets stay valid through growing and packing, while a StringTable pointer lasts only until the
 * buffer is resized.
 */
#include "ThirdParty/StringTable.h"

#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// A table in a buffer that a test can grow, as the tree grows its block.
class TableBuffer
{
public:
    // The table is told of `bytes` only; the 64 bytes behind it are not part of its size.
    explicit TableBuffer(int32_t bytes) : mBytes(size_t(bytes) + 64) { StringTable::Init(Table(), bytes, 15); }

    StringTable* Table() { return reinterpret_cast<StringTable*>(mBytes.data()); }

    // Interns, doubling the table while it refuses.
    int32_t Intern(const std::string& text)
    {
        for (;;)
        {
            int32_t offset = StringTable::ToSymbol(Table(), text.c_str());
            if (offset >= 0)
                return offset;
            int32_t bytes = Table()->allocated_bytes * 2;
            // The storage must grow before Grow is told the new size. The resize may move the
            // block, so Table() is asked again rather than kept in a variable.
            mBytes.resize(size_t(bytes) + 64);
            EXPECT_TRUE(StringTable::Grow(Table(), bytes));
        }
    }

private:
    std::vector<char> mBytes;
};

TEST(StringTableTest, HashAndHomeSlotsOfKnownTexts)
{
    struct Case
    {
        const char* text;
        uint32_t hash;
        uint32_t homeSlot;
    };
    const Case cases[] = {{"a", 97, 97}, {"ab", 3323, 55}, {"Name", 2753696, 406}, {"InheritFrom", 1274284572, 685}};
    for (const Case& c : cases)
    {
        uint32_t length = 0;
        EXPECT_EQ(StringTable::Hash(c.text, &length), c.hash) << c.text;
        EXPECT_EQ(length, strlen(c.text));
        // Both overloads must agree: one measures the text, the other is given its length.
        EXPECT_EQ(StringTable::Hash(c.text, length), c.hash);
        EXPECT_EQ(c.hash % 817, c.homeSlot) << c.text;
    }
}

TEST(StringTableTest, DefaultTableHas817ShortSlotsAndHolds408Texts)
{
    TableBuffer buffer(8192);
    StringTable* table = buffer.Table();
    EXPECT_EQ(table->allocated_bytes, 8192);
    EXPECT_EQ(table->slot_count, 817);
    EXPECT_EQ(table->short_slots, 1);
    EXPECT_EQ(table->string_bytes, 1);
    // 8192 - 20 - 1634 = 6538 bytes for texts. The byte already in string_bytes is not taken off.
    EXPECT_EQ(StringTable::FreeBytes(table), 8192 - 20 - 817 * 2);

    int stored = 0;
    while (StringTable::ToSymbol(table, ("t" + std::to_string(stored)).c_str()) >= 0)
        ++stored;
    // The slots set this limit, not the room: half of 817 is 408, while t0 to t407 with their
    // terminators take only 1930 of the 6538 bytes.
    EXPECT_EQ(stored, 408);
    // Texts already present are found even when the table is full.
    EXPECT_EQ(StringTable::ToSymbol(table, "t0"), 1);
    EXPECT_EQ(StringTable::Find(table, "t407"), StringTable::ToSymbol(table, "t407"));
    EXPECT_EQ(StringTable::Find(table, "t408"), -1);
}

TEST(StringTableTest, InterningIsByTextAndTheEmptyTextIsOffsetZero)
{
    TableBuffer buffer(8192);
    StringTable* table = buffer.Table();
    EXPECT_EQ(StringTable::ToSymbol(table, ""), 0);
    EXPECT_EQ(StringTable::Find(table, ""), 0);
    int32_t a = StringTable::ToSymbol(table, "Speed");
    int32_t used = table->string_bytes;
    EXPECT_EQ(StringTable::ToSymbol(table, "Speed"), a);
    EXPECT_EQ(table->string_bytes, used);
    // The empty text is not counted.
    EXPECT_EQ(table->string_count, 1);
    // A prefix or extension of a stored text is a different text.
    EXPECT_EQ(StringTable::Find(table, "Spee"), -1);
    EXPECT_EQ(StringTable::Find(table, "Speeds"), -1);
    EXPECT_STREQ(StringTable::ToString(table, a), "Speed");
}

TEST(StringTableTest, GrowingPastSixteenBitOffsetsSwitchesToWideSlots)
{
    TableBuffer buffer(8192);
    std::vector<int32_t> offsets;
    std::string filler(40, 'x');
    // Each text takes 41 bytes and its digits, 133890 in all, which is well past 65535. The
    // offsets are collected while the table still grows and must hold afterwards.
    for (int i = 0; i < 3000; ++i)
        offsets.push_back(buffer.Intern(filler + std::to_string(i)));
    StringTable* table = buffer.Table();
    EXPECT_GT(table->string_bytes, 0xFFFF);
    EXPECT_EQ(table->short_slots, 0);
    for (int i = 0; i < 3000; ++i)
    {
        ASSERT_EQ(StringTable::Find(table, (filler + std::to_string(i)).c_str()), offsets[size_t(i)]);
        ASSERT_EQ(StringTable::ToString(table, offsets[size_t(i)]), filler + std::to_string(i));
    }
}

// Two-byte texts keep the rule on 16-bit slots at every size, and 32-bit slots computed for such
// short texts would leave no room for them: growth must still end with every text stored.
TEST(StringTableTest, ManyTinyTextsBeyondSixteenBitOffsetsStayInterned)
{
    TableBuffer buffer(8192);
    std::vector<std::string> texts;
    // Neither byte may be 0, which would end the text early. 255 * 86 = 21930 texts of 3 bytes
    // give 65790, just over the 16-bit range.
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 87; ++b)
            texts.push_back(std::string{char(a), char(b)});
    std::vector<int32_t> offsets;
    for (const std::string& text : texts)
        offsets.push_back(buffer.Intern(text));
    StringTable* table = buffer.Table();
    EXPECT_GT(table->string_bytes, 0xFFFF);
    EXPECT_EQ(table->short_slots, 0);
    // At most eight doublings of 8192, so growth that runs away fails here.
    EXPECT_LE(table->allocated_bytes, 1 << 21);
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(StringTable::Find(table, texts[i].c_str()), offsets[i]);
}

TEST(StringTableTest, PackShrinksToItsTextsAndKeepsThem)
{
    TableBuffer buffer(8192);
    for (const char* text : {"Alpha", "Beta", "Gamma"})
        buffer.Intern(text);
    StringTable* table = buffer.Table();
    int32_t stringBytes = table->string_bytes;
    // The texts take 1 + 6 + 5 + 6 = 18 bytes and the slots are cut to two per text, so the packed
    // size is 20 + 12 + 18 = 50. Beta stays at 1 + 6 = 7 and Gamma at 7 + 5 = 12.
    int32_t packed = StringTable::Pack(table);
    EXPECT_EQ(table->slot_count, 6);
    EXPECT_EQ(table->short_slots, 1);
    EXPECT_EQ(packed, 20 + 6 * 2 + stringBytes);
    EXPECT_EQ(table->allocated_bytes, packed);
    EXPECT_EQ(StringTable::Find(table, "Beta"), 7);
    EXPECT_EQ(StringTable::Find(table, "Gamma"), 12);
    EXPECT_EQ(StringTable::Find(table, "Delta"), -1);
}

TEST(StringTableTest, MisuseIsReportedAndLeavesTheTableAlone)
{
    test::AssertRecorder recorder;
    TableBuffer buffer(8192);
    StringTable* table = buffer.Table();
    EXPECT_FALSE(StringTable::Grow(table, 4096));
    EXPECT_TRUE(recorder.Saw("bytes >= st->allocated_bytes"));
    EXPECT_EQ(table->allocated_bytes, 8192);

    StringTable small{};
    // 16 bytes are fewer than the 20 before the slots, so Init must leave the zeroed table as it
    // is.
    StringTable::Init(&small, 16, 15);
    EXPECT_TRUE(recorder.Saw("bytes >= MIN_SIZE"));
    EXPECT_EQ(small.allocated_bytes, 0);
}

}  // namespace
}  // namespace vel
