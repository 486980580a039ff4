// The text layout tool over the fixed-advance fixture font (10 wide at size 20): markup segments,
// formats and grafts, glyph tokens, script values from a Lua file in English and Turkish, fixed
// line heights, wrapping, the typewriter's delays and scroll clamps, as a user of the tool sees them.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs the TextLayout tool as a separate program on small pieces of markup and checks the lines it
// prints. Run starts the tool and keeps its output, Segments turns the printed "seg" lines into
// Segment records, and Texts and Lines reduce those records to plain strings for comparison. The
// fixture's stored output belongs to the latest run, so a test has to look at it before it starts
// the tool again. The last test reads the "reveal" and "scroll" lines straight from the output
// instead of going through Segments.
struct Segment
{
    bool mNewLine = false;
    bool mAfterFormatChange = false;
    float mAdvance = 0.0f;
    float mFixedHeight = 0.0f;
    std::string mFormat;
    std::string mGraft;
    std::string mText;
};

class TextLayoutTest : public testing::Test
{
protected:
    // The tool's output for `text` with the fixture font, the three formats and the Lua file.
    std::vector<std::string> Run(const std::string& text, std::vector<std::string> options = {})
    {
        // The script is written again before every run. Neg is the negative counterpart of Value,
        // for the sign handling of the number formats, and Item is a plain global outside the
        // table.
        mFolder.Write("Values.lua", "T = { Value = 5, Neg = -5 }\nItem = 'Sword'\n");
        std::vector<std::string> arguments = {"--font",   test::DataPath("GUI/Fonts/bin/en/Fixed10.xnb"),
                                              "--format", "Red:FontSize=20",
                                              "--format", "G1:Graft=True",
                                              "--format", "G2:Graft=True",
                                              "--lua",    mFolder.File("Values.lua")};
        // The caller's options follow the fixed ones, and the text comes last as the only argument
        // without an option name.
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(text);
        const test::ToolRun run = test::RunTool("TextLayout", arguments, test::ToolErrors::Discard);
        // This has to be EXPECT and not ASSERT: a fatal gtest assertion returns without a value,
        // which does not compile in a function that returns a vector.
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        mOutput = run.mOutput;
        mLines = run.mLines;
        return run.mLines;
    }

    std::vector<Segment> Segments(const std::string& text, std::vector<std::string> options = {})
    {
        std::vector<Segment> segments;
        // The vector returned by Run is a temporary that the range-for keeps alive until the loop
        // ends. Run takes its options by value, so they can be moved in.
        for (const std::string& line : Run(text, std::move(options)))
        {
            // rfind with position 0 can only match at the start of the line, so this is a prefix
            // test that does not search the rest.
            if (line.rfind("seg ", 0) != 0)
                continue;
            Segment segment;
            // The spaces on both sides make the key and its value match as whole words. Any value
            // other than 1 leaves the flag false.
            segment.mNewLine = line.find(" nl 1 ") != std::string::npos;
            segment.mAfterFormatChange = line.find(" fc 1 ") != std::string::npos;
            // The offset added to find is the length of the key with its spaces, 5 for " adv ",
            // and strtof stops by itself at the space after the number. The line is expected to
            // contain every key read here.
            segment.mAdvance = std::strtof(line.c_str() + line.find(" adv ") + 5, nullptr);
            segment.mFixedHeight = std::strtof(line.c_str() + line.find(" fh ") + 4, nullptr);
            // The name runs up to the next space, so a format name in these tests must not contain
            // one. A segment without a format prints "-".
            const size_t format = line.find(" fmt ") + 5;
            segment.mFormat = line.substr(format, line.find(' ', format) - format);
            const size_t graft = line.find(" graft ") + 7;
            segment.mGraft = line.substr(graft, line.find(' ', graft) - graft);
            // The quotation mark takes more than one byte in UTF-8, so its length is asked for and
            // not written as 1. Searching for the closing mark from the end keeps a text that
            // contains such a mark whole.
            const size_t open = line.find("«") + std::string("«").size();
            segment.mText = line.substr(open, line.rfind("»") - open);
            segments.push_back(segment);
        }
        return segments;
    }

    // The texts of the segments, a line's first segment marked with "|".
    std::vector<std::string> Texts(const std::string& text, std::vector<std::string> options = {})
    {
        std::vector<std::string> texts;
        // Only segments flagged as opening a new line get the mark; the first segment of the text
        // is not flagged by a wrap, so it stays bare.
        for (const Segment& segment : Segments(text, std::move(options)))
            texts.push_back((segment.mNewLine ? "|" : "") + segment.mText);
        return texts;
    }

    // The text of each laid-out line.
    std::vector<std::string> Lines(const std::string& text, std::vector<std::string> options = {})
    {
        std::vector<std::string> lines;
        for (const Segment& segment : Segments(text, std::move(options)))
        {
            // The very first segment opens a line even without the flag. "one two " followed by a
            // flagged empty segment and "three" therefore becomes the two lines "one two " and
            // "three".
            if (lines.empty() || segment.mNewLine)
                lines.emplace_back();
            lines.back() += segment.mText;
        }
        return lines;
    }

    test::TempDir mFolder;
    // Output of the latest run, streamed into failure messages. The stream operand is evaluated
    // after the compared call, so it already shows the run that failed.
    std::string mOutput;
    std::vector<std::string> mLines;
};

TEST_F(TextLayoutTest, FormatsAndGraftsNameTheSegmentsTheyOpen)
{
    const std::vector<Segment> switched = Segments("x{#Red}y{#Prev}z");
    // Fatal on purpose: the checks below index three segments and would read past the end of a
    // shorter result.
    ASSERT_EQ(switched.size(), 3u) << mOutput;
    EXPECT_EQ(switched[0].mText, "x");
    EXPECT_EQ(switched[0].mFormat, "-");
    EXPECT_FALSE(switched[0].mAfterFormatChange);
    EXPECT_EQ(switched[1].mText, "y");
    EXPECT_EQ(switched[1].mFormat, "Red");
    EXPECT_TRUE(switched[1].mAfterFormatChange);
    EXPECT_EQ(switched[2].mText, "z");
    EXPECT_EQ(switched[2].mFormat, "-");
    EXPECT_TRUE(switched[2].mAfterFormatChange);

    // G2 is opened inside G1, so {#Prev} must go back one level to G1 and not to no graft at all.
    // Only the last segment is examined, which leaves open how many segments the switches produce.
    const std::vector<Segment> grafted = Segments("{#G1}x{#G2}y{#Prev}z");
    ASSERT_FALSE(grafted.empty()) << mOutput;
    EXPECT_EQ(grafted.back().mText, "z");
    EXPECT_EQ(grafted.back().mGraft, "G1") << mOutput;

    // A switch to an unknown format disappears from the text and is reported in the output, while
    // the tool still exits with 0.
    EXPECT_EQ(Texts("{#Nowhere}x"), std::vector<std::string>{"x"});
    EXPECT_NE(mOutput.find("Format Nowhere does not exist."), std::string::npos) << mOutput;
}

TEST_F(TextLayoutTest, MarkupCanBeTurnedOff)
{
    // With markup off the braces are ordinary characters, so the whole string arrives as one
    // segment.
    EXPECT_EQ(Texts("{#Red}a", {"--no-markup"}), std::vector<std::string>{"{#Red}a"}) << mOutput;
}

TEST_F(TextLayoutTest, GlyphTokensScriptValuesAndLabels)
{
    struct Case
    {
        const char* mText;
        const char* mLanguage;
        std::vector<std::string> mTexts;
    };
    // Extra words in a glyph token are dropped, while an unknown token stays in the text as
    // written. For the number 5, P prints a plus sign and a percent sign, and in Turkish the
    // percent sign stands before the digits. For -5, P keeps the minus and F leaves it out.
    const Case cases[] = {
        {"a{UP}b", "en", {"a", "{UP}", "b"}}, {"a{UP x}b", "en", {"a", "{UP}", "b"}}, {"a{Nope}b", "en", {"a{Nope}b"}},
        {"[Sword]{$Item}", "en", {"Sword"}},  {"{$T.Value:P}", "en", {"+5%"}},        {"{$T.Neg:P}", "en", {"-5%"}},
        {"{$T.Neg:F}", "en", {"5%"}},         {"{$T.Value:P}", "tr", {"+%5"}},
    };
    for (const Case& entry : cases)
    {
        std::vector<std::string> texts = Texts(entry.mText, {"--language", entry.mLanguage});
        // Empty segments a switch leaves behind do not show.
        std::erase(texts, "");
        EXPECT_EQ(texts, entry.mTexts) << entry.mText << " in " << entry.mLanguage << "\n" << mOutput;
        // Without texture packages only the glyphs' pictures are missing.
        for (const std::string& line : mLines)
        {
            // The only assertion accepted is the one about a missing picture; any other line
            // beginning with ASSERT fails the case.
            if (line.rfind("ASSERT", 0) == 0)
            {
                EXPECT_EQ(line.rfind("ASSERT Missing AnimData or Texture: ", 0), 0u) << entry.mText << "\n" << mOutput;
            }
        }
    }
}

TEST_F(TextLayoutTest, FixedLineHeightsAndWrapping)
{
    // The text given to the tool is a\break 20b, since the C++ literal doubles the backslash.
    // Which segment carries the height is not fixed, so one with exactly 20 is enough.
    const std::vector<Segment> fixed = Segments("a\\break 20b");
    bool sawFixed = false;
    for (const Segment& segment : fixed)
        sawFixed = sawFixed || segment.mFixedHeight == 20.0f;
    EXPECT_TRUE(sawFixed) << mOutput;
    // A backslash word that is not the full \break must leave the line height alone, even with a
    // number behind it.
    for (const Segment& segment : Segments("a\\b 20b"))
        EXPECT_EQ(segment.mFixedHeight, 0.0f) << mOutput;

    // At 10 a character, "one two " takes 80 and "one two three" would take 130, so a width of 100
    // breaks before "three". The break itself appears as an empty segment that carries the
    // new-line flag, and the text after it starts at advance 0.
    const std::vector<Segment> wrapped = Segments("one two three", {"--width", "100"});
    ASSERT_EQ(wrapped.size(), 3u) << mOutput;
    EXPECT_EQ(wrapped[0].mText, "one two ");
    EXPECT_FALSE(wrapped[0].mNewLine);
    EXPECT_EQ(wrapped[1].mText, "");
    EXPECT_TRUE(wrapped[1].mNewLine);
    EXPECT_EQ(wrapped[2].mText, "three");
    EXPECT_EQ(wrapped[2].mAdvance, 0.0f);
    EXPECT_NE(mOutput.find("lines 2 "), std::string::npos) << mOutput;

    // "!" never begins a line: the word before it goes along.
    EXPECT_EQ(Lines("aaa bbb oui !", {"--width", "120"}), (std::vector<std::string>{"aaa bbb", "oui !"})) << mOutput;
    // Width 0 means no wrapping: these 23 characters stay on one line and are not broken at every
    // word.
    EXPECT_EQ(Lines("one two three four five", {"--width", "0"}), std::vector<std::string>{"one two three four five"});
}

TEST_F(TextLayoutTest, TheTypewriterWaitsAfterPeriodsAndScrollingStaysInRange)
{
    std::vector<float> times;
    for (const std::string& line : Run("... a", {"--typewriter", "--box",
                                                 "CharacterFadeInterval=0.05,RepeatPeriodFadeInterval=0.2,"
                                                 "PeriodFadeInterval=0.5"}))
    {
        // The time is the last number of the line, so the text after the final space is parsed.
        if (line.rfind("reveal ", 0) == 0)
            times.push_back(std::strtof(line.c_str() + line.rfind(' '), nullptr));
    }
    // One reveal for each of the five characters of "... a", the space included.
    ASSERT_EQ(times.size(), 5u) << mOutput;
    // The first two periods are each followed by another period and wait 0.2, the third is
    // followed by a space and waits 0.5. The gap between the space and the "a" is not checked.
    const float expected[] = {0.2f, 0.2f, 0.5f};
    // The tolerance is slightly more than one sixtieth of a second, so a reveal may land one
    // update early or late.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(times[i + 1] - times[i], expected[i], 1.01f / 60.0f) << i << "\n" << mOutput;

    // Four lines in a box two lines high scroll by at most two lines' height either way; short
    // content does not scroll.
    const std::vector<std::string> tall =
        Run("a\nb\nc\nd", {"--box", "Height=40", "--scroll", "-1000", "--scroll", "1000"});
    std::vector<std::string> scrolls;
    for (const std::string& line : tall)
    {
        if (line.rfind("scroll ", 0) == 0)
            scrolls.push_back(line);
    }
    ASSERT_EQ(scrolls.size(), 2u) << mOutput;
    // The largest scroll is read from the tool's own line and not computed here, which keeps the
    // test independent of the exact line height.
    const float max = std::strtof(scrolls[0].c_str() + scrolls[0].find(" max ") + 5, nullptr);
    EXPECT_GT(max, 0.0f) << mOutput;
    // Asking for -1000 must stop at the lower end, -max. The 7 skips "scroll ".
    EXPECT_EQ(std::strtof(scrolls[0].c_str() + 7, nullptr), -max) << mOutput;
    // The second request, 1000, must stop at 0, so the range is -max to 0. The space after the 0
    // keeps a value such as 0.5 from passing.
    EXPECT_EQ(scrolls[1].rfind("scroll 0 ", 0), 0u) << mOutput;

    const std::vector<std::string> shortText = Run("a", {"--box", "Height=40", "--scroll", "-50"});
    ASSERT_FALSE(shortText.empty());
    // The scroll result is the last line printed. With content shorter than the box both the
    // position and its limit are 0.
    EXPECT_EQ(shortText.back(), "scroll 0 max 0") << mOutput;
}

}  // namespace
}  // namespace vel
