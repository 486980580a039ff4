#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/FixtureFonts.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"
#include "Support/TestTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Layouts in a fixed-advance debug font (tests/data/GUI/Fonts: 10 wide at size 20), so that widths
// are counted in characters.
class TextLineBreakTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sRenderer.emplace();
        sStarted = sRenderer->Start();
        if (!sStarted)
            return;
        sFonts.emplace(test::DataPath("GUI/Game"));
        FileSystem::SetResourceDirectory(kResourceFonts, test::DataPath("GUI/Fonts/bin"));
        sFonts->Load("en");
        // English and its break rules ("!" never begins a line, "+" never ends one).
        Language::SetLanguage("en");
    }

    static void TearDownTestSuite()
    {
        sFonts.reset();
        sTextures.clear();
        sRenderer.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(sStarted);
        mBox.mData.HasData = true;
        mBox.mData.Name = "Box";
        mBox.mData.FontSize = 20;
        mBox.SetFont(DebugFontId());
        const SpriteFont* font = Fonts::GetSpriteFont(mBox.mFontHandle);
        ASSERT_NE(font, nullptr);
        mAdvance = mBox.MeasureSegmentText(TextSegment{}, "a");
        ASSERT_EQ(mAdvance, 10.0f);
        ASSERT_FLOAT_EQ(mBox.MeasureSegmentText(TextSegment{}, "!! !"), 4.0f * mAdvance);
    }

    const std::vector<TextSegment>& LayOut(const char* text, float widthInCharacters)
    {
        mBox.mData.Width = widthInCharacters * mAdvance;
        mBox.SetText(text);
        return mBox.RelayoutAndGetLines();
    }

    std::vector<std::string> Texts(const std::vector<TextSegment>& segments) const
    {
        std::vector<std::string> texts;
        for (const TextSegment& segment : segments)
            texts.push_back((segment.mNewLine ? "|" : "") + segment.mText);
        return texts;
    }

    static inline std::optional<test::HeadlessRenderer> sRenderer;
    static inline std::optional<test::FixtureFonts> sFonts;
    static inline bool sStarted = false;
    // Pictures the tests give the fonts' asset manager; they outlive it.
    static inline std::vector<std::unique_ptr<Texture2D>> sTextures;
    GUIComponentTextBox mBox;
    float mAdvance = 0.0f;
};

TEST_F(TextLineBreakTest, AWordThatDoesNotFitStartsTheNextLine)
{
    const std::vector<TextSegment>& segments = LayOut("one two three", 10.0f);
    EXPECT_EQ(Texts(segments), (std::vector<std::string>{"one two ", "|", "three"}));
    EXPECT_EQ(segments[2].mAdvance, 0.0f);
    EXPECT_FLOAT_EQ(segments[0].mLineWidth, 8.0f * mAdvance);
    EXPECT_FLOAT_EQ(mBox.mContentWidth, 8.0f * mAdvance);
}

