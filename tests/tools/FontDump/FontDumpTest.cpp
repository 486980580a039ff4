// The font dump tool: the fixture tree's fonts as the game loads them (file order, the reports of
// missing, escaping and sizeless fonts, the handles' ratios, a language's own files and the
// fallback), the demo fonts of Content/ for two languages; what tools/SpriteFontTool ttf makes of
// the bundled font; the committed demo sprite fonts hold the sizes and characters scripts/demo-fonts
// defines, the bundled font's glyphs as the tool rasters them, and every character the demo's
// texts use. Nothing is compared with what the tool makes of a system font: those change with the
// system.
#include "Code/Helpers/utf8.h"
#include "Code/Rendering/SpriteFontWriter.h"
#include "Support/Pattern.h"
#include "Support/SpriteFontFile.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

// A demo font as scripts/demo-fonts writes it: the file under Content/Fonts/bin/en and the pixels
// to the em it is rasterised at.
struct DemoFont
{
    std::string mName;
    int32_t mSize = 0;
};

// The fonts scripts/demo-fonts writes, in its order, read from its "--size N Content/Fonts/bin/en/NAME.xnb"
// lines: the script is where their sizes are defined.
std::vector<DemoFont> DemoFontDefinitions()
{
    const std::vector<char> bytes = ReadAll(test::DataPath("../../scripts/demo-fonts"));
    const std::string script(bytes.begin(), bytes.end());
    const test::Pattern definition(R"(--size ([0-9]+) Content/Fonts/bin/en/([A-Za-z0-9]+)\.xnb)");
    std::vector<DemoFont> fonts;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
    {
        const std::vector<std::string> groups = definition.Search(line);
        if (!groups.empty())
            fonts.push_back({groups[2], std::stoi(groups[1])});
    }
    return fonts;
}

std::string DemoFontFile(const std::string& name)
{
    return test::DataPath("../../Content/Fonts/bin/en/" + name + ".xnb");
}

const std::string& BundledFont()
{
    static const std::string path = test::DataPath("../../Content/Fonts/ttf/DejaVuSansMono-Bold.ttf");
    return path;
}

test::SpriteFontSpec ReadFontFile(const std::string& path)
{
    test::SpriteFontSpec font;
    EXPECT_TRUE(test::ReadSpriteFontFile(ReadAll(path), font)) << path << " is no sprite font file of format 6";
    return font;
}

// The code points of UTF-8 text.
std::vector<uint32_t> CodePoints(const char* utf8, size_t size)
{
    std::vector<char32_t> decoded(size);
    decoded.resize(DecodeUtf8(decoded.data(), decoded.size(), utf8, size));
    return std::vector<uint32_t>(decoded.begin(), decoded.end());
}

// The code point of a glyph's character.
uint32_t CodePoint(const std::string& utf8)
{
    const std::vector<uint32_t> codes = CodePoints(utf8.data(), utf8.size());
    return codes.size() == 1 ? codes[0] : 0;
}

// The characters every demo font starts with, in order: printable ASCII, printable Latin-1, the
// dashes, quotes, ellipsis and euro sign of the texts.
std::vector<uint32_t> BaseCharacters()
{
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        codes.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        codes.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u, 0x20ACu})
        codes.push_back(c);
    return codes;
}

// The characters of Content/Fonts/ttf/LanguageNames.txt the base set lacks, white space left out,
// in code point order (the letters the demo fonts add).
std::vector<uint32_t> LanguageNameLetters()
{
    const std::vector<char> bytes = ReadAll(test::DataPath("../../Content/Fonts/ttf/LanguageNames.txt"));
    const std::vector<uint32_t> base = BaseCharacters();
    std::set<uint32_t> letters;
    for (const uint32_t code : CodePoints(bytes.data(), bytes.size()))
        if (code > 0x20 && std::find(base.begin(), base.end(), code) == base.end())
            letters.insert(code);
    return std::vector<uint32_t>(letters.begin(), letters.end());
}

