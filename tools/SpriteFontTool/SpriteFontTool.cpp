// Writes, measures and draws sprite fonts (compiled content files):
//
//   SpriteFontTool write [--version 5|6] OUT
//   SpriteFontTool write --fixed ADVANCE --size N OUT
//   SpriteFontTool ttf FONT.ttf --size N OUT [--more FALLBACK.ttf LETTERS.txt]
//   SpriteFontTool measure FILE TEXT...
//   SpriteFontTool draw FILE TEXT OUT.png
//
// write: the fixture font of the tests (tests/Code/Rendering/SpriteFontWriter.h) in the given
// format version (6 by default); with --fixed, a font in which every character of printable ASCII,
// Latin-1, the general punctuation block and a CJK range is ADVANCE pixels wide and N high.
// ttf: printable ASCII (U+0020 to U+007E), printable Latin-1 (U+00A0 to U+00FF), dashes, quotes,
// the ellipsis and the euro sign rasterised from the TrueType font FONT.ttf at N pixels to the em,
// as white on transparent, lines 1.2 N apart; the font's size is N. With --more, every other
// character of the UTF-8 file LETTERS.txt joins them (white space skipped), taken from FONT.ttf
// where it has it and else from FALLBACK.ttf (a collection's first font), on the same baseline.
// The demo fonts (scripts/demo-fonts) are made this way from the bundled font, with the letters of
// the languages' own names from a system font.
// measure: reads FILE with the game's content reader (the font is named after the file, without
// its folder and extension) and prints "size <w> <h> count <n>" for each TEXT; the font's reports
// (a missing character, once per character) print as "ASSERT <message>" before the line.
// draw: draws TEXT in white at (4, 4), scale 1, with the Default effect on a headless 128x64 swap
// chain cleared to opaque black, writes the picture to OUT.png and prints "ink <x> <y> <w> <h>",
// the bounds of the pixels that differ from black ("ink none" for none). The camera puts mesh space
// onto the swap chain's pixels one to one.
//
// Both readers run the real renderer headless (SDL's offscreen driver). A file the reader refuses
// prints its reports and exits with status 1; bad arguments exit with status 2.
#include "../../tests/Code/Rendering/SpriteFontWriter.h"
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/PictureProbes.h"
#include "../Common/SpriteFontFile.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/utf8.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"
#include "Platform/Os/ProgramPath.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kSwapWidth = 128;
constexpr uint32_t kSwapHeight = 64;
constexpr float kTextX = 4.0f;
constexpr float kTextY = 4.0f;
constexpr uint32_t kBytesPerPixel = 4;

int Usage()
{
    fprintf(stderr, "usage: SpriteFontTool write [--version 5|6] OUT\n"
                    "       SpriteFontTool write --fixed ADVANCE --size N OUT\n"
                    "       SpriteFontTool ttf FONT.ttf --size N OUT [--more FALLBACK.ttf LETTERS.txt]\n"
                    "       SpriteFontTool measure FILE TEXT...\n"
                    "       SpriteFontTool draw FILE TEXT OUT.png\n");
    return 2;
}

bool WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    FileStream file;
    if (!file.OpenPath(path, kFileWrite | kFileBinary) || file.Write(bytes.data(), bytes.size()) != bytes.size())
    {
        fprintf(stderr, "cannot write %s\n", path);
        return false;
    }
    return true;
}

int Write(int argc, char** argv)
{
    if (argc == 7 && strcmp(argv[2], "--fixed") == 0 && strcmp(argv[4], "--size") == 0)
    {
        const int advance = atoi(argv[3]);
        const int size = atoi(argv[5]);
        if (advance <= 0 || size <= 0)
            return Usage();
        return WriteBytes(argv[6], test::MakeFixedAdvanceFontFile(advance, size)) ? 0 : 1;
    }
    test::FixtureFontOptions options;
    int next = 2;
    if (argc == 5 && strcmp(argv[2], "--version") == 0)
    {
        const int version = atoi(argv[3]);
        if (version != 5 && version != 6)
            return Usage();
        options.mVersion = static_cast<uint8_t>(version);
        next = 4;
    }
    if (argc != next + 1)
        return Usage();
    return WriteBytes(argv[next], test::MakeFixtureFontFile(options)) ? 0 : 1;
}