TEST_F(TextLineBreakTest, BreakRulesDecideWhereLinesBreak)
{
    struct Case
    {
        const char* mText;
        float mWidth;
        std::vector<std::string> mTexts;
    };
    const Case cases[] = {
        // "!" may not begin a line: "oui" goes down with it.
        {"aaa bbb oui !", 12.0f, {"aaa bbb", "|", "oui ", "!"}},
        // On a line that began with a break the same text overflows instead.
        {"x \\n aaa bbb oui !", 12.0f, {"x ", "|aaa bbb oui !"}},
        // Too wide for any line: it keeps a line of its own.
        {"abcdefghijkl mn", 5.0f, {"abcdefghijkl ", "|", "mn"}},
        // No width: no wrapping, but line feeds still break.
        {"one two three four five six\nseven", 0.0f, {"one two three four five six", "|", "seven"}},
        // A line feed after a plus sign (no break may follow it) does not break.
        {"a+\nb", 0.0f, {"a+b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(LayOut(c.mText, c.mWidth)), c.mTexts) << c.mText;
}

// Japanese breaks between any two ideographs, but a closing mark or small kana never begins a line
// and an opening bracket never ends one: the character beside it moves to the next line with it.
TEST_F(TextLineBreakTest, CjkTextBreaksBetweenCharactersButKeepsMarksWithTheirNeighbours)
{
    struct Case
    {
        const char* mText;
        float mWidth;
        std::vector<std::string> mLines;
    };
    const Case cases[] = {
        {"一丁七万三上", 4.0f, {"一丁七万", "三上"}},
        // "。" may not begin a line: "万" goes down with it.
        {"一丁七万。", 4.0f, {"一丁七", "万。"}},
        // Small kana "ッ" neither.
        {"一丁七万ッ", 4.0f, {"一丁七", "万ッ"}},
        // "「" may not end a line: it goes down to the word it opens.
        {"一丁七「万」", 4.0f, {"一丁七", "「万」"}},
        // Latin words inside Japanese text still break at spaces only.
        {"一 abcd ef", 5.0f, {"一 ", "abcd ", "ef"}},
    };
    Language::SetLanguage("ja");
    for (const Case& c : cases)
    {
        std::vector<std::string> lines;
        for (const TextSegment& segment : LayOut(c.mText, c.mWidth))
        {
            if (lines.empty() || segment.mNewLine)
                lines.emplace_back();
            lines.back() += segment.mText;
        }
        EXPECT_EQ(lines, c.mLines) << c.mText;
    }
    Language::SetLanguage("en");
}

// Ends the frame being recorded: the text budget starts again.
void EndFrame()
{
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    RenderCommands::FinishRead(false);
}

// The draw requests of one Draw of the box, in a frame of its own.
std::vector<DrawRequest> Recorded(GUIComponentTextBox& box)
{
    EndFrame();
    std::vector<DrawRequest> requests;
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    DrawManager::sRecorder = [&requests](const DrawRequest& request) {
        if (request.mKind != DrawRequest::Kind::Begin && request.mKind != DrawRequest::Kind::End)
            requests.push_back(request);
    };
    box.Draw();
    DrawManager::sRecorder = nullptr;
    DrawManager::End();
    EndFrame();
    return requests;
}

std::vector<DrawRequest> TextRuns(const std::vector<DrawRequest>& requests)
{
    std::vector<DrawRequest> texts;
    for (const DrawRequest& request : requests)
    {
        if (request.mKind == DrawRequest::Kind::Text)
            texts.push_back(request);
    }
    return texts;
}

TEST_F(TextLineBreakTest, RightJustifiedLinesStartAtThePenLessTheirWidth)
{
    mBox.Show();
    mBox.SetPosition(Vector2(300.0f, 100.0f));
    mBox.mData.TextJustification = Justification::RIGHT;
    mBox.mData.VerticalJustification = VerticalJustification::TOP;
    LayOut("abcd \\n xy", 0.0f);
    const std::vector<DrawRequest> texts = TextRuns(Recorded(mBox));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].mText, "abcd ");
    EXPECT_FLOAT_EQ(texts[0].mStart.x, 300.0f - 5.0f * mAdvance);
    EXPECT_EQ(texts[1].mText, "xy");
    EXPECT_FLOAT_EQ(texts[1].mStart.x, 300.0f - 2.0f * mAdvance);
    EXPECT_GT(texts[1].mStart.y, texts[0].mStart.y);

    // A box of font size 0 draws nothing.
    mBox.mData.FontSize = 0;
    EXPECT_TRUE(Recorded(mBox).empty());
}

// The lines of a layout: each one's texts joined, and its width (the largest mLineWidth of its
// segments).
struct Line
{
    std::string mText;
    float mWidth = 0.0f;
};
std::vector<Line> Lines(const std::vector<TextSegment>& segments)
{
    std::vector<Line> lines(1);
    for (const TextSegment& segment : segments)
    {
        if (segment.mNewLine)
            lines.emplace_back();
        lines.back().mText += segment.mText;
        lines.back().mWidth = std::max(lines.back().mWidth, segment.mLineWidth);
    }
    return lines;
}

// A line of one word that broke before it keeps its width: the content width counts it, and it is
// justified and hit by its width.
TEST_F(TextLineBreakTest, ALineOfOneWordKeepsItsWidth)
{
    const std::vector<Line> lines = Lines(LayOut("a abcdefghi b", 10.0f));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].mText, "abcdefghi ");
    EXPECT_FLOAT_EQ(lines[1].mWidth, 10.0f * mAdvance);
    EXPECT_FLOAT_EQ(mBox.mContentWidth, 10.0f * mAdvance);

    mBox.Show();
    mBox.SetPosition(Vector2(300.0f, 100.0f));
    mBox.mData.VerticalJustification = VerticalJustification::TOP;
    struct Case
    {
        Justification mJustification;
        float mSecondLineX;
    };
    for (const Case& c : {Case{Justification::RIGHT, 200.0f}, Case{Justification::CENTER, 250.0f}})
    {
        mBox.mData.TextJustification = c.mJustification;
        LayOut("a abcdefghi b", 10.0f);
        const std::vector<DrawRequest> texts = TextRuns(Recorded(mBox));
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1].mText, "abcdefghi ");
        EXPECT_FLOAT_EQ(texts[1].mStart.x, c.mSecondLineX);
        const Rectangle rect = mBox.GetTextRect();
        EXPECT_EQ(rect.width, 100);
        EXPECT_LE(rect.x, static_cast<int32_t>(c.mSecondLineX)) << "the hit area covers the long line";
    }
}

