#include "Code/Helpers/StringInternTable.h"

#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vel
{
namespace
{
constexpr uint32_t kSlotCount = StringInternTable::kSlotCount;

// A hash that steers texts into chosen slots: the value of the text's leading decimal digits, so
// "262143" and "524287" share home slot 262,143 with different hashes, and "77a" and "77b" have
// the same 64-bit hash.
uint64_t LeadingNumberHash(const void* data, size_t length)
{
    const char* text = static_cast<const char*>(data);
    uint64_t value = 0;
    for (size_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    return value;
}

// A table of its own, with a zero-filled buffer like the process's.
class StringInternTableTest : public testing::Test
{
protected:
    explicit StringInternTableTest(StringInternTable::HashFunction hash = StringInternTable::DefaultHash)
        : mBuffer(new char[kInternBufferSize]()), mTable(mBuffer.get(), hash)
    {
    }

    std::unique_ptr<char[]> mBuffer;
    StringInternTable mTable;
};

class SteeredHashTest : public StringInternTableTest
{
protected:
    SteeredHashTest() : StringInternTableTest(LeadingNumberHash) {}
};

TEST_F(StringInternTableTest, FindBeforeTheFirstInternOpensNothing)
{
    EXPECT_EQ(mTable.Find("abc", 0), 0u);
    EXPECT_FALSE(mTable.IsOpen());
    EXPECT_EQ(mTable.GetTextCount(), 0u);
}

TEST_F(StringInternTableTest, IdsAreByteOffsetsInInterningOrder)
{
    EXPECT_EQ(mTable.Intern("", 0), 0u);
    EXPECT_TRUE(mTable.IsOpen());
    EXPECT_EQ(mTable.GetTextCount(), 1u);
    EXPECT_EQ(mTable.GetBytesUsed(), 1u);

    EXPECT_EQ(mTable.Intern("abc", 0), 1u);
    EXPECT_EQ(mTable.Intern("de", 0), 5u);
    EXPECT_EQ(mTable.Intern("abc", 0), 1u);
    EXPECT_EQ(mTable.Intern("abcdef", 3), 1u);
    EXPECT_EQ(mTable.Find("de", 0), 5u);
    EXPECT_EQ(mTable.Find("d", 0), 0u);
    EXPECT_STREQ(mTable.GetText(1), "abc");
    EXPECT_STREQ(mTable.GetText(5), "de");
    EXPECT_EQ(mTable.GetTextCount(), 3u);
    EXPECT_EQ(mTable.GetBytesUsed(), 8u);
}

TEST_F(StringInternTableTest, ATextEndsAtItsFirstNul)
{
    EXPECT_EQ(mTable.Intern("ab\0cd", 5), 1u);
    EXPECT_EQ(mTable.Intern("ab", 0), 1u);
    EXPECT_EQ(mTable.Find("ab\0xy", 5), 1u);
    EXPECT_EQ(mTable.GetBytesUsed(), 4u);
}

TEST_F(StringInternTableTest, ATextEndingAtTheLastByteFitsAndOneByteMoreIsRefused)
{
    // The empty text holds byte 0: a text of kInternBufferSize - 2 bytes plus its NUL fills the rest.
    std::string exact(kInternBufferSize - 2, 'x');
    EXPECT_EQ(mTable.Intern(exact.c_str(), static_cast<uint32_t>(exact.size())), 1u);
    EXPECT_EQ(mTable.GetBytesUsed(), kInternBufferSize);
    EXPECT_EQ(mTable.Find(exact.c_str(), 0), 1u);

    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(mTable.Intern("y", 0), 0u);
    EXPECT_TRUE(capture.Contains(" ERR| Out of space. Increase string intern table size."));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Out of space. Increase string intern table size.");
    EXPECT_TRUE(recorder.Records()[0].mHadOwner);
    EXPECT_EQ(mTable.GetTextCount(), 2u);
    EXPECT_EQ(mTable.Find("y", 0), 0u);
}

TEST_F(StringInternTableTest, ATextOneBytePastTheEndIsRefusedAndChangesNothing)
{
    std::string tooLong(kInternBufferSize - 1, 'x');
    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(mTable.Intern(tooLong.c_str(), 0), 0u);
    EXPECT_TRUE(capture.Contains("Out of space. Increase string intern table size."));
    EXPECT_TRUE(recorder.Saw("Out of space. Increase string intern table size."));
    EXPECT_EQ(mTable.GetTextCount(), 1u);
    EXPECT_EQ(mTable.GetBytesUsed(), 1u);
    EXPECT_EQ(mTable.Find(tooLong.c_str(), 0), 0u);
    EXPECT_EQ(mTable.Intern("abc", 0), 1u);
}

TEST_F(SteeredHashTest, ProbesWrapFromTheLastSlotToTheFirst)
{
    // "" (hash 0) holds slot 0; these three all start at slot 262,143 with different hashes.
    uint32_t last = mTable.Intern("262143", 0);
    uint32_t wrapped = mTable.Intern("524287", 0);
    uint32_t wrappedTwice = mTable.Intern("786431", 0);
    uint32_t homeOne = mTable.Intern("1", 0);  // its home slot 1 was taken by the wrap
    uint32_t ids[] = {last, wrapped, wrappedTwice, homeOne};
    const char* texts[] = {"262143", "524287", "786431", "1"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(texts[i]);
        EXPECT_NE(ids[i], 0u);
        EXPECT_EQ(mTable.Find(texts[i], 0), ids[i]);
        EXPECT_EQ(mTable.Intern(texts[i], 0), ids[i]);
        EXPECT_STREQ(mTable.GetText(ids[i]), texts[i]);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_EQ(mTable.GetTextCount(), 5u);
    EXPECT_EQ(mTable.Find("1048575", 0), 0u);  // same home slot, never interned
}

TEST_F(SteeredHashTest, TextsWithTheSameHashKeepTheirOwnIds)
{
    LogCapture capture;
    uint32_t first = mTable.Intern("77a", 0);
    uint32_t second = mTable.Intern("77b", 0);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_STREQ(mTable.GetText(second), "77b");
    EXPECT_EQ(capture.Count("String id hash collision: '77a' and '77b'"), 1u);

    EXPECT_EQ(mTable.Intern("77b", 0), second);
    EXPECT_EQ(mTable.Find("77a", 0), first);
    EXPECT_EQ(mTable.Find("77b", 0), second);
    EXPECT_EQ(mTable.Find("77c", 0), 0u);
    // The longer text's hash hits a shorter stored text: compared, not taken.
    EXPECT_EQ(mTable.Find("77abc", 0), 0u);
    EXPECT_EQ(mTable.GetTextCount(), 3u);
    EXPECT_EQ(capture.Count("collision"), 1u);
}

TEST_F(SteeredHashTest, ExactCallsAnswerAsInternAndFindDo)
{
    // "5abc" and "5abd" share a hash and a length, so "5abd" is found past a text of its length;
    // the long texts keep their length in the slot.
    const std::string longText = "9" + std::string(600, 'x');
    const std::string longOther = "9" + std::string(599, 'x') + "y";
    mTable.Intern("5abc", 0);
    mTable.Intern("5abd", 0);
    mTable.Intern(longText.c_str(), 0);
    struct Case
    {
        const char* mName;
        std::string mText;
    };
    const Case cases[] = {
        {"known", "5abc"},
        {"known past a text of its length", "5abd"},
        {"unknown of a known length", "5abe"},
        {"a known text's prefix", "5ab"},
        {"cut by a NUL to a known text", std::string("5abc\0zz", 7)},
        {"cut by a NUL to nothing", std::string("\0abc", 4)},
        {"cut by a NUL to an unknown text", std::string("5ab\0", 4)},
        {"long and known", longText},
        {"long and unknown", longOther},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const auto length = static_cast<uint32_t>(c.mText.size());
        EXPECT_EQ(mTable.FindExact(c.mText.data(), length), mTable.Find(c.mText.data(), length));
    }
    const uint32_t texts = mTable.GetTextCount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const auto length = static_cast<uint32_t>(c.mText.size());
        const uint32_t id = mTable.InternExact(c.mText.data(), length);
        EXPECT_EQ(mTable.Intern(c.mText.data(), length), id);
        EXPECT_EQ(mTable.FindExact(c.mText.data(), length), id);
    }
    // The unknown texts were added once each; "5ab" only once for both ways of writing it.
    EXPECT_EQ(mTable.GetTextCount(), texts + 3);
    EXPECT_EQ(mTable.InternExact("unterminated", 0), 0u);
    EXPECT_EQ(mTable.FindExact("5abc", 0), 0u);
}

TEST_F(SteeredHashTest, AFullSlotTableRefusesNewTextsAndStillFindsKnownOnes)
{
    // "" holds slot 0; text n goes straight to slot n.
    char text[16];
    for (uint32_t n = 1; n < kSlotCount; ++n)
    {
        snprintf(text, sizeof(text), "%u", n);
        ASSERT_NE(mTable.Intern(text, 0), 0u) << text;
    }
    EXPECT_EQ(mTable.GetTextCount(), kSlotCount);

    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(mTable.Intern("262144", 0), 0u);
    EXPECT_TRUE(capture.Contains(" ERR| Out of slots. Increase string intern table slot count."));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_TRUE(recorder.Records()[0].mHadOwner);
    EXPECT_EQ(mTable.GetTextCount(), kSlotCount);

    EXPECT_EQ(mTable.Find("262144", 0), 0u);
    uint32_t known = mTable.Find("12345", 0);
    EXPECT_NE(known, 0u);
    EXPECT_EQ(mTable.Intern("12345", 0), known);
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST_F(StringInternTableTest, AfterShutdownInterningIsRefusedAndIdsStayReadable)
{
    uint32_t abc = mTable.Intern("abc", 0);
    mTable.Shutdown();
    EXPECT_FALSE(mTable.IsOpen());

    LogCapture capture;
    EXPECT_EQ(mTable.Intern("new", 0), 0u);
    EXPECT_EQ(mTable.Intern("abc", 0), 0u);
    EXPECT_TRUE(capture.Contains(" ERR| String intern table is shut down: 'new' was not interned"));
    EXPECT_EQ(capture.Count("shut down"), 2u);
    EXPECT_EQ(mTable.Intern("", 0), 0u);  // the empty text needs no table
    EXPECT_EQ(capture.Count("shut down"), 2u);
    EXPECT_EQ(mTable.Find("abc", 0), 0u);
    EXPECT_STREQ(mTable.GetText(abc), "abc");
    EXPECT_EQ(mTable.GetTextCount(), 2u);

    // Opening again keeps every id: nothing handed out earlier changes meaning.
    EXPECT_TRUE(mTable.Init());
    EXPECT_EQ(mTable.Find("abc", 0), abc);
    EXPECT_EQ(mTable.Intern("new", 0), 5u);
    EXPECT_EQ(mTable.GetTextCount(), 3u);
}

TEST_F(StringInternTableTest, InitTwiceIsANoOp)
{
    EXPECT_TRUE(mTable.Init());
    uint32_t abc = mTable.Intern("abc", 0);
    EXPECT_TRUE(mTable.Init());
    EXPECT_EQ(mTable.Find("abc", 0), abc);
    EXPECT_EQ(mTable.GetTextCount(), 2u);
}

TEST_F(StringInternTableTest, WithoutMemoryForTheSlotsNothingIsInterned)
{
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    LogCapture capture;
    EXPECT_EQ(mTable.Intern("abc", 0), 0u);
    Memory::SetFailureHook(nullptr);
    EXPECT_TRUE(capture.Contains(" ERR| String intern table: no memory for 262144 slots"));
    EXPECT_FALSE(mTable.IsOpen());

    EXPECT_EQ(mTable.Intern("abc", 0), 1u);
    EXPECT_TRUE(mTable.IsOpen());
}

TEST_F(StringInternTableTest, DumpListsEveryTextWithOrdinalAndId)
{
    mTable.Intern("abc", 0);
    mTable.Intern("de", 0);
    LogCapture capture;
    mTable.Dump();
    std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("INFO| DumpStringInternTable() 3 / 262144:"), std::string::npos);
    EXPECT_EQ(lines[1], "0 0 ''\n");
    EXPECT_EQ(lines[2], "1 1 'abc'\n");
    EXPECT_EQ(lines[3], "2 5 'de'\n");
}
TEST_F(SteeredHashTest, RollingBackForgetsLaterTextsAndKeepsEarlierOnesFindable)
{
    // "5a" and "5b" share home slot 5 before the mark; "5c" probes past both after it, and "6a"
    // lands in the slot "5c" would have taken next. Freeing the later slots must leave the earlier
    // probe chain whole.
    const uint32_t a = mTable.Intern("5a", 0);
    const uint32_t b = mTable.Intern("5b", 0);
    const uint32_t bytes = mTable.GetBytesUsed();
    const uint32_t count = mTable.GetTextCount();
    const uint32_t c = mTable.Intern("5c", 0);
    mTable.Intern("6a", 0);
    ASSERT_NE(c, 0u);

    mTable.RollBack(bytes, count);
    EXPECT_EQ(mTable.GetBytesUsed(), bytes);
    EXPECT_EQ(mTable.GetTextCount(), count);
    EXPECT_EQ(mTable.Find("5a", 0), a);
    EXPECT_EQ(mTable.Find("5b", 0), b);
    EXPECT_EQ(mTable.Find("5c", 0), 0u);
    EXPECT_EQ(mTable.Find("6a", 0), 0u);
    EXPECT_STREQ(mTable.GetText(c), "");
    // The freed bytes and slots serve again.
    EXPECT_EQ(mTable.Intern("6b", 0), c);
    EXPECT_EQ(mTable.Find("6b", 0), c);

    // A mark the table never reached changes nothing.
    mTable.RollBack(mTable.GetBytesUsed() + 10, mTable.GetTextCount());
    EXPECT_EQ(mTable.Find("6b", 0), c);
}

}  // namespace
}  // namespace vel