// The characters of the demo fonts: printable ASCII, the printable half of Latin-1 and the
// punctuation German and English texts set (dashes, quotes, the ellipsis) with the euro sign, then
// the other characters of `more` (UTF-8) in code point order, each once, white space skipped.
std::vector<uint32_t> TtfCharacters(const std::string& more)
{
    std::vector<uint32_t> characters;
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
        characters.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        characters.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u, 0x20ACu})
        characters.push_back(c);
    std::vector<char32_t> decoded(more.size());
    decoded.resize(DecodeUtf8(decoded.data(), decoded.size(), more.data(), more.size()));
    std::set<uint32_t> extra;
    for (char32_t c : decoded)
        if (c > 0x20 && c != 0x7F && c != kReplacementCharacter &&
            std::find(characters.begin(), characters.end(), static_cast<uint32_t>(c)) == characters.end())
            extra.insert(static_cast<uint32_t>(c));
    characters.insert(characters.end(), extra.begin(), extra.end());
    return characters;
}

// One TrueType font of the file's bytes (a collection's first), scaled to `size` pixels to the em.
struct TtfFace
{
    stbtt_fontinfo mInfo{};
    float mScale = 0.0f;

    bool Open(const std::vector<uint8_t>& file, int32_t size)
    {
        const int offset = file.empty() ? -1 : stbtt_GetFontOffsetForIndex(file.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&mInfo, file.data(), offset))
            return false;
        mScale = stbtt_ScaleForMappingEmToPixels(&mInfo, static_cast<float>(size));
        return true;
    }
};

constexpr int32_t kTtfPad = 3;
constexpr float kTtfLineSpacing = 1.2f;

// The font's characters rasterised at `size` pixels to the em, as premultiplied white on
// transparent, packed in rows `atlasWidth` texels wide. Each glyph's quad is its ink box: the
// cropping places it below the line's top (the ascent), the kerning holds its left bearing, its
// width and the rest of the advance. Lines are 1.2 ems apart. A character `file` lacks comes from
// `fallback` (when given) on the same baseline. False when a file is not a font or neither has one
// of the characters.
bool MakeTtfFont(const std::vector<uint8_t>& file, const std::vector<uint8_t>* fallback, const std::string& more,
                 int32_t size, int32_t atlasWidth, test::SpriteFontSpec& spec)
{
    TtfFace main;
    TtfFace second;
    if (!main.Open(file, size) || (fallback != nullptr && !second.Open(*fallback, size)))
    {
        fprintf(stderr, "not a TrueType font\n");
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&main.mInfo, &ascent, &descent, &lineGap);
    const auto baseline = static_cast<int32_t>(std::lround(static_cast<float>(ascent) * main.mScale));
    const auto lineHeight = static_cast<int32_t>(std::lround(static_cast<float>(size) * kTtfLineSpacing));
    struct Placed
    {
        uint32_t mCharacter;
        const TtfFace* mFace;
        int mGlyph;
        int32_t mX;
        int32_t mY;
        int32_t mBox[4];  // x0, y0, x1, y1 from the pen on the baseline, y down
        int32_t mAdvance;
    };
    std::vector<Placed> placed;
    int32_t x = kTtfPad;
    int32_t y = kTtfPad;
    int32_t rowHeight = 0;
    for (uint32_t c : TtfCharacters(more))
    {
        const TtfFace* face = &main;
        int glyph = stbtt_FindGlyphIndex(&main.mInfo, static_cast<int>(c));
        if (glyph == 0 && c != ' ' && fallback != nullptr)
        {
            face = &second;
            glyph = stbtt_FindGlyphIndex(&second.mInfo, static_cast<int>(c));
        }
        if (glyph == 0 && c != ' ')
        {
            fprintf(stderr, "the font has no glyph for U+%04X\n", c);
            return false;
        }
        Placed p{c, face, glyph, 0, 0, {0, 0, 0, 0}, 0};
        int advance = 0;
        int bearing = 0;
        const float scale = face->mScale;
        stbtt_GetGlyphHMetrics(&face->mInfo, glyph, &advance, &bearing);
        p.mAdvance = static_cast<int32_t>(std::lround(static_cast<float>(advance) * scale));
        stbtt_GetGlyphBitmapBox(&face->mInfo, glyph, scale, scale, &p.mBox[0], &p.mBox[1], &p.mBox[2], &p.mBox[3]);
        const int32_t width = std::max(p.mBox[2] - p.mBox[0], 0);
        const int32_t height = std::max(p.mBox[3] - p.mBox[1], 0);
        // A glyph that cannot fit a row of the atlas (or a box no em could hold) is a broken font.
        if (width + 2 * kTtfPad > atlasWidth || height > 4 * size)
        {
            fprintf(stderr, "the glyph for U+%04X is %dx%d pixels\n", c, width, height);
            return false;
        }
        if (x + width + kTtfPad > atlasWidth)
        {
            x = kTtfPad;
            y += rowHeight + kTtfPad;
            rowHeight = 0;
        }
        p.mX = x;
        p.mY = y;
        x += width + kTtfPad;
        rowHeight = std::max(rowHeight, height);
        placed.push_back(p);
    }
    spec.mTextureWidth = atlasWidth;
    spec.mTextureHeight = y + rowHeight + kTtfPad;
    spec.mTexels.assign(static_cast<size_t>(spec.mTextureWidth) * static_cast<size_t>(spec.mTextureHeight) * 4, 0);
    std::vector<uint8_t> coverage;
    for (const Placed& p : placed)
    {
        const int32_t width = std::max(p.mBox[2] - p.mBox[0], 0);
        const int32_t height = std::max(p.mBox[3] - p.mBox[1], 0);
        if (width > 0 && height > 0)
        {
            coverage.assign(static_cast<size_t>(width * height), 0);
            stbtt_MakeGlyphBitmap(&p.mFace->mInfo, coverage.data(), width, height, width, p.mFace->mScale,
                                  p.mFace->mScale, p.mGlyph);
            for (int32_t ty = 0; ty < height; ++ty)
                for (int32_t tx = 0; tx < width; ++tx)
                {
                    const size_t texel = (static_cast<size_t>(p.mY + ty) * static_cast<size_t>(atlasWidth) +
                                          static_cast<size_t>(p.mX + tx)) *
                                         4;
                    std::fill_n(spec.mTexels.begin() + static_cast<std::ptrdiff_t>(texel), 4,
                                coverage[static_cast<size_t>(ty * width + tx)]);
                }
        }
        const auto left = static_cast<float>(p.mBox[0]);
        spec.mGlyphs.push_back(
            {test::EncodeUtf8(p.mCharacter),
             {p.mX, p.mY, width, height},
             {p.mBox[0], baseline + p.mBox[1], width, lineHeight},
             {left, static_cast<float>(width), static_cast<float>(p.mAdvance) - left - static_cast<float>(width)}});
    }
    spec.mLineSpacing = lineHeight;
    spec.mSpacing = 0.0f;
    spec.mFontSize = size;
    return true;
}