// A break found back in the segments of the line keeps what the current segment already holds on
// the new line: no line runs past the wrap width.
TEST_F(TextLineBreakTest, ABackwardsBreakCountsTheCurrentSegmentsText)
{
    GUIComponentTextBox* red = TextSystem::CreateFormatContainer("Red");
    ASSERT_NE(red, nullptr);
    red->mData.HasData = true;
    red->mData.Name = "Red";
    red->mData.Graft = false;
    red->mData.FontSize = 20;
    red->SetFont(DebugFontId());
    const std::vector<Line> lines = Lines(LayOut("{#Red}aaa b{#Prev}cc{#Red}dd ! ee ff gg hh", 10.0f));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].mText, "aaa b");
    EXPECT_EQ(lines[1].mText, "ccdd ! ee ");
    EXPECT_EQ(lines[2].mText, "ff gg hh");
    EXPECT_FLOAT_EQ(lines[1].mWidth, 10.0f * mAdvance);
    for (const Line& line : lines)
        EXPECT_LE(line.mWidth, 10.0f * mAdvance) << line.mText;
    EXPECT_FLOAT_EQ(mBox.mContentWidth, 10.0f * mAdvance);
}

// Text on a thing fades with its owner's body colour under OpacityWithOwner (on by default).
TEST_F(TextLineBreakTest, TextTakesItsOwnersOpacity)
{
    Thing owner;
    owner.EnsureBody()->SetColor(Color(255, 255, 255, 128));
    mBox.Show();
    mBox.SetPosition(Vector2(0.0f, 100.0f));
    mBox.mAttachedThing = &owner;
    ASSERT_TRUE(mBox.mData.OpacityWithOwner);
    LayOut("abc", 0.0f);
    std::vector<DrawRequest> texts = TextRuns(Recorded(mBox));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].mColor.Alpha(), 128, 1);
    mBox.mData.OpacityWithOwner = false;
    texts = TextRuns(Recorded(mBox));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].mColor.Alpha(), 255);
    mBox.mAttachedThing = nullptr;
}

// A key without a picture of its own shows the blank key cap with the key's name over its middle.
TEST_F(TextLineBreakTest, AKeyCapGlyphCarriesTheKeysName)
{
    Controls::Initialize();
    const std::string blank = GetBlankKeyGlyph().c_str();
    const Control* lettered = nullptr;
    for (const auto& [id, control] : Controls::sControlsById)
    {
        HashGuid glyph;
        float scale = 0.0f;
        float extra = 0.0f;
        if (control == nullptr || control->mGlyphToken.empty())
            continue;
        control->GetGlyph(glyph, scale, extra);
        const char* name = control->GetKeyDisplayName();
        if (glyph == GetBlankKeyGlyph() && name != nullptr && name[0] != '\0' && name[0] != '\\')
        {
            lettered = control;
            break;
        }
    }
    ASSERT_NE(lettered, nullptr) << "no control is bound to a key drawn as a blank cap";
    ASSERT_NE(GameAssetManager::sInstance, nullptr);
    test::MakeTestTexture(*GameAssetManager::sInstance, sTextures, "Dev/Missing", 8, 8);
    test::MakeTestTexture(*GameAssetManager::sInstance, sTextures, blank.c_str(), 40, 40);
    // Frame records for the cap's sprite.
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());

    mBox.Show();
    mBox.SetPosition(Vector2(0.0f, 100.0f));
    mBox.mData.TextJustification = Justification::LEFT;
    LayOut(("a" + lettered->mGlyphToken + "b").c_str(), 0.0f);
    const std::vector<DrawRequest> requests = Recorded(mBox);
    const std::vector<DrawRequest> texts = TextRuns(requests);
    ASSERT_EQ(texts.size(), 3u) << lettered->mGlyphToken;
    EXPECT_EQ(texts[0].mText, "a");
    EXPECT_EQ(texts[1].mText, lettered->GetKeyDisplayName());
    EXPECT_EQ(texts[2].mText, "b");
    EXPECT_EQ(requests.size() - texts.size(), 1u);  // the cap
    // The name is centred on the cap, which lies between the letters.
    const float capLeft = texts[0].mStart.x + mAdvance;
    const float capWidth = texts[2].mStart.x - capLeft;
    const float nameWidth = mBox.MeasureSegmentText(TextSegment{}, lettered->GetKeyDisplayName());
    EXPECT_GT(capWidth, 0.0f);
    EXPECT_FLOAT_EQ(texts[1].mStart.x + nameWidth / 2.0f, capLeft + capWidth / 2.0f);
    RenderCommands::Exit();
}

