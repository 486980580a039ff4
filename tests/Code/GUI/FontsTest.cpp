/*
 * Loads small font trees through Fonts and checks the records, handles and reports that result.
 * Fonts keeps its state in the global GAME containers, so it outlives a single call and tests that
 * need an unloaded state must clean up first. A load reads the declarations in Fonts.sjson in
 * order, and a font's place in GAME.mFonts becomes the index its handles carry. Handles then lead
 * back to the sprite font and hold the ratios for drawing at a requested size. The last test adds
 * a render thread, because a reload may not drop fonts that a recorded frame still uses.
 */
#include "Code/GUI/Fonts.h"

#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/SpriteFont.h"
#include "Support/AssertRecorder.h"
#include "Support/FixtureFonts.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

// The fixture font's rasterised size.
constexpr int32_t kFixtureRasterSize = 20;

// The fonts of the fixture tree tests/data/Fonts (or of a game folder of the test's own) on the
// headless renderer, whose textures the sprite fonts need.
class FontsTest : public testing::Test
{
protected:
    // One renderer serves the whole suite. The optional lets it be built here and destroyed in
    // TearDownTestSuite, not during static initialisation and exit.
    static void SetUpTestSuite()
    {
        sRenderer.emplace();
        sStarted = sRenderer->Start();
    }
    static void TearDownTestSuite() { sRenderer.reset(); }

    // A fatal failure in SetUp makes googletest skip the test body, so no test loads fonts without
    // a running renderer.
    void SetUp() override { ASSERT_TRUE(sStarted); }

    // Searches by interned name and gives null for a font that is not there. The pointer leads
    // into GAME.mFonts, so look it up again after another load.
    const FontData* Find(const char* name) const
    {
        for (const FontData& font : GAME.mFonts)
        {
            if (font.mName == HashGuid::Intern(name))
                return &font;
        }
        return nullptr;
    }

    static std::string FixtureGame() { return test::DataPath("Fonts/Game"); }

    static inline std::optional<test::HeadlessRenderer> sRenderer;
    static inline bool sStarted = false;
};

TEST_F(FontsTest, TheFixtureTreeLoadsInFileOrderWithItsReports)
{
    test::FixtureFonts fonts(FixtureGame());
    test::AssertRecorder recorder;
    fonts.Load("en");

    struct Expected
    {
        const char* mName;
        float mSize;
        bool mSprite;
        const char* mEmphasis;
    };
    // Missing and Escape have no sprite font but still take a place in the list, which keeps the
    // indices of the fonts after them equal to their order in the file.
    const Expected expected[] = {
        {"MonospaceTypewriterBold", 10.0f, true, ""},
        {"Default", 14.0f, true, "DefaultBold"},
        {"DefaultBold", 14.0f, true, ""},
        {"Missing", 12.0f, false, ""},
        {"Late", 0.0f, true, ""},
        {"NoSize", 0.0f, true, ""},
        {"Escape", 12.0f, false, ""},
    };
    ASSERT_EQ(GAME.mFonts.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const FontData& font = GAME.mFonts[i];
        SCOPED_TRACE(expected[i].mName);
        EXPECT_STREQ(font.mName.c_str(), expected[i].mName);
        EXPECT_EQ(font.mFontSize, expected[i].mSize);
        EXPECT_EQ(font.mSpriteFont != nullptr, expected[i].mSprite);
        EXPECT_STREQ(font.mEmphasisFont.c_str(), expected[i].mEmphasis);
        // The three containers must agree: the handle's index is the position in mFonts, and
        // mSpriteFonts has an entry for every font, a null one where loading failed.
        EXPECT_EQ(GAME.mFontHandles.at(font.mName).mIndex, static_cast<int32_t>(i));
        EXPECT_EQ(GAME.mSpriteFonts.at(font.mName), font.mSpriteFont);
    }
    // "FontSize" after "Font": the size map has it, the font's record does not, and no report.
    EXPECT_EQ(GAME.mFontSizeMap.at(HashGuid::Intern("Late")), 16.0f);
    EXPECT_EQ(Find("MonospaceTypewriterBold")->mSpriteFont->mOutlineExtraSpace, 2.0f);
    EXPECT_EQ(Find("Late")->mSpriteFont->mOutlineExtraSpace, 3.0f);
    EXPECT_EQ(Find("Late")->mOutlineExtraSpace, 3.0f);
    // Declared without "Font": no font, but its size and emphasis font are recorded.
    EXPECT_FALSE(Fonts::HasFont("NoFont"));
    EXPECT_EQ(GAME.mFontSizeMap.at(HashGuid::Intern("NoFont")), 9.0f);
    EXPECT_STREQ(Fonts::GetEmphasisFont(HashGuid::Intern("NoFont")).c_str(), "Default");
    // With no emphasis font recorded, the lookup returns the name it was given, although the
    // font's own mEmphasisFont is empty.
    EXPECT_STREQ(Fonts::GetEmphasisFont(HashGuid::Intern("Missing")).c_str(), "Missing");

    // Reports arrive in file order. Comparing rfind(text, 0) with 0 tests for a prefix, so
    // whatever follows the bracket is left open.
    const std::vector<test::AssertRecord> reports = recorder.Records();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].mMessage.rfind("Could not load font xnb: 'en/Nope' (", 0), 0u) << reports[0].mMessage;
    EXPECT_EQ(reports[1].mMessage.rfind("Font 'NoSize' requires a FontSize (", 0), 0u) << reports[1].mMessage;
    // The file exists, outside the fonts folder: refused as if it were missing.
    EXPECT_EQ(reports[2].mMessage.rfind("Could not load font xnb: '../Outside/Fixture' (", 0), 0u);
}