// The ink of a glyph's cell: its texels' coverage, row by row. A demo font is white on
// transparent, premultiplied: every texel's four channels are equal, which `white` reports.
std::vector<uint8_t> GlyphInk(const test::SpriteFontSpec& font, const test::SpriteFontGlyphSpec& glyph, bool& white)
{
    std::vector<uint8_t> ink;
    const int32_t* bounds = glyph.mBounds;
    for (int32_t y = bounds[1]; y < bounds[1] + bounds[3]; ++y)
        for (int32_t x = bounds[0]; x < bounds[0] + bounds[2]; ++x)
        {
            const uint8_t* texel = &font.mTexels[static_cast<size_t>((y * font.mTextureWidth + x) * 4)];
            white = white && texel[0] == texel[3] && texel[1] == texel[3] && texel[2] == texel[3];
            ink.push_back(texel[3]);
        }
    return ink;
}

// What every glyph of a demo font holds, whatever font it came from: a cell inside the texture, a
// box as tall as the line whose top is the line's top, an advance of the em or less that is its
// kerning's sum, and white ink unless it is a space (plain or no-break).
void ExpectSoundGlyphs(const test::SpriteFontSpec& font)
{
    for (const test::SpriteFontGlyphSpec& glyph : font.mGlyphs)
    {
        SCOPED_TRACE(glyph.mUtf8);
        const int32_t* bounds = glyph.mBounds;
        ASSERT_TRUE(bounds[0] >= 0 && bounds[1] >= 0 && bounds[2] >= 0 && bounds[3] >= 0 &&
                    bounds[0] + bounds[2] <= font.mTextureWidth && bounds[1] + bounds[3] <= font.mTextureHeight);
        EXPECT_EQ(glyph.mCropping[2], bounds[2]);
        EXPECT_EQ(glyph.mCropping[3], font.mLineSpacing);
        // The ink stays within the line (an accent on a capital may reach a rounded pixel above).
        EXPECT_GE(glyph.mCropping[1], -1);
        EXPECT_LE(glyph.mCropping[1] + bounds[3], font.mLineSpacing);
        EXPECT_EQ(glyph.mKerning[1], static_cast<float>(bounds[2]));
        const float advance = glyph.mKerning[0] + glyph.mKerning[1] + glyph.mKerning[2];
        EXPECT_GT(advance, 0.0f);
        EXPECT_LE(advance, static_cast<float>(font.mFontSize));
        bool white = true;
        const std::vector<uint8_t> ink = GlyphInk(font, glyph, white);
        EXPECT_TRUE(white);
        const bool inked = std::any_of(ink.begin(), ink.end(), [](uint8_t coverage) { return coverage > 0; });
        EXPECT_EQ(inked, glyph.mUtf8 != " " && glyph.mUtf8 != "\xC2\xA0");
    }
}

// Makes a font of the bundled font with the tool, with `letters` added (none when empty).
test::SpriteFontSpec WriteBundledFont(const test::TempDir& folder, int32_t size, const std::vector<uint32_t>& letters)
{
    std::vector<std::string> arguments = {"ttf", BundledFont(), "--size", std::to_string(size),
                                          folder.File("Bundled.xnb")};
    if (!letters.empty())
    {
        std::string text;
        for (uint32_t code : letters)
            text += test::EncodeUtf8(code);
        folder.Write("Letters.txt", text);
        arguments.insert(arguments.end(), {"--more", BundledFont(), folder.File("Letters.txt")});
    }
    const test::ToolRun run = test::RunTool("SpriteFontTool", arguments, test::ToolErrors::Merge);
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    return ReadFontFile(folder.File("Bundled.xnb"));
}

