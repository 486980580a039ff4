/*
 * Tests UTF-8 decoding and encoding, the string conversions built on them, and the stepping
 * functions that move a caret by whole characters. The Decode and Encode helpers wrap the raw
 * buffer functions so that cases can compare strings. Table cases fix how many replacement
 * characters each ill-formed sequence yields. The later tests then require caret steps to agree
 * with that count, first on chosen texts and finally on random bytes.
 */
#include "Code/Helpers/utf8.h"

#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// One output slot per input byte is enough, because a decoded unit uses up at least one byte. The
// capacity is capped at that buffer size, so the default means no limit of its own.
std::u32string Decode(const std::string& bytes, size_t capacity = ~size_t(0))
{
    std::u32string out(bytes.size(), U'\0');
    // The argument is evaluated before resize runs, so out.size() here is still the byte count;
    // the string then shrinks to the number of code points written.
    out.resize(DecodeUtf8(out.data(), std::min(capacity, out.size()), bytes.data(), bytes.size()));
    return out;
}

// The size is the room in bytes, not code points; the result is cut to the bytes actually written.
std::string Encode(const std::u32string& codePoints, size_t size)
{
    std::string out(size, '\0');
    out.resize(EncodeUtf8(out.data(), size, codePoints.data(), codePoints.size()));
    return out;
}

struct DecodeCase
{
    const char* mName;
    std::string mBytes;
    std::u32string mExpected;
};

constexpr char32_t kFffd = kReplacementCharacter;

