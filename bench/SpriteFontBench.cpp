// Sprite-font text against stb_easy_font over the same 10 KB of ASCII text (lines of 80 printable
// characters): measuring (SpriteFont::MeasureString beside stb_easy_font_width) and building the
// glyph quads (SpriteFont::Draw's mesh build into the batch, without a GPU, beside
// stb_easy_font_print's quad vertices). The font has a glyph for each printable ASCII character.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"

#include <benchmark/benchmark.h>
#include <stb/stb_easy_font.h>

#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr size_t kTextBytes = 10 * 1024;
constexpr size_t kLineCharacters = 80;
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr int32_t kCellWidth = 8;
constexpr int32_t kCellHeight = 16;
constexpr int32_t kCellsPerRow = 16;
// stb_easy_font's vertex buffer: at most 270 bytes per character, its documentation says.
constexpr size_t kEasyFontBytesPerCharacter = 270;

// Cycles through the 95 printable characters with a line break after every 80. The index counts
// the breaks too, so the character due at a break is skipped: the first line ends with 'o' and the
// second starts with 'q'. The last line stops at 34 characters, with no break.
std::string MakeText()
{
    std::string text;
    text.reserve(kTextBytes);
    for (size_t i = 0; text.size() < kTextBytes; ++i)
        text.push_back((i + 1) % (kLineCharacters + 1) == 0
                           ? '\n'
                           : static_cast<char>(kFirstPrintable + i % (kLastPrintable - kFirstPrintable + 1)));
    return text;
}

// Init takes bounds, croppings, characters and kernings as parallel lists, so each pass must add
// one entry to all four.
void InitAsciiFont(SpriteFont& font, ForgeTexture* texture)
{
    std::vector<Rectangle> bounds;
    std::vector<Rectangle> croppings;
    std::vector<uint32_t> characters;
    std::vector<Vector3> kernings;
    for (char c = kFirstPrintable; c <= kLastPrintable; ++c)
    {
        // 'A' is cell 33, column 1 of row 2, so its bounds start at x 8 and y 32.
        const int32_t cell = c - kFirstPrintable;
        bounds.emplace_back((cell % kCellsPerRow) * kCellWidth, (cell / kCellsPerRow) * kCellHeight, kCellWidth,
                            kCellHeight);
        croppings.emplace_back(0, 0, kCellWidth, kCellHeight);
        characters.push_back(static_cast<uint8_t>(c));
        kernings.emplace_back(0.0f, static_cast<float>(kCellWidth), 0.0f);
    }
    font.Init(texture, bounds, croppings, characters, kCellHeight, 1.0f, kernings, 0, kCellHeight, "Bench");
}

void BM_SpriteFontMeasureString(benchmark::State& state)
{
    const std::string text = MakeText();
    SpriteFont font;
    InitAsciiFont(font, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(font.MeasureString(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SpriteFontMeasureString);

void BM_StbEasyFontWidth(benchmark::State& state)
{
    // Not const, because stb_easy_font_width takes a plain char pointer.
    std::string text = MakeText();
    for (auto _ : state)
        benchmark::DoNotOptimize(stb_easy_font_width(text.data()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StbEasyFontWidth);

void BM_SpriteFontBuildGlyphQuads(benchmark::State& state)
{
    TextDrawable drawable;
    drawable.mText = MakeText();
    RenderCommandCapacities capacities;
    for (uint32_t& count : capacities.mCommands)
        count = 1;
    capacities.mOrder = 2;
    capacities.mDrawables = 2;
    capacities.mDrawableExts = 2;
    // One mesh for each byte of text, line breaks included, so one Draw has at least one for each
    // glyph.
    capacities.mRenderMeshes = static_cast<uint32_t>(kTextBytes);
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(capacities);
    ForgeRenderer::SetLast2DEffect(static_cast<uint8_t>(ShaderEffectType::Default));
    Texture2D texture;
    texture.mPoolIndex = 0;
    texture.mWidth = kCellsPerRow * kCellWidth;
    // The 95 glyphs take 6 rows of cells; 8 rows make the texture 128 by 128.
    texture.mHeight = 8 * kCellHeight;
    SpriteFont font;
    InitAsciiFont(font, &texture);
    for (auto _ : state)
    {
        // Read before Draw, so that the rewind below can bring the free count back to this value.
        const uint32_t saved = RenderCommands::GetFreeRenderMeshCount();
        font.Draw(drawable);
        benchmark::DoNotOptimize(gBatchState.mMeshes.data());
        // The rewind stays out of the measured time. Without it the meshes of successive
        // iterations would add up, while the capacity above is sized for one text.
        state.PauseTiming();
        gBatchState.mMeshCount = 0;
        RenderCommands::RestoreRenderMeshes(saved);
        RenderMesh::ResetArenaCounters(false);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(drawable.mText.size()));
    // The texture is a local of this function, so the font lets go of it before its own destructor
    // runs. gBatchState is global and is reset so that nothing of this run stays in it.
    font.mTexture = nullptr;
    gBatchState = BatchState();
    RenderCommands::Exit();
}
BENCHMARK(BM_SpriteFontBuildGlyphQuads);

void BM_StbEasyFontPrint(benchmark::State& state)
{
    std::string text = MakeText();
    // Comes to 2,764,800 bytes for the 10,240 characters. Each iteration writes from the start
    // again, so nothing needs a rewind here.
    std::vector<char> vertices(text.size() * kEasyFontBytesPerCharacter);
    unsigned char white[4] = {255, 255, 255, 255};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stb_easy_font_print(4.0f, 4.0f, text.data(), white, vertices.data(), static_cast<int>(vertices.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StbEasyFontPrint);

}  // namespace