// The whole file at `path`; empty (with a line on standard error) when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const char* path)
{
    FileStream in;
    std::vector<uint8_t> file;
    if (in.OpenPath(path, kFileRead | kFileBinary) && in.GetSize() > 0)
    {
        file.resize(static_cast<size_t>(in.GetSize()));
        if (in.Read(file.data(), file.size()) != file.size())
            file.clear();
    }
    if (file.empty())
        fprintf(stderr, "cannot read %s\n", path);
    return file;
}

int Ttf(int argc, char** argv)
{
    const bool withMore = argc == 9 && strcmp(argv[6], "--more") == 0;
    if ((argc != 6 && !withMore) || strcmp(argv[3], "--size") != 0)
        return Usage();
    const int size = atoi(argv[4]);
    if (size < 6 || size > 96)
        return Usage();
    const std::vector<uint8_t> file = ReadWholeFile(argv[2]);
    if (file.empty())
        return 1;
    std::vector<uint8_t> fallback;
    std::string more;
    if (withMore)
    {
        fallback = ReadWholeFile(argv[7]);
        const std::vector<uint8_t> letters = ReadWholeFile(argv[8]);
        if (fallback.empty() || letters.empty())
            return 1;
        more.assign(letters.begin(), letters.end());
    }
    // Wide enough that the largest sizes stay within a few hundred rows.
    const int32_t atlasWidth = size > 32 ? 1024 : 512;
    test::SpriteFontSpec spec;
    if (!MakeTtfFont(file, withMore ? &fallback : nullptr, more, size, atlasWidth, spec))
        return 1;
    return WriteBytes(argv[5], test::MakeSpriteFontFile(spec)) ? 0 : 1;
}

