// The tests' compiled pattern (tests/Support/Pattern.h), checked beside one of the tests that read
// log lines with it: whole-text and searching matches, their capture groups, and a pattern that
// does not compile.
#include "Support/Pattern.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

using Groups = std::vector<std::string>;

TEST(PatternTest, MatchTakesTheWholeTextAndSearchAnyPartOfIt)
{
    const test::Pattern pattern("a([0-9]+)");
    struct Case
    {
        const char* mText;
        bool mWhole;
        Groups mMatched;
        Groups mFound;
    };
    const Case cases[] = {
        {"a12", true, {"a12", "12"}, {"a12", "12"}},
        {"xa12", false, {}, {"a12", "12"}},
        {"a12x", false, {}, {"a12", "12"}},
        {"a1 a2", false, {}, {"a1", "1"}},
        {"b12", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(pattern.Matches(c.mText), c.mWhole) << c.mText;
        EXPECT_EQ(pattern.Match(c.mText), c.mMatched) << c.mText;
        EXPECT_EQ(pattern.Search(c.mText), c.mFound) << c.mText;
        EXPECT_EQ(pattern.Finds(c.mText), !c.mFound.empty()) << c.mText;
    }
}

TEST(PatternTest, EveryGroupHasItsPlaceAndOneThatTookNoPartIsEmpty)
{
    const test::Pattern pixel("pixel ([0-9]+) ([0-9]+)( alpha ([0-9]+))? = (.*)");
    EXPECT_EQ(pixel.Match("pixel 3 4 = red"), (Groups{"pixel 3 4 = red", "3", "4", "", "", "red"}));
    EXPECT_EQ(pixel.Match("pixel 3 4 alpha 9 = "), (Groups{"pixel 3 4 alpha 9 = ", "3", "4", " alpha 9", "9", ""}));
}

TEST(PatternTest, TheGrammarIsEcmaScriptsAndTheTextEndsWhereTheViewEnds)
{
    // Lazy repeats, \d and \S belong to the ECMAScript grammar, not to the POSIX ones.
    EXPECT_EQ(test::Pattern("<(.+?)>").Search("<a><b>"), (Groups{"<a>", "a"}));
    EXPECT_TRUE(test::Pattern(R"(\d{4}-\d\d \S+\n)").Matches("2026-12 Main\n"));
    EXPECT_FALSE(test::Pattern(R"(\d{4})").Matches("20x6"));
    // A view into a longer text ends at its own size, and a zero byte inside it is text.
    const std::string text = "a12x";
    EXPECT_TRUE(test::Pattern("a[0-9]+").Matches(std::string_view(text).substr(0, 3)));
    EXPECT_TRUE(test::Pattern("a.b").Matches(std::string_view("a\0b", 3)));
}

TEST(PatternTest, AMovedPatternKeepsItsExpression)
{
    test::Pattern first("x+");
    test::Pattern moved(std::move(first));
    EXPECT_TRUE(moved.Matches("xxx"));
    test::Pattern assigned("y");
    assigned = std::move(moved);
    EXPECT_TRUE(assigned.Matches("xx"));
    EXPECT_FALSE(assigned.Matches("y"));
}

TEST(PatternTest, APatternThatDoesNotCompileFailsTheTestAndMatchesNothing)
{
    EXPECT_NONFATAL_FAILURE(
        {
            const test::Pattern bad("text ([0-9]+");
            EXPECT_FALSE(bad.Valid());
            EXPECT_FALSE(bad.Error().empty());
            EXPECT_FALSE(bad.Matches("text 12"));
            EXPECT_TRUE(bad.Match("text 12").empty());
            EXPECT_TRUE(bad.Search("text 12").empty());
        },
        "the pattern \"text ([0-9]+\" does not compile: ");
    EXPECT_TRUE(test::Pattern("text ([0-9]+)").Valid());
}

}  // namespace
}  // namespace vel
