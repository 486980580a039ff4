// 100 KB of mixed Latin and Japanese text laid out at widths 300 and 900 through a text box's
// BuildSegments (markup, line breaking and measuring), beside ICU's line BreakIterator finding the
// break opportunities of the same text (read in place as UTF-8) plus a greedy fit of the pieces
// between them with the same advances (a table by code point taken from the same font).
// Both lay the text out in Japanese, with the fixed-advance test font (every character 10 pixels
// wide at size 20) of tests/data/GUI, on the headless renderer (SDL's offscreen driver).
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/TextLayoutBench
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/GenericComponents/TextSegment.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/utf8.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"
#include "Support/HeadlessBenchRenderer.h"

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr size_t kTextBytes = 100 * 1024;
constexpr uint32_t kTableSize = 0x10000;

std::string Utf8(uint32_t code)
{
    char bytes[kMaxUtf8BytesPerCodePoint];
    const char32_t point = code;
    return std::string(bytes, EncodeUtf8(bytes, sizeof(bytes), &point, 1));
}

// Latin sentences and Japanese ones (ideographs, kana, their commas, full stops and quotes) in
// turn, paragraphs of a few sentences each, up to 100 KB.
std::string MakeText()
{
    const char* const latin[] = {"The road was long, and she walked it alone. ",
                                 "Every lantern along the crypt wall had burned down to a stub. ",
                                 "A quiet wind carried the smell of rain over the yard! ",
                                 "Nobody answered when the bell rang twice at the gate. "};
    std::string text;
    uint32_t seed = 1;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int sentence = 0;
    while (text.size() < kTextBytes)
    {
        if (sentence % 2 == 0)
            text += latin[(sentence / 2) % 4];
        else
        {
            if (sentence % 3 == 0)
                text += Utf8(0x300C);  // 「
            const int length = 12 + static_cast<int>(next() % 20);
            for (int i = 0; i < length; ++i)
            {
                const uint32_t pick = next() % 10;
                // Mostly ideographs, some hiragana and katakana, a comma now and then.
                const uint32_t code = pick < 6   ? 0x4E00 + next() % 0x100
                                      : pick < 8 ? 0x3041 + next() % 0x50
                                      : pick < 9 ? 0x30A1 + next() % 0x50
                                                 : 0x3001;
                text += Utf8(code);
            }
            if (sentence % 3 == 0)
                text += Utf8(0x300D);  // 」
            text += Utf8(0x3002);      // 。
        }
        ++sentence;
        if (sentence % 7 == 0)
            text += "\n";
    }
    return text;
}

// The renderer, the test font in Japanese, a text box on it, the text and the advance table.
struct Scene
{
    AppWindow mWindow;
    GameAssetManager mAssets;
    std::unique_ptr<GUIComponentTextBox> mBox;
    std::string mText;
    std::vector<float> mAdvances = std::vector<float>(kTableSize, 0.0f);
    bool mReady = false;

    Scene()
    {
        if (!bench::StartHeadlessRenderer(mWindow, "Text layout", 64, 64))
            return;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path root =
            std::filesystem::canonical(program.parent_path().parent_path() / "Content").parent_path();
        const std::filesystem::path data = root / "tests/data/GUI";
        FileSystem::SetResourceDirectory(kResourceGame, (data / "Game").string());
        FileSystem::SetResourceDirectory(kResourceFonts, (data / "Fonts/bin").string());
        TextureHandleManager::Init();
        GameAssetManager::sInstance = &mAssets;
        Language::SetLanguage("ja");
        Fonts::LoadForLanguage(Language::sCurrent.mCode);
        mBox = std::make_unique<GUIComponentTextBox>();
        mBox->Show();
        mBox->mData.HasData = true;
        mBox->mData.Name = "TextLayoutBench";
        mBox->mData.FontSize = 20;
        mBox->SetFont(mBox->mData.Font);
        mText = MakeText();
        const SpriteFont* font = Fonts::GetSpriteFont(mBox->mFontHandle);
        if (font == nullptr)
            return;
        const float ratio = mBox->mFontHandle.mRatio;
        for (uint32_t code = 0x20; code < kTableSize; ++code)
        {
            if (code >= 0xD800 && code < 0xE000)
                continue;
            if (const SpriteFontGlyph* glyph = font->FindGlyph(Utf8(code).c_str()))
                mAdvances[code] = glyph->GetAdvance() * ratio;
        }
        mReady = true;
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_BuildSegments(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.mReady)
    {
        state.SkipWithError("no renderer or font");
        return;
    }
    scene.mBox->mData.Width = static_cast<float>(state.range(0));
    std::vector<TextSegment> segments;
    size_t lines = 0;
    for (auto _ : state)
    {
        segments.clear();
        scene.mBox->BuildSegments(scene.mText, segments);
        lines = 1;
        for (const TextSegment& segment : segments)
            lines += segment.mNewLine ? 1 : 0;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.mText.size()));
}
BENCHMARK(BM_BuildSegments)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);

void BM_IcuLineBreakGreedyFit(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.mReady)
    {
        state.SkipWithError("no renderer or font");
        return;
    }
    const float width = static_cast<float>(state.range(0));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createLineInstance(icu::Locale("ja"), status));
    UText* text = utext_openUTF8(nullptr, scene.mText.data(), static_cast<int64_t>(scene.mText.size()), &status);
    if (U_FAILURE(status))
    {
        state.SkipWithError("ICU did not start");
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(scene.mText.data());
    const float* advances = scene.mAdvances.data();
    size_t lines = 0;
    for (auto _ : state)
    {
        breaks->setText(text, status);
        lines = 1;
        float lineWidth = 0.0f;
        int32_t start = breaks->first();
        for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        {
            // The piece's width, its trailing spaces and line feed not counted.
            float piece = 0.0f;
            float trailing = 0.0f;
            bool feed = false;
            for (int32_t i = start; i < end;)
            {
                uint32_t code = bytes[i];
                int32_t length = 1;
                if (code >= 0xE0)
                {
                    code = ((code & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F);
                    length = 3;
                }
                else if (code >= 0xC0)
                {
                    code = ((code & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
                    length = 2;
                }
                i += length;
                if (code == '\n')
                {
                    feed = true;
                    continue;
                }
                const float advance = code < kTableSize ? advances[code] : 0.0f;
                if (code == ' ')
                    trailing += advance;
                else
                {
                    piece += trailing + advance;
                    trailing = 0.0f;
                }
            }
            if (lineWidth > 0.0f && lineWidth + piece > width)
            {
                ++lines;
                lineWidth = 0.0f;
            }
            lineWidth += piece + trailing;
            if (feed)
            {
                ++lines;
                lineWidth = 0.0f;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    utext_close(text);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.mText.size()));
}
BENCHMARK(BM_IcuLineBreakGreedyFit)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond);

}  // namespace
