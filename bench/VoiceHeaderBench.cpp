// Reading a 10,000-line voice bank header (one line in four a variation of the line before it):
// the engine's header parse, which also folds each name into its cue key, interns it and fills the
// variation bags, beside Abseil's StrSplit and SimpleAtoi splitting the same bytes into lines and
// words and reading each index into a map by name. Run in a Release build, pinned:
// taskset -c 0,1 build/release/bench/VoiceHeaderBench
#include "Code/Audio/VoiceHeader.h"

#include <absl/strings/numbers.h>
#include <absl/strings/str_split.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{
namespace
{
constexpr int kHeaderLines = 10000;
constexpr int kTakesPerLine = 4;  // the line and three variations

std::string MakeHeader()
{
    std::string header = "#ifndef VO_H\n#define VO_H\n";
    char line[96];
    for (int i = 0; i < kHeaderLines; ++i)
    {
        const int number = i / kTakesPerLine;
        const int take = i % kTakesPerLine;
        if (take == 0)
            std::snprintf(line, sizeof(line), "#define TESSALYFIELD_%04d %d\n", number, i);
        else
            std::snprintf(line, sizeof(line), "#define TESSALYFIELD_%04d%d %d\n", number, take, i);
        header += line;
    }
    return header + "#endif\n";
}

const std::string& Header()
{
    static const std::string sHeader = MakeHeader();
    return sHeader;
}

void BM_VoiceHeaderParse(benchmark::State& state)
{
    const std::string& bytes = Header();
    for (auto _ : state)
    {
        VoiceHeader header = ParseVoiceHeader(bytes, "VO/Bench.txt");
        benchmark::DoNotOptimize(header.mLines.size());
    }
    state.SetItemsProcessed(state.iterations() * kHeaderLines);
}
BENCHMARK(BM_VoiceHeaderParse)->Unit(benchmark::kMicrosecond);

void BM_AbseilSplitAndAtoi(benchmark::State& state)
{
    const std::string& bytes = Header();
    for (auto _ : state)
    {
        std::unordered_map<std::string, int> lines;
        lines.reserve(kHeaderLines);
        for (const absl::string_view line : absl::StrSplit(bytes, absl::ByAnyChar("\r\n"), absl::SkipEmpty()))
        {
            const std::vector<absl::string_view> words = absl::StrSplit(line, ' ');
            if (words.size() < 3)
                continue;
            int index = 0;
            if (absl::SimpleAtoi(words.back(), &index))
                lines.emplace(std::string(words[1]), index);
        }
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetItemsProcessed(state.iterations() * kHeaderLines);
}
BENCHMARK(BM_AbseilSplitAndAtoi)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel
