#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/LuaTestState.h"

#include <gtest/gtest.h>
#include <lualib.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// The formats the texts name: Red a plain format, G1 and G2 grafts.
GUIComponentTextBox* Format(const char* name, bool graft)
{
    GUIComponentTextBox* format = TextSystem::CreateFormatContainer(name);
    format->mData.HasData = true;
    format->mData.Name = name;
    format->mData.Graft = graft;
    return format;
}

struct Seg
{
    std::string mText;
    bool mNewLine;
    bool mAfterFormatChange;
    const char* mFormat;  // the primary format's name; "" for the box
    const char* mGraft;   // "-" for none
};

// The layout of `text` in a box without a width (no wrapping); the box lives as long as the layout
// that points into it.
struct Layout
{
    explicit Layout(const char* text, bool markup = true)
    {
        mBox.mData.HasData = true;
        mBox.mData.Name = "Box";
        if (markup)
            mBox.SetText(text);
        else
            mBox.SetPlainText(text);
        mBox.GetLines();
    }

    size_t size() const { return mBox.mSegments.size(); }
    const TextSegment& operator[](size_t i) const { return mBox.mSegments[i]; }

    GUIComponentTextBox mBox;
};

void ExpectSegments(const Layout& layout, const std::vector<Seg>& expected)
{
    const std::vector<TextSegment>& segments = layout.mBox.mSegments;
    ASSERT_EQ(segments.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        const TextSegment& segment = segments[i];
        EXPECT_EQ(segment.mText, expected[i].mText);
        EXPECT_EQ(segment.mNewLine, expected[i].mNewLine);
        EXPECT_EQ(segment.mAfterFormatChange, expected[i].mAfterFormatChange);
        ASSERT_NE(segment.mFormat, nullptr);
        EXPECT_EQ(segment.mFormat->mData.Name, expected[i].mFormat[0] == '\0' ? "Box" : expected[i].mFormat);
        EXPECT_EQ(segment.mGraftFormat != nullptr ? segment.mGraftFormat->mData.Name : std::string("-"),
                  expected[i].mGraft);
    }
}

class TextMarkupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Format("Red", false);
        Format("G1", true);
        Format("G2", true);
        sControlTokens.insert("{UP}");
    }
};

TEST_F(TextMarkupTest, FormatSwitchesOpenSegmentsAndGraftsNest)
{
    ExpectSegments(Layout("x{#Red}y{#Prev}z"),
                   {{"x", false, false, "", "-"}, {"y", false, true, "Red", "-"}, {"z", false, true, "", "-"}});
    ExpectSegments(Layout("{#G1}x{#G2}y{#Prev}z"), {{"", false, false, "", "-"},
                                                    {"x", false, true, "", "G1"},
                                                    {"y", false, true, "", "G2"},
                                                    {"z", false, true, "", "G1"}});
    // Prev with nothing to pop returns to the box with no graft.
    ExpectSegments(Layout("a{#Prev}b"), {{"a", false, false, "", "-"}, {"b", false, true, "", "-"}});
    {
        test::AssertRecorder recorder;
        ExpectSegments(Layout("{#Nowhere}x"), {{"x", false, false, "", "-"}});
        EXPECT_TRUE(recorder.Saw("Format Nowhere does not exist."));
    }
    // Markup off: braces are text, icons and escapes still act.
    const Layout plain("{#Red}a \\n b", false);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].mText, "{#Red}a ");
    EXPECT_EQ(plain[1].mText, "b");
    EXPECT_TRUE(plain[1].mNewLine);
}

TEST_F(TextMarkupTest, GlyphTokensBecomeSegmentsAndOtherWordsStayText)
{
    for (const char* text : {"a{UP}b", "a{UP x}b"})
    {
        SCOPED_TRACE(text);
        ExpectSegments(Layout(text),
                       {{"a", false, false, "", "-"}, {"{UP}", false, false, "", "-"}, {"b", false, false, "", "-"}});
    }
    ExpectSegments(Layout("a{Nope}b"), {{"a{Nope}b", false, false, "", "-"}});
}

TEST_F(TextMarkupTest, EscapesBreakLinesAndShowBrackets)
{
    const Layout fixed("one \\break 20 two");
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_EQ(fixed[1].mText, "two");
    EXPECT_TRUE(fixed[1].mNewLine);
    EXPECT_EQ(fixed[1].mFixedLineHeight, 20.0f);

    // "\b" is no break: the escape shows nothing and "20" stays text.
    const Layout notBreak("one \\b 20");
    ASSERT_EQ(notBreak.size(), 1u);
    EXPECT_EQ(notBreak[0].mText, "one  20");

    ExpectSegments(Layout("\\[a\\] \\\"q"), {{"[a] \"q", false, false, "", "-"}});
    {
        test::AssertRecorder recorder;
        ExpectSegments(Layout("end\\"), {{"end", false, false, "", "-"}});
        EXPECT_TRUE(recorder.Saw("string terminates with a slash"));
    }
    {
        test::AssertRecorder recorder;
        ExpectSegments(Layout("a [open"), {{"a ", false, false, "", "-"}});
        EXPECT_TRUE(recorder.Saw("Missing close bracket ]"));
    }
    // An icon is a segment of its own, its path normalised, the blanks after it dropped.
    const Layout icon("x @GUI\\\\Icons\\\\Sword y");
    ASSERT_EQ(icon.size(), 3u);
    EXPECT_EQ(icon[1].mText, "@GUI/Icons/Sword");
    EXPECT_EQ(icon[2].mText, "y");
}

