// How script text splits into characters: every code point round-trips, and the walks over many
// characters (counting, skipping, stepping back) split every short text exactly as reading it one
// character at a time does.
#include "ThirdParty/LuaUtf8/ScriptText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Bytes at the edges of the well-formed ranges: ASCII, continuation bytes, the narrowed second
// bytes after E0, ED, F0 and F4, leads of every length and bytes that never start a character.
constexpr unsigned char kEdgeBytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                        0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};

// Checks every walk against the character starts ReadScriptChar gives.
void ExpectWalksAgree(const std::string& text)
{
    const char* bytes = text.data();
    const size_t size = text.size();
    std::vector<size_t> starts;
    for (size_t position = 0; position < size;)
    {
        starts.push_back(position);
        uint32_t code;
        position += ReadScriptChar(bytes, size, position, code);
    }
    ASSERT_EQ(CountScriptChars(bytes, size, 0, size), starts.size()) << testing::PrintToString(text);
    for (size_t k = 0; k <= starts.size(); ++k)
    {
        const size_t expected = k < starts.size() ? starts[k] : size;
        size_t stepped = 0;
        ASSERT_EQ(SkipScriptChars(bytes, size, 0, k, stepped), expected) << testing::PrintToString(text) << " " << k;
        ASSERT_EQ(stepped, k);
        ASSERT_EQ(CountScriptChars(bytes, size, expected, size), starts.size() - k);
        if (k > 0)
        {
            ASSERT_EQ(ScriptCharStartBefore(bytes, size, expected), starts[k - 1]) << testing::PrintToString(text);
        }
    }
    size_t holder = 0;
    for (size_t position = 0; position < size; ++position)
    {
        if (holder + 1 < starts.size() && starts[holder + 1] <= position)
            ++holder;
        ASSERT_EQ(ScriptCharStartAt(bytes, size, position), starts[holder]) << testing::PrintToString(text);
    }
}

void ExpectWalksAgreeOnAllTexts(std::string& text, size_t length)
{
    if (text.size() == length)
    {
        ExpectWalksAgree(text);
        // Between ASCII runs long enough for the eight-byte steps.
        if (length < 4)
            ExpectWalksAgree("abcdefgh" + text + "ijklmnop");
        return;
    }
    for (unsigned char byte : kEdgeBytes)
    {
        text.push_back(char(byte));
        ExpectWalksAgreeOnAllTexts(text, length);
        text.pop_back();
    }
}

TEST(ScriptTextTest, EveryWritableCodePointReadsBack)
{
    for (uint32_t code = 0; code <= kMaxScriptCodePoint; ++code)
    {
        if (!IsWritableCodePoint(code))
            continue;
        char bytes[kMaxScriptCharBytes];
        const size_t length = WriteScriptChar(bytes, code);
        uint32_t read = 0;
        ASSERT_EQ(ReadScriptChar(bytes, length, 0, read), length) << code;
        ASSERT_EQ(read, code);
    }
}

TEST(ScriptTextTest, IllFormedBytesAreRawBytesOfTheirOwn)
{
    struct RawCase
    {
        const char* mText;
        uint32_t mFirstCode;
    };
    const RawCase cases[] = {
        {"\x80", kRawByteCode + 0x80},
        {"\xC0\x80", kRawByteCode + 0xC0},
        {"\xC1\xBF", kRawByteCode + 0xC1},
        {"\xE0\x9F\xBF", kRawByteCode + 0xE0},
        {"\xED\xA0\x80", kRawByteCode + 0xED},
        {"\xF0\x8F\xBF\xBF", kRawByteCode + 0xF0},
        {"\xF4\x90\x80\x80", kRawByteCode + 0xF4},
        {"\xF5\x80\x80\x80", kRawByteCode + 0xF5},
        {"\xE2\x82", kRawByteCode + 0xE2},
        {"\xE2\x82x", kRawByteCode + 0xE2},
        {"\xFF", kRawByteCode + 0xFF},
    };
    for (const RawCase& item : cases)
    {
        uint32_t code = 0;
        EXPECT_EQ(ReadScriptChar(item.mText, strlen(item.mText), 0, code), 1u) << item.mText;
        EXPECT_EQ(code, item.mFirstCode);
        EXPECT_EQ(ScriptCodeOf(code), item.mFirstCode - kRawByteCode);
    }
    EXPECT_FALSE(IsWritableCodePoint(0xD800));
    EXPECT_FALSE(IsWritableCodePoint(0x110000));
    EXPECT_FALSE(IsWritableCodePoint(-1));
}

TEST(ScriptTextTest, WalksSplitEveryShortTextAsReadingDoes)
{
    std::string text;
    for (size_t length = 0; length <= 4; ++length)
        ExpectWalksAgreeOnAllTexts(text, length);
}

TEST(ScriptTextTest, RelativePositionsFollowStringSub)
{
    EXPECT_EQ(RelativeScriptPosition(3, 5), 3u);
    EXPECT_EQ(RelativeScriptPosition(-1, 5), 5u);
    EXPECT_EQ(RelativeScriptPosition(-5, 5), 1u);
    EXPECT_EQ(RelativeScriptPosition(-6, 5), 0u);
    EXPECT_EQ(RelativeScriptPosition(INT64_MIN, 5), 0u);
    EXPECT_EQ(RelativeScriptPosition(-1, 0), 0u);
}

}  // namespace
}  // namespace vel