// The tool's font of the bundled monospace font at 20 pixels to the em: the base characters in
// order, each 12 pixels wide (the monospace font's advance is six tenths of an em), lines 24 apart,
// and no texel of ink outside the glyphs' cells.
TEST(FontDumpToolTest, TheFontToolRastersTheBundledFontAsItsMetricsSay)
{
    const test::TempDir folder;
    const test::SpriteFontSpec font = WriteBundledFont(folder, 20, {});
    EXPECT_EQ(font.mFontSize, 20);
    EXPECT_EQ(font.mLineSpacing, 24);
    EXPECT_EQ(font.mSpacing, 0.0f);
    std::vector<uint32_t> codes;
    for (const test::SpriteFontGlyphSpec& glyph : font.mGlyphs)
        codes.push_back(CodePoint(glyph.mUtf8));
    EXPECT_EQ(codes, BaseCharacters());
    ASSERT_NO_FATAL_FAILURE(ExpectSoundGlyphs(font));
    std::vector<bool> cell(font.mTexels.size() / 4, false);
    for (const test::SpriteFontGlyphSpec& glyph : font.mGlyphs)
    {
        EXPECT_EQ(glyph.mKerning[0] + glyph.mKerning[1] + glyph.mKerning[2], 12.0f) << glyph.mUtf8;
        for (int32_t y = glyph.mBounds[1]; y < glyph.mBounds[1] + glyph.mBounds[3]; ++y)
            for (int32_t x = glyph.mBounds[0]; x < glyph.mBounds[0] + glyph.mBounds[2]; ++x)
                cell[static_cast<size_t>(y * font.mTextureWidth + x)] = true;
    }
    size_t stray = 0;
    for (size_t texel = 0; texel < cell.size(); ++texel)
        stray += !cell[texel] && font.mTexels[texel * 4 + 3] != 0 ? 1 : 0;
    EXPECT_EQ(stray, 0u);
    // The ink's edges are where the font's outlines put them: "g" reaches below the baseline "l"
    // stands on, "-" lies between the baseline and the x-height.
    auto box = [&font](const char* utf8) {
        for (const test::SpriteFontGlyphSpec& glyph : font.mGlyphs)
            if (glyph.mUtf8 == utf8)
                return glyph;
        ADD_FAILURE() << utf8;
        return test::SpriteFontGlyphSpec{};
    };
    const int32_t baseline = box("l").mCropping[1] + box("l").mBounds[3];
    EXPECT_GT(box("g").mCropping[1] + box("g").mBounds[3], baseline);
    EXPECT_GT(box("-").mCropping[1], box("x").mCropping[1]);
    EXPECT_LT(box("-").mCropping[1] + box("-").mBounds[3], baseline);
}