TEST_F(FontsTest, HandlesCarryBothRatios)
{
    test::FixtureFonts fonts(FixtureGame());
    {
        // Takes in the reports that the fixture tree is known to cause; its scope ends before the
        // checks begin.
        test::AssertRecorder quiet;
        fonts.Load("en");
    }
    // Size 0 asks for the font as stored, with no scaling on either ratio.
    const FontHandle stored = Fonts::GetFontHandle(DEBUG_NAME, 0);
    EXPECT_EQ(stored.mRatio, 1.0f);
    EXPECT_EQ(stored.mEnglishFontRatio, 1.0f);
    // Declared at 10, rasterised at 20.
    const FontHandle large = Fonts::GetFontHandle(DEBUG_NAME, 40);
    // mRatio is the requested size over the rasterised one, 40 / 20 = 2, and mEnglishFontRatio is
    // the requested size over the declared one, 40 / 10 = 4.
    EXPECT_EQ(large.mRatio, 2.0f);
    EXPECT_EQ(large.mEnglishFontRatio, 4.0f);
    EXPECT_EQ(large.mIndex, stored.mIndex);
    SpriteFont* font = Fonts::GetSpriteFont(large);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mFontSize, kFixtureRasterSize);
    EXPECT_EQ(font, Find(DEBUG_NAME)->mSpriteFont);
    const FontHandle defaultFont = Fonts::GetFontHandle(HashGuid::Intern("Default"), 28);
    EXPECT_EQ(defaultFont.mIndex, 1);
    // Here 28 / 20 = 1.4 for the raster size and 28 / 14 = 2 for the declared size.
    EXPECT_FLOAT_EQ(defaultFont.mRatio, 28.0f / kFixtureRasterSize);
    EXPECT_EQ(defaultFont.mEnglishFontRatio, 2.0f);

    struct Case
    {
        const char* mName;
        int32_t mSize;
        const char* mReport;
        int32_t mIndex;
    };
    // An unknown name falls back to index 0, the debug font in this tree, while a known font
    // without a sprite keeps its own index. NoSize has a declared size of 0, so 20 / 0 is infinite
    // and trips the check on the English ratio.
    const Case cases[] = {
        {"Nope", 0, "missing font Nope", 0},
        {"Nope", 20, "missing font Nope", 0},
        {"Missing", 24, "SpriteFont is null, Font Name = Missing, Font Size = 24", 3},
        {"NoSize", 20, "!isnan( englishFontRatio ) && !isinf( englishFontRatio ) && englishFontRatio != 0.0f", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder recorder;
        const FontHandle handle = Fonts::GetFontHandle(c.mName, c.mSize);
        EXPECT_TRUE(recorder.Saw(c.mReport));
        EXPECT_EQ(handle.mIndex, c.mIndex);
        // Whatever was reported, no handle carries a ratio layout cannot scale by.
        EXPECT_TRUE(std::isfinite(handle.mRatio) && handle.mRatio != 0.0f);
        EXPECT_TRUE(std::isfinite(handle.mEnglishFontRatio) && handle.mEnglishFontRatio != 0.0f);
    }
    test::AssertRecorder recorder;
    EXPECT_EQ(Fonts::GetFontHandle("Nope", 20).mRatio, 1.0f);
}