TEST(Utf8Test, DecodesWellFormedAndReplacesIllFormedSequences)
{
    // A sequence that starts validly but is cut short gives one replacement: E2 82 yields one.
    // Where the second byte is not allowed after its lead, each byte is replaced by itself: E0 80
    // AF yields three. Literals such as "\x80" "A" are split because a hex escape would otherwise
    // take the A as another digit.
    const std::vector<DecodeCase> cases = {
        {"ascii", "Az", U"Az"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"zero byte inside the input", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"stray continuation byte", "\x80" "A", {kFffd, U'A'}},
        {"overlong two-byte zero", "\xC0\x80", {kFffd, kFffd}},
        {"overlong two-byte letter", "\xC1\x81", {kFffd, kFffd}},
        {"overlong three-byte", "\xE0\x80\xAF", {kFffd, kFffd, kFffd}},
        {"overlong four-byte", "\xF0\x82\x82\xAC", {kFffd, kFffd, kFffd, kFffd}},
        {"high surrogate", "\xED\xA0\x80", {kFffd, kFffd, kFffd}},
        {"low surrogate", "\xED\xBF\xBF" "x", {kFffd, kFffd, kFffd, U'x'}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
        {"lead F5", "\xF5\x80", {kFffd, kFffd}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", {kFffd, kFffd, kFffd, kFffd, kFffd}},
        {"six-byte form", "\xFC\x84\x80\x80\x80\x80", {kFffd, kFffd, kFffd, kFffd, kFffd, kFffd}},
        {"truncated at the end", "a\xE2\x82", {U'a', kFffd}},
        {"lone lead at the end", "\xF0", {kFffd}},
        {"cut short by ascii", "\xE2\x82" "A", {kFffd, U'A'}},
        {"cut short by another lead", "\xE2\xC3\xA9", {kFffd, U'\u00E9'}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(Decode(c.mBytes), c.mExpected) << c.mName;
}

TEST(Utf8Test, DecodeStopsAtCapacityAndOnEmptyInput)
{
    EXPECT_EQ(Decode("abc", 2), U"ab");
    EXPECT_EQ(Decode("abc", 0), U"");
    EXPECT_EQ(Decode(""), U"");
}

TEST(Utf8Test, EncodesStandardFormsAndSkipsValuesAboveTheRange)
{
    EXPECT_EQ(Encode(U"A\u00E9", 8), "A\xC3\xA9");
    EXPECT_EQ(Encode(U"\u20AC", 8), "\xE2\x82\xAC");
    EXPECT_EQ(Encode(U"\U0001F600", 8), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Encode({U'a', char32_t(0x110000), U'b'}, 8), "ab");
}

TEST(Utf8Test, EncodeStopsAtTheFirstCodePointThatDoesNotFit)
{
    // A character is never written in part: U+4E2D needs three bytes and only two are free.
    EXPECT_EQ(Encode(U"\u4E2D", 2), "");
    // After "ab" one byte is left but U+00E9 needs two. Encoding ends there, so the c is not
    // written although it would fit.
    EXPECT_EQ(Encode(U"ab\u00E9c", 3), "ab");
}

TEST(Utf8Test, Utf32TextConvertsWholeAndInChunks)
{
    // Surrogate values are encoded like any other; values above the range are skipped.
    EXPECT_EQ(Utf32ToUtf8String({U'a', char32_t(0xD800), char32_t(0x110000), U'\u00E9'}), "a\xED\xA0\x80\xC3\xA9");
    EXPECT_EQ(Utf32ToUtf8String(U""), "");

    // Long enough to cross several of the appender's chunks with three-byte characters.
    std::u32string text;
    // A hundred each of three-, four- and one-byte characters make 800 bytes.
    for (int i = 0; i < 300; ++i)
        text.push_back(i % 3 == 0 ? U'\u4E2D' : (i % 3 == 1 ? U'\U0001F600' : U'x'));
    std::string out = "start:";
    EXPECT_EQ(&AppendUtf32(out, text.c_str()), &out);
    EXPECT_EQ(out, "start:" + Utf32ToUtf8String(text));
    // 6 is the length of "start:", so only the appended part is decoded.
    EXPECT_EQ(Decode(out.substr(6)), text);
    AppendUtf32(out, nullptr);
    EXPECT_EQ(out.size(), 6 + Utf32ToUtf8String(text).size());
}

TEST(Utf8Test, RoundTripsEveryScalarValueClass)
{
    // The values sit on both sides of each change in encoded length (7F/80, 7FF/800, FFFF/10000)
    // and of the surrogate gap (D7FF/E000).
    const std::u32string text = U"x\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
    const std::string bytes = Encode(text, text.size() * kMaxUtf8BytesPerCodePoint);
    EXPECT_EQ(Decode(bytes), text);
}

TEST(Utf8Test, GetucsDecodesZeroTerminatedText)
{
    EXPECT_EQ(getucs_malloc("caf\xC3\xA9 \xE2\x82\xAC"), U"caf\u00E9 \u20AC");
    EXPECT_EQ(getucs_malloc(""), U"");
    EXPECT_EQ(getucs_malloc(nullptr), U"");
}

TEST(Utf8Test, GetucsLogsAndGivesEmptyTextWhenNoMemory)
{
    LogCapture capture;
    // The hook picks allocations by the source path passed to it, so the test's other allocations
    // are left alone unless their path matches too.
    Memory::SetFailureHook(
        [](size_t, const char* file, int) { return std::string(file).find("Helpers/utf8") != std::string::npos; });
    const U32String result = getucs_malloc("abc");
    // Removed before the checks so that the hook does not outlive this test.
    Memory::SetFailureHook(nullptr);
    EXPECT_TRUE(result.empty());
    EXPECT_TRUE(capture.Contains("getucs_malloc"));
}

// "a", "é" (2 bytes), "€" (3 bytes), a stray continuation byte, "😀" (4 bytes), "b".
const std::string kEditText = "a\xC3\xA9\xE2\x82\xAC\x80\xF0\x9F\x98\x80" "b";
// Running sums of the widths 1, 2, 3, 1, 4 and 1; the last entry, 12, is the text's size.
const std::vector<size_t> kBoundaries = {0, 1, 3, 6, 7, 11, 12};

TEST(Utf8Test, CaretStepsOverWholeCharacters)
{
    for (size_t i = 0; i + 1 < kBoundaries.size(); ++i)
    {
        EXPECT_EQ(Utf8NextCharStart(kEditText.data(), kEditText.size(), kBoundaries[i]), kBoundaries[i + 1]);
        EXPECT_EQ(Utf8PreviousCharStart(kEditText.data(), kEditText.size(), kBoundaries[i + 1]), kBoundaries[i]);
    }
    // At either end of the text the caret stays where it is.
    EXPECT_EQ(Utf8NextCharStart(kEditText.data(), kEditText.size(), kEditText.size()), kEditText.size());
    EXPECT_EQ(Utf8PreviousCharStart(kEditText.data(), kEditText.size(), 0), 0u);
}

TEST(Utf8Test, CaretBoundariesMatchTheDecodersUnits)
{
    // An overlong form and a truncated sequence: each replacement unit is one caret step.
    const std::string text = "\xC0\x80\xE2\x82" "z";
    // Decodes to four units: C0, 80, the pair E2 82, and z. The caret therefore visits 0, 1, 2, 4
    // and 5.
    const std::u32string decoded = Decode(text);
    size_t position = 0;
    size_t steps = 0;
    while (position < text.size())
    {
        const size_t next = Utf8NextCharStart(text.data(), text.size(), position);
        EXPECT_EQ(Utf8PreviousCharStart(text.data(), text.size(), next), position);
        position = next;
        ++steps;
    }
    EXPECT_EQ(steps, decoded.size());
}

TEST(Utf8Test, ArbitraryBytesDecodeToScalarValuesThatRoundTrip)
{
    // Bytes drawn mostly from the lead and continuation ranges, where the ill-formed cases lie.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> length(0, 12);
    // 16 of these 144 values are ASCII, enough to cut some sequences short.
    std::uniform_int_distribution<int> byte(0x70, 0xFF);
    for (int round = 0; round < 20000; ++round)
    {
        std::string bytes(static_cast<size_t>(length(random)), '\0');
        for (char& b : bytes)
            b = static_cast<char>(byte(random));
        const std::u32string decoded = Decode(bytes);

        size_t steps = 0;
        for (size_t at = 0; at < bytes.size(); ++steps)
        {
            const size_t next = Utf8NextCharStart(bytes.data(), bytes.size(), at);
            // Without progress the loop would never end, so this is an ASSERT, which leaves the
            // test at once.
            ASSERT_GT(next, at);
            ASSERT_EQ(Utf8PreviousCharStart(bytes.data(), bytes.size(), next), at);
            at = next;
        }
        ASSERT_EQ(steps, decoded.size());

        for (char32_t cp : decoded)
            ASSERT_TRUE(cp <= kMaxCodePoint && (cp < 0xD800 || cp > 0xDFFF));
        // The new bytes may differ from the input, since a stray 80 comes back as EF BF BD. Only
        // the decoded texts are therefore compared.
        const std::string reencoded = Encode(decoded, decoded.size() * kMaxUtf8BytesPerCodePoint);
        ASSERT_EQ(Decode(reencoded), decoded);
    }
}

}  // namespace
}  // namespace vel
