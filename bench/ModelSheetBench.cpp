// One frame's packing of 300 model rectangles (sides from 8 to 400 pixels) into the three model
// sheets (1280, 1600 and 1920 pixels on a side) at sheet scales 1.0 and 1.3: the world's best-fit
// pass (sorted by area, first strictly larger free rectangle, sheet by sheet) beside stb_rect_pack's
// skyline packer filling the same three sheets in turn. "placed" counts the rectangles that found
// a sheet.
#include "Code/World/World.h"

#include <benchmark/benchmark.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kSheetBenchModels = 300;
constexpr int32_t kSheetBenchMinSide = 8;
constexpr int32_t kSheetBenchMaxSide = 400;
constexpr uint32_t kSheetBenchSides[] = {1280, 1600, 1920};
constexpr uint32_t kSheetBenchSheets = 3;

std::vector<ModelSheetEntry> MakeSheetBenchModels()
{
    std::mt19937 random(113);
    std::uniform_int_distribution<int32_t> side(kSheetBenchMinSide, kSheetBenchMaxSide);
    std::vector<ModelSheetEntry> entries;
    for (int32_t i = 0; i < kSheetBenchModels; ++i)
    {
        const int32_t width = side(random);
        entries.push_back(ModelSheetEntry{nullptr, width, side(random), 0, 0, -1});
    }
    return entries;
}

float SheetBenchScale(const benchmark::State& state)
{
    return static_cast<float>(state.range(0)) / 10.0f;
}

void BM_ModelSheetBestFit(benchmark::State& state)
{
    const std::vector<ModelSheetEntry> models = MakeSheetBenchModels();
    const float scale = SheetBenchScale(state);
    std::vector<ModelSheetEntry> entries;
    int64_t placed = 0;
    for (auto _ : state)
    {
        entries = models;
        std::sort(entries.begin(), entries.end(), [](const ModelSheetEntry& a, const ModelSheetEntry& b) {
            return a.mWidth * a.mHeight < b.mWidth * b.mHeight;
        });
        World::FitModelSheets(entries, scale, kSheetBenchSides, kSheetBenchSheets);
        placed = std::count_if(entries.begin(), entries.end(), [](const ModelSheetEntry& e) { return e.mSheet >= 0; });
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["placed"] = static_cast<double>(placed);
}

void BM_ModelSheetStbSkyline(benchmark::State& state)
{
    const std::vector<ModelSheetEntry> models = MakeSheetBenchModels();
    const float scale = SheetBenchScale(state);
    std::vector<stbrp_rect> rects;
    std::vector<stbrp_node> nodes(kSheetBenchSides[kSheetBenchSheets - 1]);
    int64_t placed = 0;
    for (auto _ : state)
    {
        rects.clear();
        for (size_t i = 0; i < models.size(); ++i)
        {
            stbrp_rect rect{};
            rect.id = static_cast<int>(i);
            rect.w = static_cast<int>(std::ceil(static_cast<float>(models[i].mWidth) * scale));
            rect.h = static_cast<int>(std::ceil(static_cast<float>(models[i].mHeight) * scale));
            rects.push_back(rect);
        }
        placed = 0;
        // Each sheet takes what the sheets before it left.
        for (uint32_t sheet = 0; sheet < kSheetBenchSheets && !rects.empty(); ++sheet)
        {
            const int side = static_cast<int>(kSheetBenchSides[sheet]);
            stbrp_context context;
            stbrp_init_target(&context, side, side, nodes.data(), side);
            stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
            const auto rest = std::partition(rects.begin(), rects.end(), [](const stbrp_rect& r) { return !r.was_packed; });
            placed += rects.end() - rest;
            rects.erase(rest, rects.end());
        }
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["placed"] = static_cast<double>(placed);
}

BENCHMARK(BM_ModelSheetBestFit)->Arg(10)->Arg(13);
BENCHMARK(BM_ModelSheetStbSkyline)->Arg(10)->Arg(13);

}  // namespace
}  // namespace vel