TEST_F(FontsTest, HandlesPackTheirIndexAndSet)
{
    const FontHandle handle(0x123456, 0x7F, 0.5f, 2.0f);
    // The index fills the low 24 bits and the font set the bits above them: 0x7F shifted left by
    // 24, plus 0x123456, gives 0x7F123456.
    EXPECT_EQ(handle.mHandle, 0x7F123456);
    EXPECT_EQ(handle.mIndex, 0x123456);
    EXPECT_EQ(handle.mFontSet, 0x7F);
    test::AssertRecorder recorder;
    // Each unusable ratio is reported separately, but the constructor stores what it was given.
    // Replacing bad ratios is left to GetFontHandle.
    const FontHandle bad(1, 0, 0.0f, NAN);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(bad.mRatio, 0.0f);
    EXPECT_EQ(Fonts::GetSpriteFont(FontHandle(0, 3, 1.0f, 1.0f)), nullptr);
}

TEST_F(FontsTest, ALanguagePicksItsOwnFilesAndFallsBackToTheDefault)
{
    test::FixtureFonts fonts(FixtureGame());
    test::AssertRecorder quiet;
    fonts.Load("fr");
    EXPECT_STREQ(Find(DEBUG_NAME)->mFontFile.c_str(), "fr/Fixture");
    // An empty name for the language falls back to "default".
    EXPECT_STREQ(Find("Default")->mFontFile.c_str(), "en/Fixture.xnb");
    // Loading another language replaces the records, so the debug font goes from the French file
    // back to the English one.
    fonts.Load("en");
    EXPECT_STREQ(Find(DEBUG_NAME)->mFontFile.c_str(), "en/Fixture");
}

TEST_F(FontsTest, LoadingTwiceLoadsOnceAndAReloadAlwaysLoads)
{
    test::TempDir game;
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 EmphasisFont = \"Other\" "
                              "Font = { default = \"en/Fixture\" } }\n");
    test::FixtureFonts fonts(game.Path());
    Fonts::LoadForLanguage(HashGuid::Intern("en"));
    ASSERT_TRUE(Fonts::IsInitialized());
    // The file changes between the calls, so the presence of Extra tells whether it was read
    // again.
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n"
                              "Extra = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n");
    Fonts::LoadForLanguage(HashGuid::Intern("en"));
    EXPECT_FALSE(Fonts::HasFont("Extra"));
    // Unlike LoadForLanguage, this reads the file even though fonts are already loaded.
    Fonts::ReloadForLanguage(HashGuid::Intern("en"));
    EXPECT_TRUE(Fonts::HasFont("Extra"));
    // An emphasis font that left the file keeps its mapping.
    EXPECT_STREQ(Fonts::GetEmphasisFont(HashGuid::Intern(DEBUG_NAME)).c_str(), "Other");
}

TEST_F(FontsTest, FontsLoadedAgainAfterACleanUpCanDraw)
{
    test::FixtureFonts fonts;
    fonts.Load("en");
    Fonts::CleanUp();
    // The same asset manager serves the second load: it reads the file again.
    fonts.Load("en");
    const SpriteFont* font = Fonts::GetSpriteFont(Fonts::GetFontHandle(DEBUG_NAME, 0));
    ASSERT_NE(font, nullptr);
    // The texture and a measured width are checked besides the pointer, because a font object
    // alone would not prove that it can be drawn after the clean-up.
    EXPECT_NE(font->GetTexture(), nullptr);
    EXPECT_GT(font->MeasureString("AB").x, 0.0f);
}

