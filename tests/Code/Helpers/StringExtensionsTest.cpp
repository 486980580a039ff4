/*
 * Checks the string helpers for splitting, joining, replacing, padding, matching, unquoting and
 * UTF-8 conversion. Most tests run small tables or literal pairs, and related functions share a
 * table so that they must agree on the same input. Arguments that make no sense, such as an empty
 * search text or a negative padding, are expected to be reported and to leave the text as it was;
 * an AssertRecorder counts those reports.
 */
#include "Code/Helpers/StringExtensions.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using StringExtensions::StringList;

struct SplitCase
{
    std::string mText;
    char mDelimiter;
    size_t mStart;
    StringList mExpected;
};

TEST(StringExtensionsTest, SplittingSkipsEmptyPiecesAndHonoursTheStart)
{
    // The start is a character index and may fall inside a word: index 8 of "alpha beta gamma" is
    // the t of beta, so the first piece is "ta". A start at the length, 10 for "alpha beta", or
    // far beyond it gives no pieces and no report.
    const std::vector<SplitCase> cases = {
        {",a,,b,", ',', 0, {"a", "b"}},
        {"one two three", ' ', 0, {"one", "two", "three"}},
        {"", ',', 0, {}},
        {",,,", ',', 0, {}},
        {"alpha beta gamma", ' ', 8, {"ta", "gamma"}},
        {"alpha beta", ' ', 10, {}},
        {"alpha beta", ' ', 99, {}},
    };
    for (const SplitCase& c : cases)
    {
        const char delimiter = c.mDelimiter;
        // Only the first character of the delimiter text counts.
        const std::string delimiterText = std::string(1, delimiter) + "ignored";
        const StringList fromSplitFrom = StringExtensions::SplitFrom(c.mText, delimiterText, c.mStart);
        EXPECT_EQ(fromSplitFrom, c.mExpected) << c.mText << " from " << c.mStart;

        std::vector<std::string> fromViews;
        for (std::string_view view : StringExtensions::SplitViews(c.mText, std::string(1, delimiter), c.mStart))
            fromViews.emplace_back(view);
        EXPECT_EQ(fromViews, c.mExpected) << c.mText << " from " << c.mStart;

        // Split is called without a start, so only the cases that begin at 0 apply to it.
        if (c.mStart == 0)
        {
            StringList fromSplit;
            StringExtensions::Split(c.mText, fromSplit, delimiter);
            EXPECT_EQ(fromSplit, c.mExpected) << c.mText;
        }
    }
}

TEST(StringExtensionsTest, SplittingAppendsWithoutClearing)
{
    StringList out = {"kept"};
    StringExtensions::Split("x y", out, ' ');
    // The same list is passed on, so the result shows both calls adding behind what was there.
    StringExtensions::SplitAny("p;q", ";", out, 0);
    EXPECT_EQ(out, (StringList{"kept", "x", "y", "p", "q"}));
}

TEST(StringExtensionsTest, SplitAnyUsesEveryCharacterOfTheSet)
{
    // Each character of the second text is a delimiter by itself, and a run such as ";;" leaves no
    // empty piece.
    EXPECT_EQ(StringExtensions::SplitAny(" a,b;;c d ", " ,;", 0), (StringList{"a", "b", "c", "d"}));
    EXPECT_EQ(StringExtensions::SplitAny("a,b;c", ",;", 2), (StringList{"b", "c"}));
}

TEST(StringExtensionsTest, SplitViewsPointIntoTheSource)
{
    // The views borrow this string's characters, so it must outlive them.
    const std::string text = "key=value";
    const auto views = StringExtensions::SplitViews(text, "=", 0);
    ASSERT_EQ(views.size(), 2u);
    // "value" begins after the four characters of "key=", so equal pointers prove that nothing was
    // copied.
    EXPECT_EQ(views[1].data(), text.data() + 4);
}

TEST(StringExtensionsTest, SplitEveryKeepsTheRestInTheLastPiece)
{
    EXPECT_EQ(StringExtensions::SplitEvery("abcdefg", 3), (StringList{"abc", "def", "g"}));
    // A length that divides evenly must not leave an empty piece at the end.
    EXPECT_EQ(StringExtensions::SplitEvery("abcdef", 3), (StringList{"abc", "def"}));
    EXPECT_EQ(StringExtensions::SplitEvery("", 3), StringList{});
}

