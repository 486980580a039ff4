// Sized font handles and text measuring through the loaded demo fonts (Content/Game/Fonts.sjson on
// the headless renderer), beside FreeType over DejaVu Sans (fonts-dejavu-core):
// - resolving 1,000,000 sized handles (Fonts::GetFontHandle by id, then Fonts::GetSpriteFont)
//   beside FT_Set_Pixel_Sizes at the same sizes;
// - measuring 10 KB of printable ASCII through the resolved sprite font (MeasureString times the
//   handle's ratio) beside FT_Get_Char_Index and FT_Load_Glyph advances over the same text.
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/SpriteFont.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"
#include "Support/HeadlessRenderer.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using namespace vel;

constexpr int64_t kHandles = 1000000;
constexpr size_t kTextBytes = 10 * 1024;
constexpr size_t kLineCharacters = 80;
constexpr int32_t kSmallestSize = 10;
// Sizes are asked for as 10 + i % 31, so they run from 10 to 40 and then start again at 10.
constexpr int32_t kSizes = 31;
constexpr int32_t kMeasureSize = 22;
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string MakeText()
{
    std::string text;
    text.reserve(kTextBytes);
    // The index counts newlines too, so a newline takes the place of one character in the
    // 95-character cycle: i = 80 ends the first line and i = 81 starts the second with 'q', not
    // with a space. The 10240 bytes make 126 full lines of 81 bytes and a last line of 34
    // characters without a newline.
    for (size_t i = 0; text.size() < kTextBytes; ++i)
        text.push_back((i + 1) % (kLineCharacters + 1) == 0 ? '\n' : static_cast<char>(' ' + i % ('~' - ' ' + 1)));
    return text;
}

// The demo fonts loaded once for the whole run, as the game loads them.
class DemoFonts
{
public:
    DemoFonts()
    {
        Log::SetConsoleLevels(0);
        if (!mRenderer.Start())
        {
            std::fprintf(stderr, "the headless renderer did not start\n");
            std::abort();
        }
        // parent_path drops the last part of the path: a program folder of /a/bench, written
        // without a trailing slash, gives /a/Content.
        const std::filesystem::path content =
            std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
        FileSystem::SetResourceDirectory(kResourceGame, (content / "Game").string());
        FileSystem::SetResourceDirectory(kResourceFonts, (content / "Fonts" / "bin").string());
        // The instance pointer and both resource directories are set before the fonts load.
        GameAssetManager::sInstance = &mAssets;
        Fonts::LoadForLanguage(HashGuid::Intern("en"));
    }
    // This body runs before the members are destroyed, so the fonts are cleaned up while the asset
    // manager and the renderer still exist, and the instance pointer is cleared before the object
    // it points to goes away.
    ~DemoFonts()
    {
        Fonts::CleanUp();
        GameAssetManager::sInstance = nullptr;
    }

private:
    test::HeadlessRenderer mRenderer;
    GameAssetManager mAssets;
};

void LoadDemoFonts()
{
    // Built on the first call and kept until the program exits. Callers do this ahead of their
    // timed loop, so loading is not part of the measured time.
    static DemoFonts sFonts;
}

// FreeType's face of DejaVu Sans, opened once.
FT_Face DejaVuFace()
{
    static FT_Library sLibrary = nullptr;
    static FT_Face sFace = nullptr;
    // The || keeps the order: the library is initialised first, and the face is opened only if
    // that succeeded. Later calls return the same face, still at the pixel size that was last set
    // on it.
    if (sFace == nullptr && (FT_Init_FreeType(&sLibrary) != 0 || FT_New_Face(sLibrary, kDejaVuSans, 0, &sFace) != 0))
    {
        std::fprintf(stderr, "FreeType cannot open %s\n", kDejaVuSans);
        std::abort();
    }
    return sFace;
}

void BM_FontsResolveSizedHandles(benchmark::State& state)
{
    LoadDemoFonts();
    // Interned once outside the loop, so hashing the name is not timed.
    const HashGuid font = HashGuid::Intern("Default");
    for (auto _ : state)
    {
        float total = 0.0f;
        for (int64_t i = 0; i < kHandles; ++i)
        {
            const FontHandle handle = Fonts::GetFontHandle(font, kSmallestSize + static_cast<int32_t>(i % kSizes));
            benchmark::DoNotOptimize(Fonts::GetSpriteFont(handle));
            // Summing the ratios and handing the sum to DoNotOptimize keeps the compiler from
            // dropping them as unused.
            total += handle.mRatio;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_FontsResolveSizedHandles)->Unit(benchmark::kMillisecond);

void BM_FreeTypeSetPixelSizes(benchmark::State& state)
{
    FT_Face face = DejaVuFace();
    for (auto _ : state)
    {
        // A width of 0 tells FreeType to use the height for both. The last index, 999999, leaves
        // the shared face at size 11.
        for (int64_t i = 0; i < kHandles; ++i)
            benchmark::DoNotOptimize(
                FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(kSmallestSize + static_cast<int32_t>(i % kSizes))));
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
}
BENCHMARK(BM_FreeTypeSetPixelSizes)->Unit(benchmark::kMillisecond);

void BM_FontsMeasureText(benchmark::State& state)
{
    LoadDemoFonts();
    const std::string text = MakeText();
    const FontHandle handle = Fonts::GetFontHandle("Default", kMeasureSize);
    const SpriteFont* font = Fonts::GetSpriteFont(handle);
    if (font == nullptr)
    {
        // SkipWithError only marks the run as failed, so the return is needed to keep the null
        // font out of the loop.
        state.SkipWithError("the demo font did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(font->MeasureString(text) * handle.mRatio);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FontsMeasureText);

void BM_FreeTypeMeasureText(benchmark::State& state)
{
    FT_Face face = DejaVuFace();
    // The face is shared with the sizing benchmark, which leaves another size on it, so the size
    // is set again here.
    FT_Set_Pixel_Sizes(face, 0, kMeasureSize);
    const std::string text = MakeText();
    for (auto _ : state)
    {
        // Both widths are in FreeType's 26.6 fixed point, 64 units to a pixel, and are not
        // converted because only the work is measured.
        FT_Pos line = 0;
        FT_Pos widest = 0;
        for (const char c : text)
        {
            if (c == '\n')
            {
                line = 0;
                continue;
            }
            const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)));
            // A glyph that fails to load adds no width.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0)
                line += face->glyph->advance.x;
            // Updated after each character, not at the newline, so the last line counts although
            // no newline ends it.
            widest = line > widest ? line : widest;
        }
        benchmark::DoNotOptimize(widest);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FreeTypeMeasureText);

}  // namespace
