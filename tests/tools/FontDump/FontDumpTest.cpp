// The font dump tool: the fixture tree's fonts as the game loads them (file order, the reports of
// missing, escaping and sizeless fonts, the handles' ratios, a language's own files and the
// fallback), the demo fonts of Content/ for two languages, the committed demo sprite fonts are
// what tools/SpriteFontTool ttf writes now from the bundled font and the system font of the
// languages' own names (scripts/demo-fonts writes them again), and they hold every character the
// demo's texts use.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

test::ToolRun RunFontDump(const std::vector<std::string>& arguments)
{
    return test::RunTool("FontDump", arguments, test::ToolErrors::Discard);
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(FontDumpToolTest, TheFixtureTreeListsItsFontsReportsAndHandles)
{
    const std::string fixture = test::DataPath("Fonts/Game/Fonts.sjson");
    const test::ToolRun run =
        RunFontDump({test::DataPath("Fonts"), "--language", "en", "--handle", "MonospaceTypewriterBold", "0",
                     "--handle", "MonospaceTypewriterBold", "40", "--handle", "Nope", "0", "--reload", "fr"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> en = {
        "ASSERT Could not load font xnb: 'en/Nope' (" + fixture + ":20)",
        "ASSERT Font 'NoSize' requires a FontSize (" + fixture + ":29)",
        "ASSERT Could not load font xnb: '../Outside/Fixture' (" + fixture + ":39)",
        "font 0 MonospaceTypewriterBold size 10 outline 2 file en/Fixture sprite ok emphasis none",
        "font 1 Default size 14 outline 0 file en/Fixture.xnb sprite ok emphasis DefaultBold",
        "font 2 DefaultBold size 14 outline 0 file en/Fixture.xnb sprite ok emphasis none",
        "font 3 Missing size 12 outline 0 file en/Nope sprite null emphasis none",
        "font 4 Late size 0 outline 3 file fr/Fixture sprite ok emphasis none",
        "font 5 NoSize size 0 outline 0 file en/Fixture.xnb sprite ok emphasis none",
        "font 6 Escape size 12 outline 0 file ../Outside/Fixture sprite null emphasis none",
        "memory 49152",
        "handle MonospaceTypewriterBold 0 index 0 set 0 ratio 1 english 1",
        "handle MonospaceTypewriterBold 40 index 0 set 0 ratio 2 english 4",
        "ASSERT missing font Nope",
        "handle Nope 0 index 0 set 0 ratio 1 english 1",
    };
    std::vector<std::string> expected = en;
    // The reload for "fr": its own file for the debug font, the default one where its name is empty.
    for (std::string line : en)
    {
        if (line.rfind("font 0 ", 0) == 0)
            line = "font 0 MonospaceTypewriterBold size 10 outline 2 file fr/Fixture sprite ok emphasis none";
        else if (line.rfind("memory ", 0) == 0)
            line = "memory 32768";
        expected.push_back(line);
    }
    EXPECT_EQ(run.mLines, expected) << run.mOutput;
}

TEST(FontDumpToolTest, TheDemoFontsLoadForEveryLanguageWithoutAReport)
{
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        const test::ToolRun run = RunFontDump({test::DataPath("../../Content"), "--language", language, "--measure",
                                               "Default", "Hello, world!", "--handle", "P22UndergroundSCMedium", "22"});
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
        const std::vector<std::string> fonts = {
            "font 0 MonospaceTypewriterBold size 14 outline 0 file en/MonospaceTypewriterBold sprite ok emphasis none",
            "font 1 Default size 14 outline 0 file en/Default sprite ok emphasis P22UndergroundSCMedium",
            "font 2 P22UndergroundSCMedium size 22 outline 0 file en/P22UndergroundSCMedium sprite ok emphasis none",
        };
        ASSERT_GE(run.mLines.size(), fonts.size() + 3);
        EXPECT_EQ(std::vector<std::string>(run.mLines.begin(), run.mLines.begin() + 3), fonts);
        // Rasterised at 40, asked at 22.
        EXPECT_TRUE(run.Has("handle P22UndergroundSCMedium 22 index 2 set 0 ratio 0.55 english 1")) << run.mOutput;
        const std::string measure = run.Line("measure Default ");
        float width = 0.0f;
        float height = 0.0f;
        ASSERT_EQ(std::sscanf(measure.c_str(), "measure Default %f %f", &width, &height), 2) << measure;
        EXPECT_GT(width, 0.0f);
        EXPECT_GT(height, 0.0f);
    }
}

struct DemoFont
{
    const char* mName;
    const char* mSize;
};
const DemoFont kDemoFonts[] = {{"MonospaceTypewriterBold", "20"}, {"Default", "20"}, {"P22UndergroundSCMedium", "40"}};

// The system font scripts/demo-fonts takes the Chinese, Japanese and Korean letters of the
// languages' own names from.
const char* const kLanguageNameFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string DemoFontFile(const DemoFont& font)
{
    return test::DataPath(std::string("../../Content/Fonts/bin/en/") + font.mName + ".xnb");
}

TEST(FontDumpToolTest, TheDemoSpriteFontsAreCurrent)
{
    const test::TempDir folder;
    for (const DemoFont& font : kDemoFonts)
    {
        SCOPED_TRACE(font.mName);
        const std::string written = folder.File(std::string(font.mName) + ".xnb");
        ASSERT_EQ(test::RunTool("SpriteFontTool",
                                {"ttf", test::DataPath("../../Content/Fonts/ttf/DejaVuSansMono-Bold.ttf"), "--size",
                                 font.mSize, written, "--more", kLanguageNameFont,
                                 test::DataPath("../../Content/Fonts/ttf/LanguageNames.txt")},
                                test::ToolErrors::Discard)
                      .mExitCode,
                  0)
            << "scripts/setup installs " << kLanguageNameFont;
        const std::vector<char> bytes = ReadAll(written);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(ReadAll(DemoFontFile(font)), bytes) << "run scripts/demo-fonts";
    }
}

// Every character inside the double quotes of the demo's texts and screens (every language), once.
std::string DemoTextCharacters()
{
    std::string characters;
    std::set<std::string> seen;
    const std::filesystem::path game = test::DataPath("../../Content/Game");
    for (const char* folder : {"Text", "GUI"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(game / folder))
        {
            if (entry.path().extension() != ".sjson")
                continue;
            const std::vector<char> bytes = ReadAll(entry.path().string());
            bool quoted = false;
            for (size_t i = 0; i < bytes.size(); ++i)
            {
                const char c = bytes[i];
                if (c == '"' || c == '\n')
                {
                    quoted = c == '"' && !quoted;
                    continue;
                }
                if (!quoted)
                    continue;
                if (c == '\\')
                {
                    ++i;
                    continue;
                }
                size_t length = 1;
                while (i + length < bytes.size() && (static_cast<unsigned char>(bytes[i + length]) & 0xC0) == 0x80)
                    ++length;
                const std::string character(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(i + length));
                if (static_cast<unsigned char>(c) >= 0x20 && seen.insert(character).second)
                    characters += character;
                i += length - 1;
            }
        }
    return characters;
}

TEST(FontDumpToolTest, EveryDemoFontHoldsEveryCharacterOfTheDemoTexts)
{
    const std::string characters = DemoTextCharacters();
    // The German texts are part of the set, and so are the languages' own names ("日本語", "Русский").
    ASSERT_NE(characters.find("\xC3\xBC"), std::string::npos) << characters;
    ASSERT_NE(characters.find("\xE6\x97\xA5"), std::string::npos) << characters;
    ASSERT_NE(characters.find("\xD0\xA0"), std::string::npos) << characters;
    for (const DemoFont& font : kDemoFonts)
    {
        SCOPED_TRACE(font.mName);
        const test::ToolRun run =
            test::RunTool("SpriteFontTool", {"measure", DemoFontFile(font), characters}, test::ToolErrors::Discard);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
    }
}

TEST(FontDumpToolTest, TheFontToolRefusesWhatIsNoFontAndSizesOutOfRange)
{
    const test::TempDir folder;
    folder.Write("NotAFont.ttf", "plain text, no font tables");
    folder.Write("Kana.txt", "\xE3\x81\x8B\xE3\x81\xAA");
    const std::string ttf = test::DataPath("../../Content/Fonts/ttf/DejaVuSansMono-Bold.ttf");
    struct Case
    {
        std::vector<std::string> mArguments;
        int mExitCode;
    };
    const Case cases[] = {
        {{"ttf", folder.File("NotAFont.ttf"), "--size", "20", folder.File("out.xnb")}, 1},
        {{"ttf", folder.File("Missing.ttf"), "--size", "20", folder.File("out.xnb")}, 1},
        {{"ttf", ttf, "--size", "0", folder.File("out.xnb")}, 2},
        {{"ttf", ttf, "--size", "500", folder.File("out.xnb")}, 2},
        {{"ttf", ttf, "--scale", "20", folder.File("out.xnb")}, 2},
        // Letters neither font has, and a fallback that is no font or is missing.
        {{"ttf", ttf, "--size", "20", folder.File("out.xnb"), "--more", ttf, folder.File("Kana.txt")}, 1},
        {{"ttf", ttf, "--size", "20", folder.File("out.xnb"), "--more", folder.File("NotAFont.ttf"),
          folder.File("Kana.txt")},
         1},
        {{"ttf", ttf, "--size", "20", folder.File("out.xnb"), "--more", folder.File("Missing.ttf"),
          folder.File("Kana.txt")},
         1},
        {{"ttf", ttf, "--size", "20", folder.File("out.xnb"), "--more", ttf}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mArguments[1] + " " + c.mArguments[3]);
        EXPECT_EQ(test::RunTool("SpriteFontTool", c.mArguments, test::ToolErrors::Discard).mExitCode, c.mExitCode);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.xnb")));
}

TEST(FontDumpToolTest, BadArgumentsAreRefused)
{
    EXPECT_EQ(RunFontDump({}).mExitCode, 2);
    EXPECT_EQ(RunFontDump({test::DataPath("Fonts")}).mExitCode, 2);
    EXPECT_EQ(RunFontDump({test::DataPath("Fonts"), "--language", "en", "--handle", "Default"}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