// An icon written against the next word ("key@Arrow name") never ends a line apart from it: when
// the word overflows, the icon starts the next line and the word follows it there, unless the two
// do not fit a line together.
TEST_F(TextLineBreakTest, AnIconGluedToTheNextWordGoesToTheNextLineWithIt)
{
    ASSERT_NE(GameAssetManager::sInstance, nullptr);
    test::MakeTestTexture(*GameAssetManager::sInstance, sTextures, "Test/Arrow", 20, 20);
    LayOut("aaaa@Test/Arrow bbbb", 0.0f);
    ASSERT_EQ(Texts(mBox.GetLines()), (std::vector<std::string>{"aaaa", "@Test/Arrow", "bbbb"}));
    const float icon = mBox.GetLines()[1].mIconWidth / mAdvance;
    ASSERT_GT(icon, 0.0f);

    struct Case
    {
        const char* mText;
        float mWidth;
        std::vector<std::string> mTexts;
    };
    const Case cases[] = {
        {"aaaa@Test/Arrow bbbb", 8.0f + icon + 0.5f, {"aaaa", "@Test/Arrow", "bbbb"}},
        {"aaaa@Test/Arrow bbbb", 6.0f + icon, {"aaaa", "|@Test/Arrow", "bbbb"}},
        {"x aaaa@Test/Arrow bbbb", 8.0f + icon, {"x aaaa", "|@Test/Arrow", "bbbb"}},
        // The icon and its word are wider than a line: the word alone goes down.
        {"aaaa@Test/Arrow bbbbbbbb", 4.0f + icon, {"aaaa", "@Test/Arrow", "", "|", "bbbbbbbb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(LayOut(c.mText, c.mWidth)), c.mTexts) << c.mText << " in " << c.mWidth;

    // Drawn: the icon at the second line's start, the word right after it on the same line.
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    mBox.Show();
    mBox.SetPosition(Vector2(0.0f, 100.0f));
    mBox.mData.TextJustification = Justification::LEFT;
    LayOut("aaaa@Test/Arrow bbbb", 6.0f + icon);
    EndFrame();
    std::vector<DrawRequest> texts;
    std::vector<Vector2> sprites;
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    DrawManager::sRecorder = [&](const DrawRequest& request) {
        if (request.mKind == DrawRequest::Kind::Text)
            texts.push_back(request);
        else if (request.mKind == DrawRequest::Kind::Drawable)
            if (const Drawable* sprite = DrawManager::GetDrawable(request.mDrawableIndex))
                sprites.push_back(Vector2(sprite->mPosition.x, sprite->mPosition.y));
    };
    mBox.Draw();
    DrawManager::sRecorder = nullptr;
    DrawManager::End();
    EndFrame();
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(texts[1].mText, "bbbb");
    EXPECT_FLOAT_EQ(texts[1].mStart.x, texts[0].mStart.x + icon * mAdvance) << "the word follows its icon";
    EXPECT_GT(texts[1].mStart.y, texts[0].mStart.y) << "on the next line";
    EXPECT_FLOAT_EQ(sprites[0].x, texts[0].mStart.x + icon * mAdvance / 2.0f) << "the icon starts that line";
    EXPECT_GT(sprites[0].y, texts[0].mStart.y);
    RenderCommands::Exit();
}

TEST_F(TextLineBreakTest, TextDrawnTooSmallIsReportedAfterSixtyFramesThenOutlined)
{
    mBox.Show();
    mBox.mData.FontSize = 10;  // 10 px at two thirds is below 13
    mBox.SetFont(DebugFontId());
    LayOut("small", 0.0f);
    test::AssertRecorder recorder;
    for (int frame = 1; frame <= 59; ++frame)
        Recorded(mBox);
    EXPECT_EQ(recorder.Count(), 0u);
    const std::vector<DrawRequest> sixtieth = Recorded(mBox);
    EXPECT_TRUE(recorder.Saw("px is too small!"));
    EXPECT_EQ(TextRuns(sixtieth).size(), sixtieth.size());
    const std::vector<DrawRequest> later = Recorded(mBox);
    EXPECT_EQ(later.size() - TextRuns(later).size(), 4u);  // the outline's four edges
    EXPECT_EQ(recorder.Count(), 1u);

    // A signed number is never reported.
    recorder.Clear();
    LayOut("+ 12 - 3", 0.0f);
    for (int frame = 0; frame < 70; ++frame)
        Recorded(mBox);
    EXPECT_EQ(recorder.Count(), 0u);
}

}  // namespace
}  // namespace vel
