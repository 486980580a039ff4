// The sound browser's filter: 20,000 cue names shaped like the game's (folders, speakers, numbered
// voice lines) searched for a text in any case through MatchesFilter, beside Boost.Algorithm's
// icontains over the same names. Both count the names that match, so the work cannot be skipped.
#include "Code/Audio/ImSoundBrowser.h"

#include <benchmark/benchmark.h>
#include <boost/algorithm/string/predicate.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr int kCueNameCount = 20000;
constexpr const char* kFilterText = "tessALY_01";

const std::vector<std::string>& CueNames()
{
    static const std::vector<std::string> sNames = [] {
        const char* folders[] = {"/VO/Tessaly_", "/VO/Storyteller_", "/SFX/Weapons/Sword/Swing", "/Music/Theme",
                                 "/Ambience/Cave/Drip", "/GUI/Menu/Click", "/VO/TessalyField_", "/SFX/Enemies/Bat/Hit"};
        std::vector<std::string> names;
        names.reserve(kCueNameCount);
        for (int i = 0; i < kCueNameCount; ++i)
        {
            char number[16];
            std::snprintf(number, sizeof(number), "%04d", i / 8);
            names.push_back(std::string(folders[i % 8]) + number);
        }
        return names;
    }();
    return sNames;
}

void BM_MatchesFilter(benchmark::State& state)
{
    ImSoundBrowser::sSearchMode = 0;
    for (auto _ : state)
    {
        int matches = 0;
        for (const std::string& name : CueNames())
            matches += MatchesFilter(name.c_str(), kFilterText);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kCueNameCount);
}
BENCHMARK(BM_MatchesFilter);

void BM_BoostIcontains(benchmark::State& state)
{
    const std::string filter = kFilterText;
    for (auto _ : state)
    {
        int matches = 0;
        for (const std::string& name : CueNames())
            matches += boost::algorithm::icontains(name, filter);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kCueNameCount);
}
BENCHMARK(BM_BoostIcontains);

}  // namespace
}  // namespace vel