// The committed demo fonts are what scripts/demo-fonts defines and Content/Game/Fonts.sjson names:
// the script writes every font the game loads, each file holds the size the script rasterises it
// at, lines 1.2 sizes apart, and exactly the base characters with the letters of the languages'
// names. Each glyph the bundled font has is the one the tool rasters from it now, to the pixel in
// its box and within a little in its coverage (the rasteriser is a system library); the letters the
// bundled font lacks (those of the Chinese, Japanese and Korean names, from a system font when
// scripts/demo-fonts ran) are checked for what any glyph must hold.
TEST(FontDumpToolTest, TheDemoSpriteFontsAreWhatTheirDefinitionsSay)
{
    const std::vector<DemoFont> fonts = DemoFontDefinitions();
    const test::ToolRun loaded = RunFontDump({test::DataPath("../../Content"), "--language", "en"});
    ASSERT_EQ(loaded.mExitCode, 0) << loaded.mOutput;
    std::set<std::string> named;
    for (const std::string& line : loaded.LinesStartingWith("font "))
        named.insert(line.substr(line.find(" file en/") + 9, line.find(" sprite ") - line.find(" file en/") - 9));
    std::set<std::string> defined;
    for (const DemoFont& font : fonts)
        defined.insert(font.mName);
    ASSERT_EQ(defined.size(), fonts.size());
    EXPECT_EQ(defined, named) << loaded.mOutput;

    std::vector<uint32_t> expected = BaseCharacters();
    const std::vector<uint32_t> letters = LanguageNameLetters();
    expected.insert(expected.end(), letters.begin(), letters.end());
    // Below the CJK blocks the letters (Greek, Cyrillic, Latin) come from the bundled font.
    std::vector<uint32_t> bundledLetters;
    std::copy_if(letters.begin(), letters.end(), std::back_inserter(bundledLetters),
                 [](uint32_t code) { return code < 0x2E80; });
    ASSERT_FALSE(bundledLetters.empty());
    ASSERT_LT(bundledLetters.size(), letters.size());

    const test::TempDir folder;
    for (const DemoFont& definition : fonts)
    {
        SCOPED_TRACE(definition.mName);
        const test::SpriteFontSpec font = ReadFontFile(DemoFontFile(definition.mName));
        EXPECT_EQ(font.mFontSize, definition.mSize) << "run scripts/demo-fonts";
        EXPECT_EQ(font.mLineSpacing, static_cast<int32_t>(std::lround(definition.mSize * 1.2)));
        std::vector<uint32_t> codes;
        for (const test::SpriteFontGlyphSpec& glyph : font.mGlyphs)
            codes.push_back(CodePoint(glyph.mUtf8));
        EXPECT_EQ(codes, expected) << "run scripts/demo-fonts";
        ASSERT_NO_FATAL_FAILURE(ExpectSoundGlyphs(font));

        const test::SpriteFontSpec bundled = WriteBundledFont(folder, definition.mSize, bundledLetters);
        ASSERT_NO_FATAL_FAILURE(ExpectSoundGlyphs(bundled));
        EXPECT_EQ(bundled.mLineSpacing, font.mLineSpacing);
        for (const test::SpriteFontGlyphSpec& made : bundled.mGlyphs)
        {
            SCOPED_TRACE(made.mUtf8);
            const auto committed = std::find_if(font.mGlyphs.begin(), font.mGlyphs.end(),
                                                [&made](const auto& glyph) { return glyph.mUtf8 == made.mUtf8; });
            ASSERT_NE(committed, font.mGlyphs.end());
            EXPECT_EQ(std::vector<int32_t>(committed->mCropping, committed->mCropping + 4),
                      std::vector<int32_t>(made.mCropping, made.mCropping + 4));
            EXPECT_EQ(std::vector<float>(committed->mKerning, committed->mKerning + 3),
                      std::vector<float>(made.mKerning, made.mKerning + 3));
            ASSERT_EQ(committed->mBounds[2], made.mBounds[2]);
            ASSERT_EQ(committed->mBounds[3], made.mBounds[3]);
            bool white = true;
            const std::vector<uint8_t> ink = GlyphInk(font, *committed, white);
            const std::vector<uint8_t> madeInk = GlyphInk(bundled, made, white);
            // Coverage differs by no more than an edge's antialiasing: on average less than a
            // sixteenth of full over the box. Another glyph, or the same one moved by a pixel, is
            // far off.
            int64_t difference = 0;
            for (size_t i = 0; i < ink.size(); ++i)
                difference += std::abs(static_cast<int32_t>(ink[i]) - static_cast<int32_t>(madeInk[i]));
            EXPECT_LE(difference * 16, static_cast<int64_t>(ink.size()) * 255) << "run scripts/demo-fonts";
        }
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
    const std::vector<DemoFont> fonts = DemoFontDefinitions();
    ASSERT_FALSE(fonts.empty());
    for (const DemoFont& font : fonts)
    {
        SCOPED_TRACE(font.mName);
        const test::ToolRun run = test::RunTool("SpriteFontTool", {"measure", DemoFontFile(font.mName), characters},
                                                test::ToolErrors::Discard);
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