// The real renderer on a hidden window of SDL's offscreen driver, with the draw manager's textures
// and shader effects, and a small frame ring for the render meshes of text.
class HeadlessRendering
{
public:
    bool Start()
    {
        if (!mRenderer.Open("SpriteFontTool", kSwapWidth, kSwapHeight))
            return false;
        TextureHandleManager::Init();
        DrawManager::Load();
        RenderCommandCapacities capacities;
        for (uint32_t& count : capacities.mCommands)
            count = 1;
        capacities.mOrder = 2;
        capacities.mDrawables = 2;
        capacities.mDrawableExts = 2;
        capacities.mRenderMeshes = 1024;
        capacities.mStaticMeshes = 1;
        capacities.mMeshBuildList = 1;
        RenderCommands::Initialize(capacities);
        return true;
    }

private:
    HeadlessToolRenderer mRenderer;
};

int Measure(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    HeadlessRendering rendering;
    if (!rendering.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        return 1;
    }
    SpriteFont* font = ReadSpriteFontFile(argv[2]);
    if (!font)
        return 1;
    for (int i = 3; i < argc; ++i)
    {
        Vector2 size;
        uint64_t count = 0;
        font->MeasureText(std::string(argv[i]), size, count);
        printf("size %g %g count %llu\n", size.x, size.y, static_cast<unsigned long long>(count));
    }
    TextureHandleManager::FreeSpriteFont(font);
    return 0;
}

// One frame: the swap chain cleared to opaque black by the text's batch, the text's glyphs.
void DrawTextFrame(const SpriteFont& font, const char* text)
{
    // The batch draws into the swap chain itself, not into the target a full-screen blit copies.
    ConfigOptions::UseSwapchainBlit = false;
    if (!ForgeRenderer::CmdRecord_BeginFrame())
        return;
    RenderTarget2D* target = ForgeRenderer::GetSwapChainTarget();
    const uint8_t defaultEffect = static_cast<uint8_t>(ShaderEffectType::Default);
    ForgeRenderer::SetRenderTargets(target, nullptr, nullptr);
    ForgeRenderer::SetViewport(0, 0, static_cast<int32_t>(kSwapWidth), static_cast<int32_t>(kSwapHeight));
    ForgeRenderer::SetClearActions(1, 0, false, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    ForgeRenderer::SetShaderEffect(defaultEffect);
    ForgeRenderer::SetLast2DEffect(defaultEffect);
    ForgeRenderer::SetBlendState(ForgeCommonBlendState::AlphaBlend);
    ForgeRenderer::SetDepthState(ForgeCommonDepthState::None);
    ForgeRenderer::SetScissorEnabled(0);
    // The isometric view halves the ground's depth axis on screen: doubling clip y, with the
    // camera a quarter down, gives one pixel per unit of mesh space from the top-left corner.
    ForgeRenderer::SetTransform(Matrix4::Scale(1.0f, 2.0f, 1.0f));
    ForgeRenderer::SetCameraPosition(kSwapWidth * 0.5f, kSwapHeight * 0.25f, 0.0f);
    ForgeRenderer::SetCameraZoom(1.0f);
    ForgeRenderer::UpdateCameraMatrices();

    TextDrawable drawable;
    drawable.mText = text;
    drawable.mFont = const_cast<SpriteFont*>(&font);
    drawable.mPosition = Vector2(kTextX, kTextY);
    const uint32_t meshes = RenderCommands::GetFreeRenderMeshCount();
    font.Draw(drawable);
    ForgeRenderer::CmdRecord_End();
    ForgeRenderer::CmdRecord_EndFrame();
    RenderCommands::RestoreRenderMeshes(meshes);
    RenderMesh::ResetArenaCounters(false);
}

int Draw(int argc, char** argv)
{
    if (argc != 5)
        return Usage();
    HeadlessRendering rendering;
    if (!rendering.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        return 1;
    }
    SpriteFont* font = ReadSpriteFontFile(argv[2]);
    if (!font)
        return 1;
    DrawTextFrame(*font, argv[3]);
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    TextureHandleManager::FreeSpriteFont(font);
    if (pixels.empty() || !stbi_write_png(argv[4], static_cast<int>(width), static_cast<int>(height), kBytesPerPixel,
                                          pixels.data(), static_cast<int>(width * kBytesPerPixel)))
    {
        fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    PrintPictureInk(pixels, width, height, 0, Color(0, 0, 0, 0), false);
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    SetAssertHandler(PrintAssertLine);
    Log::SetConsoleLevels(0);
    if (strcmp(argv[1], "write") == 0)
        return Write(argc, argv);
    if (strcmp(argv[1], "ttf") == 0)
        return Ttf(argc, argv);
    if (strcmp(argv[1], "measure") == 0)
        return Measure(argc, argv);
    if (strcmp(argv[1], "draw") == 0)
        return Draw(argc, argv);
    return Usage();
}