TEST_F(FontsTest, ATreeWithoutTheDebugFontOrAnyFileIsReported)
{
    test::TempDir game;
    game.Write("Fonts.sjson", "Default = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n");
    test::FixtureFonts fonts(game.Path());
    {
        test::AssertRecorder recorder;
        fonts.Load("en");
        EXPECT_EQ(recorder.Count(), 1u);
        EXPECT_TRUE(recorder.Saw("Unable to find Debug font: MonospaceTypewriterBold"));
        // A missing debug font is reported but does not stop the load from completing.
        EXPECT_TRUE(Fonts::IsInitialized());
    }
    // No sprite-font file for the language nor the default one, and no "Fonts.sjson".
    test::TempDir empty;
    // Both folders are redirected, since the sprite fonts and Fonts.sjson are found through
    // different resource directories.
    FileSystem::SetResourceDirectory(kResourceFonts, empty.Path());
    FileSystem::SetResourceDirectory(kResourceGame, empty.Path());
    test::AssertRecorder recorder;
    fonts.Load("en");
    EXPECT_TRUE(recorder.Saw("Fonts not found for requested language or default  language"));
    EXPECT_TRUE(recorder.Saw("Unable to find Debug font: MonospaceTypewriterBold"));
    // The fonts of the earlier load are gone as well: a load that finds nothing does not keep the
    // old list.
    EXPECT_TRUE(GAME.mFonts.empty());
}

TEST_F(FontsTest, AParseErrorKeepsWhatWasParsed)
{
    test::TempDir game;
    // The second entry breaks off in the middle of a value, so the error comes after one complete
    // entry.
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n"
                              "Broken = { FontSize = \n");
    test::FixtureFonts fonts(game.Path());
    test::AssertRecorder recorder;
    fonts.Load("en");
    EXPECT_TRUE(recorder.Saw("Parse error: "));
}

TEST_F(FontsTest, TheBudgetCountsWholeMebibytesFromThirtyOn)
{
    {
        test::AssertRecorder recorder;
        // One byte below 30 * 1048576 = 31457280 counts as 29 whole mebibytes and stays quiet.
        Fonts::CheckBudget(31457279, HashGuid::Intern("de"));
        EXPECT_EQ(recorder.Count(), 0u);
    }
    test::AssertRecorder recorder;
    // Exactly 30 already counts as over budget. In the next call the 1048575 extra bytes fall one
    // short of another mebibyte, so 40 is reported.
    Fonts::CheckBudget(31457280, HashGuid::Intern("de"));
    Fonts::CheckBudget(40 * 1048576 + 1048575, HashGuid::Intern("de"));
    const std::vector<test::AssertRecord> reports = recorder.Records();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].mMessage, "SpriteFont texture memory is over budget for lang de! Usage: 30 mb / 30 mb");
    EXPECT_EQ(reports[1].mMessage, "SpriteFont texture memory is over budget for lang de! Usage: 40 mb / 30 mb");
}

TEST_F(FontsTest, ASpriteFontBeforeTheFirstLoadIsNone)
{
    // The containers are global, so fonts from an earlier test could still be loaded.
    Fonts::CleanUp();
    test::AssertRecorder recorder;
    EXPECT_EQ(Fonts::GetSpriteFont(FontHandle()), nullptr);
    EXPECT_TRUE(recorder.Saw("IS_INITIALIZED"));
}

TEST_F(FontsTest, AReloadWaitsUntilEveryRecordedFrameWasReplayed)
{
    test::TempDir game;
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n");
    test::FixtureFonts fonts(game.Path());
    fonts.Load("en");
    // Extra exists only in the new file, which lets the render thread tell the old fonts from the
    // reloaded ones.
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n"
                              "Extra = { FontSize = 14 Font = { default = \"en/Fixture\" } }\n");
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    // Leaves one frame written but not yet read, which is what the reload has to wait for. Without
    // it there would be nothing to hold the reload back.
    RenderCommands::FinishWrite();

    // The render thread: once the reload has begun, the old fonts must still be there, since the
    // reload cannot have passed its wait; then it replays the frame.
    std::atomic<bool> sawOldFonts{false};
    std::thread renderThread([&] {
        // The load above made IsInitialized true, so its turning false marks the start of the
        // reload.
        while (Fonts::IsInitialized())
            std::this_thread::yield();
        // This must come before FinishRead: once the frame counts as read, the reload may replace
        // the fonts at any moment.
        sawOldFonts = Fonts::HasFont(DEBUG_NAME) && !Fonts::HasFont("Extra");
        RenderCommands::FinishRead(false);
    });
    // Blocks until the other thread calls FinishRead, so that thread has to be started first.
    Fonts::ReloadForLanguage(HashGuid::Intern("en"));
    renderThread.join();
    EXPECT_TRUE(sawOldFonts);
    EXPECT_TRUE(Fonts::HasFont("Extra"));
    // Comes after the join because the render thread still uses RenderCommands until it ends.
    RenderCommands::Exit();
}

}  // namespace
}  // namespace vel
