// Writes, measures and draws sprite fonts (compiled content files):
//
//   SpriteFontTool write [--version 5|6] OUT
//   SpriteFontTool write --fixed ADVANCE --size N OUT
//   SpriteFontTool easy --scale N OUT
//   SpriteFontTool measure FILE TEXT...
//   SpriteFontTool draw FILE TEXT OUT.png
//
// write: the fixture font of the tests (tests/Code/Rendering/SpriteFontWriter.h) in the given
// format version (6 by default); with --fixed, a font in which every character of printable ASCII,
// Latin-1, the general punctuation block and a CJK range is ADVANCE pixels wide and N high.
// easy: printable ASCII (U+0020 to U+007E) drawn from stb_easy_font's glyph quads, each quad N
// texels to a unit, as white on transparent; rasterised at 10 N (the glyphs' cell height), lines
// 12 N apart. The demo fonts (scripts/demo-fonts) are made this way.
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

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
                    "       SpriteFontTool easy --scale N OUT\n"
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

// stb_easy_font draws each glyph in a cell 10 units high (descenders included) on lines 12 apart.
constexpr int32_t kEasyCellUnits = 10;
constexpr int32_t kEasyLineUnits = 12;
constexpr int32_t kEasyAtlasWidth = 256;
constexpr int32_t kEasyPad = 2;
constexpr int kEasyQuadBytes = 64;

// Printable ASCII from stb_easy_font's quads, `scale` texels to a unit, packed in rows.
test::SpriteFontSpec MakeEasyFont(int32_t scale)
{
    test::SpriteFontSpec spec;
    const int32_t cellHeight = kEasyCellUnits * scale;
    struct Placed
    {
        char mCharacter;
        int32_t mX;
        int32_t mY;
        int32_t mWidth;
    };
    std::vector<Placed> placed;
    int32_t x = kEasyPad;
    int32_t y = kEasyPad;
    for (char c = ' '; c <= '~'; ++c)
    {
        char text[2] = {c, '\0'};
        const int32_t width = stb_easy_font_width(text) * scale;
        if (x + width + kEasyPad > kEasyAtlasWidth)
        {
            x = kEasyPad;
            y += cellHeight + kEasyPad;
        }
        placed.push_back({c, x, y, width});
        x += width + kEasyPad;
    }
    spec.mTextureWidth = kEasyAtlasWidth;
    spec.mTextureHeight = y + cellHeight + kEasyPad;
    spec.mTexels.assign(static_cast<size_t>(spec.mTextureWidth * spec.mTextureHeight * 4), 0);
    std::vector<char> quads(static_cast<size_t>(kEasyQuadBytes) * 64);
    for (const Placed& glyph : placed)
    {
        char text[2] = {glyph.mCharacter, '\0'};
        const int count = stb_easy_font_print(0.0f, 0.0f, text, nullptr, quads.data(), static_cast<int>(quads.size()));
        for (int q = 0; q < count; ++q)
        {
            // Corners 0 and 2 of each quad are its top-left and bottom-right.
            const float* first = reinterpret_cast<const float*>(quads.data() + q * kEasyQuadBytes);
            const float* third = reinterpret_cast<const float*>(quads.data() + q * kEasyQuadBytes + 32);
            const auto left = static_cast<int32_t>(first[0] * static_cast<float>(scale));
            const auto top = static_cast<int32_t>(first[1] * static_cast<float>(scale));
            const auto right = static_cast<int32_t>(third[0] * static_cast<float>(scale));
            const auto bottom = static_cast<int32_t>(third[1] * static_cast<float>(scale));
            for (int32_t ty = top; ty < bottom && ty < cellHeight; ++ty)
                for (int32_t tx = left; tx < right && tx < glyph.mWidth; ++tx)
                {
                    const size_t texel =
                        static_cast<size_t>(((glyph.mY + ty) * spec.mTextureWidth + glyph.mX + tx) * 4);
                    std::fill_n(spec.mTexels.begin() + static_cast<std::ptrdiff_t>(texel), 4, uint8_t{255});
                }
        }
        spec.mGlyphs.push_back({std::string(1, glyph.mCharacter),
                                {glyph.mX, glyph.mY, glyph.mWidth, cellHeight},
                                {0, 0, glyph.mWidth, cellHeight},
                                {0.0f, static_cast<float>(glyph.mWidth), 0.0f}});
    }
    spec.mLineSpacing = kEasyLineUnits * scale;
    spec.mSpacing = 0.0f;
    spec.mFontSize = cellHeight;
    return spec;
}

int Easy(int argc, char** argv)
{
    if (argc != 5 || strcmp(argv[2], "--scale") != 0)
        return Usage();
    const int scale = atoi(argv[3]);
    if (scale <= 0 || scale > 8)
        return Usage();
    return WriteBytes(argv[4], test::MakeSpriteFontFile(MakeEasyFont(scale))) ? 0 : 1;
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
    if (strcmp(argv[1], "easy") == 0)
        return Easy(argc, argv);
    if (strcmp(argv[1], "measure") == 0)
        return Measure(argc, argv);
    if (strcmp(argv[1], "draw") == 0)
        return Draw(argc, argv);
    return Usage();
}