TEST(StringExtensionsTest, SplitEveryWithLengthZeroReportsAndSplitsNothing)
{
    test::AssertRecorder recorder;
    // Pieces of length 0 would never advance through the text.
    EXPECT_TRUE(StringExtensions::SplitEvery("abc", 0).empty());
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(StringExtensionsTest, JoinPutsTheSeparatorOnlyBetweenItems)
{
    EXPECT_EQ(StringExtensions::Join(", ", {}), "");
    EXPECT_EQ(StringExtensions::Join(", ", {"a"}), "a");
    EXPECT_EQ(StringExtensions::Join(", ", {"a", "b"}), "a, b");
}

struct ReplaceCase
{
    std::string mSource;
    std::string mSearch;
    std::string mReplacement;
    std::string mExpected;
};

TEST(StringExtensionsTest, ReplaceScansLeftToRightWithoutOverlap)
{
    // In "aaa" the match at 0 uses up two characters, so the scan goes on at 2 and keeps the last
    // a. In "abab" the replacement contains the search text; inserted text is not searched again,
    // or the result would grow without end.
    const std::vector<ReplaceCase> cases = {
        {"aaa", "aa", "b", "ba"},
        {"a.b.c", ".", "::", "a::b::c"},
        {"xyz", "q", "r", "xyz"},
        {"abab", "ab", "abab", "abababab"},
        {"", "a", "b", ""},
        {"remove me", " me", "", "remove"},
    };
    for (const ReplaceCase& c : cases)
    {
        EXPECT_EQ(StringExtensions::Replace(c.mSource, c.mSearch, c.mReplacement), c.mExpected) << c.mSource;
        // The copying and the in-place form must give the same result.
        std::string inPlace = c.mSource;
        StringExtensions::ReplaceAll(inPlace, c.mSearch, c.mReplacement);
        EXPECT_EQ(inPlace, c.mExpected) << c.mSource;
    }
}

TEST(StringExtensionsTest, ReplaceWithEmptySearchReportsAndChangesNothing)
{
    test::AssertRecorder recorder;
    EXPECT_EQ(StringExtensions::Replace("abc", "", "x"), "abc");
    std::string text = "abc";
    StringExtensions::ReplaceAll(text, "", "x");
    EXPECT_EQ(text, "abc");
    // One report comes from Replace and one from ReplaceAll.
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST(StringExtensionsTest, PadRightAppendsTheCharacter)
{
    std::string text = "ab";
    // The number is how many characters to add, not a total width: 3 turns two characters into
    // five.
    StringExtensions::PadRight(text, 3, '.');
    EXPECT_EQ(text, "ab...");
    StringExtensions::PadRight(text, 0, '.');
    EXPECT_EQ(text, "ab...");

    U32String wide = U"\u00E9";
    StringExtensions::PadRight(wide, 2, U'\u4E2D');
    EXPECT_EQ(wide, U"\u00E9\u4E2D\u4E2D");
}

TEST(StringExtensionsTest, PadRightWithNegativeAmountReportsAndAppendsNothing)
{
    test::AssertRecorder recorder;
    std::string text = "ab";
    StringExtensions::PadRight(text, -2, '.');
    U32String wide = U"ab";
    StringExtensions::PadRight(wide, -1, U'.');
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(wide, U"ab");
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("padAmount >= 0"));
}

TEST(StringExtensionsTest, MatchesAtComparesExactlyAtThePosition)
{
    EXPECT_TRUE(StringExtensions::MatchesAt("hello world", "world", 6));
    EXPECT_FALSE(StringExtensions::MatchesAt("hello world", "world", 5));
    // Only "lo" is left at position 3, so a text that runs past the end does not match.
    EXPECT_FALSE(StringExtensions::MatchesAt("hello", "lop", 3));
    // An empty text matches up to and including the end position, 5, but not beyond it.
    EXPECT_TRUE(StringExtensions::MatchesAt("hello", "", 5));
    EXPECT_FALSE(StringExtensions::MatchesAt("hello", "", 6));
    // With the largest size_t, position plus length would wrap round to 0 and seem to fit, so the
    // bounds check must not rely on that sum.
    EXPECT_FALSE(StringExtensions::MatchesAt("hello", "o", ~size_t(0)));
    EXPECT_TRUE(StringExtensions::MatchesAt(U32String(U"a\u4E2Db"), U32String(U"\u4E2Db"), 1));
    EXPECT_FALSE(StringExtensions::MatchesAt(U32String(U"ab"), U32String(U"bc"), 1));
}

TEST(StringExtensionsTest, UnquoteTakesTheTextBetweenTheFirstTwoQuotes)
{
    EXPECT_EQ(StringExtensions::Unquote("\"name\" rest"), "name");
    EXPECT_EQ(StringExtensions::Unquote("\"\""), "");
    // Without a closing quote, or when the first character is not a quote, the text comes back
    // unchanged.
    EXPECT_EQ(StringExtensions::Unquote("\"open"), "\"open");
    EXPECT_EQ(StringExtensions::Unquote("plain \"x\""), "plain \"x\"");
    EXPECT_EQ(StringExtensions::Unquote(""), "");
}

TEST(StringExtensionsTest, ConvertsBetweenUtf8AndCodePoints)
{
    EXPECT_EQ(StringExtensions::ToU32String("\xD0\xAF\xC3\xA9"), U"\u042F\u00E9");
    // This is an overlong encoding of NUL, which UTF-8 forbids; each of the two bytes becomes its
    // own replacement character.
    EXPECT_EQ(StringExtensions::ToU32String("\xC0\x80"), U"\uFFFD\uFFFD");
    EXPECT_EQ(StringExtensions::ToU32String(nullptr), U"");
    // U+1F600 lies above 0xFFFF and takes four bytes.
    EXPECT_EQ(StringExtensions::ToUtf8String(U"\u042F\U0001F600"), "\xD0\xAF\xF0\x9F\x98\x80");
    EXPECT_EQ(StringExtensions::ToUtf8String(U""), "");
}

}  // namespace
}  // namespace vel