// Script values read the globals of the script host's Lua state.
class ScriptValueTest : public TextMarkupTest
{
protected:
    void SetUp() override
    {
        mLanguage = Language::sCurrent.mCode.c_str();
        ScriptManager::LuaInterface.state = test::OpenLuaTestState();
        luaL_openlibs(ScriptManager::LuaInterface.state);
        ASSERT_EQ(ScriptManager::LuaInterface.RunString("T = { Value = 5, Neg = -5, Half = 2.5, [5] = 'Five' } "
                                                        "Item = 'Sword' Num = 3",
                                                        "ScriptValueTest"),
                  0);
    }

    void TearDown() override
    {
        Language::SetLanguage(mLanguage);
        test::CloseLuaTestState(ScriptManager::LuaInterface.state);
    }

    std::string mLanguage;

    static std::string Shown(const char* text)
    {
        const Layout layout(text);
        std::string shown;
        for (const TextSegment& segment : layout.mBox.mSegments)
            shown += segment.mText;
        return shown;
    }
};

TEST_F(ScriptValueTest, ValuesShowAsTextsAndPercentages)
{
    struct Case
    {
        const char* mText;
        const char* mShown;
    };
    const Case cases[] = {
        {"{$T.Value:P}", "+5%"}, {"{$T.Neg:P}", "-5%"}, {"{$T.Neg:F}", "5%"},
        {"{$T.Half:F}", "2.5%"}, {"{$T.5}", "Five"},    {"[Sword2]{$Item}", "Sword2"},
        {"{$Item}", "Sword"},    {"{$T}", ""},          {"a {$Num} b", "a 3 b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.mText), c.mShown) << c.mText;

    Language::SetLanguage("tr");
    EXPECT_EQ(Shown("{$T.Value:P}"), "+%5");
    EXPECT_EQ(Shown("{$T.Neg:P}"), "-%5");
    EXPECT_EQ(Shown("{$T.Neg:F}"), "%5");
}

// A key is a table's index only when it is a whole number an index holds; keys that merely read as
// numbers (infinity, not-a-number, an integer past the index range) are names of fields.
TEST_F(ScriptValueTest, KeysAreIndicesOnlyWhenTheyAreIntegersInRange)
{
    ASSERT_EQ(ScriptManager::LuaInterface.RunString("K = { Inf = 'Endless', nan = 'Blank', Infinity = 'Forever', "
                                                    "['99999999999'] = 'Big', [7] = 'Seven', Huge = math.huge }",
                                                    "ScriptValueTest"),
              0);
    struct Case
    {
        const char* mText;
        const char* mShown;
    };
    const Case cases[] = {
        {"{$K.Inf}", "Endless"},     {"{$K.nan}", "Blank"}, {"{$K.Infinity}", "Forever"},
        {"{$K.99999999999}", "Big"}, {"{$K.7}", "Seven"},   {"{$K.Huge:F}", "inf%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.mText), c.mShown) << c.mText;

    test::AssertRecorder recorder;
    EXPECT_EQ(Shown("{$T.Inf}"), "T.Inf") << "a missing field, never an index";
    EXPECT_TRUE(recorder.Saw("Lua value doesn't exist: Inf."));
}

TEST_F(ScriptValueTest, MissingValuesShowTheirExpressionAfterTheReports)
{
    test::AssertRecorder recorder;
    EXPECT_EQ(Shown("{$Missing}"), "Missing");
    EXPECT_TRUE(recorder.Saw("Lua value doesn't exist: Missing."));
    EXPECT_TRUE(recorder.Saw("Missing is undefined."));
    recorder.Clear();
    // A key into something that is no table finds nothing and raises no Lua error.
    EXPECT_EQ(Shown("{$Num.Field}"), "Num.Field");
    EXPECT_TRUE(recorder.Saw("Lua value doesn't exist: Field."));
}

TEST_F(ScriptValueTest, DeepSubstitutionsStopAtTheLimitAndTheNextBuildStartsClean)
{
    // L1 shows "{$L2}", which is read again as markup, and so on down to L12.
    std::string chain;
    for (int i = 1; i < 12; ++i)
        chain += "L" + std::to_string(i) + " = '{$L" + std::to_string(i + 1) + "}' ";
    chain += "L12 = 'bottom'";
    ASSERT_EQ(ScriptManager::LuaInterface.RunString(chain.c_str(), "ScriptValueTest"), 0);
    EXPECT_EQ(Shown("{$L9}"), "bottom");
    {
        test::AssertRecorder recorder;
        // Ten open levels hold every builder: the brace inside the tenth is shown as written.
        EXPECT_EQ(Shown("{$L1}"), "{$L11}");
        EXPECT_TRUE(recorder.Saw("Out of string builders"));
    }
    // Nothing of the cut build is left behind.
    EXPECT_EQ(Shown("{$L9}"), "bottom");
    EXPECT_EQ(Shown("x{$T.Value:P}"), "x+5%");
}

TEST_F(ScriptValueTest, ABoxsOwnValuesAreGlobalsWhileItsTextIsLaidOut)
{
    GUIComponentTextBox box;
    box.mUsesLuaValues = true;
    box.SetLuaValue("Gold", Value(int32_t{12}));
    box.SetText("{$Gold} gold");
    ASSERT_EQ(box.GetLines().size(), 1u);
    EXPECT_EQ(box.mSegments[0].mText, "12 gold");
}

}  // namespace
}  // namespace vel
