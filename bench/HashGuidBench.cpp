// String ids against std::unordered_map<std::string, uint32_t> and Abseil's flat_hash_map of the
// same on the same texts: interning texts already known, interning new texts into an empty table,
// and finding known and unknown texts. Each side runs over the same std::string objects, so none
// pays a conversion. Run in a Release build, pinned: taskset -c 0,1 build/release/bench/HashGuidBench
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/StringInternTable.h"

#include <absl/container/flat_hash_map.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{
namespace
{
// Both the number of texts made and the items counted per iteration, so each timed loop must go
// through a whole list once for its items-per-second figure to be true.
constexpr int kTextCount = 10000;

// Names shaped like the engine's: content paths, record names and event names of mixed lengths.
std::vector<std::string> MakeTexts(const char* tag)
{
    // Every shape takes the tag first and the number second, since one snprintf call fills them
    // all. A shape added here also needs the divisor 4 in the loop below raised, or it is never
    // picked.
    static const char* const kShapes[] = {
        "Content/Game/Units/%s_Unit%05d",
        "%sWeapon%d",
        "event:/SFX/%s/Enemy/Attack_%04d",
        "Animations/%s/Player_Dash_Loop_%d_Variant",
    };
    std::vector<std::string> texts;
    texts.reserve(kTextCount);
    char text[128];
    for (int i = 0; i < kTextCount; ++i)
    {
        // The shape repeats every four texts but the number does not, so all texts of one tag
        // differ: i = 5 picks shape 1 and gives "KnownWeapon5" for the tag "Known".
        snprintf(text, sizeof(text), kShapes[i % 4], tag, i);
        texts.emplace_back(text);
    }
    return texts;
}

// Built on the first call and kept for the whole run. The benchmarks call this before their timed
// loops, so formatting the texts is not measured.
const std::vector<std::string>& KnownTexts()
{
    static const std::vector<std::string> sTexts = MakeTexts("Known");
    return sTexts;
}

// The other tag keeps these distinct from every known text. No benchmark here may intern them, or
// the lookups meant to miss would start to hit.
const std::vector<std::string>& MissingTexts()
{
    static const std::vector<std::string> sTexts = MakeTexts("Missing");
    return sTexts;
}

void InternKnownTexts()
{
    for (const std::string& text : KnownTexts())
        HashGuid::InternString(text);
}

using StdMap = std::unordered_map<std::string, uint32_t>;
using FlatMap = absl::flat_hash_map<std::string, uint32_t>;

// Gives the texts the ids 1 to 10000 in list order. The map copies each key, so it does not depend
// on the list's strings.
template <typename Map>
Map MakeKnownMap()
{
    Map map;
    uint32_t next = 1;
    for (const std::string& text : KnownTexts())
        map.try_emplace(text, next++);
    return map;
}

void SetItems(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTextCount);
}

// The untimed first pass puts every text in the table, so the timed calls only meet texts already
// there, even when this benchmark runs alone.
void BM_HashGuidInternKnown(benchmark::State& state)
{
    InternKnownTexts();
    const std::vector<std::string>& texts = KnownTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(HashGuid::InternString(text));
    SetItems(state);
}
BENCHMARK(BM_HashGuidInternKnown);

template <typename Map>
void BM_MapInternKnown(benchmark::State& state)
{
    Map map = MakeKnownMap<Map>();
    const std::vector<std::string>& texts = KnownTexts();
    // With 10000 texts this is 10001, an id that is never stored: try_emplace leaves an existing
    // entry as it is, and the loop reads back the id given earlier.
    uint32_t next = static_cast<uint32_t>(map.size()) + 1;
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(map.try_emplace(text, next).first->second);
    SetItems(state);
}
BENCHMARK_TEMPLATE(BM_MapInternKnown, StdMap)->Name("BM_UnorderedMapInternKnown");
BENCHMARK_TEMPLATE(BM_MapInternKnown, FlatMap)->Name("BM_FlatMapInternKnown");

// New texts go into an empty table each iteration; making the table is not timed.
void BM_HashGuidInternNew(benchmark::State& state)
{
    const std::vector<std::string>& texts = KnownTexts();
    std::unique_ptr<char[]> buffer(new char[kInternBufferSize]());
    for (auto _ : state)
    {
        state.PauseTiming();
        // One buffer serves every iteration, so it is cleared of what the last table left before
        // the next is built on it. The old table is already destroyed by then.
        memset(buffer.get(), 0, kInternBufferSize);
        auto table = std::make_unique<StringInternTable>(buffer.get());
        table->Init();
        state.ResumeTiming();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(table->Intern(text.data(), static_cast<uint32_t>(text.size())));
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    SetItems(state);
}
BENCHMARK(BM_HashGuidInternNew);

// The map is sized up front, as the intern table is.
void BM_UnorderedMapInternNew(benchmark::State& state)
{
    const std::vector<std::string>& texts = KnownTexts();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto map = std::make_unique<std::unordered_map<std::string, uint32_t>>();
        // Room for this many entries is made outside the timing, so no rehash falls into the
        // measured loop while kSlotCount is at least kTextCount.
        map->reserve(StringInternTable::kSlotCount);
        state.ResumeTiming();
        uint32_t next = 1;
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(map->try_emplace(text, next++).first->second);
        // Destroying the map frees a node for each text, which would otherwise count as interning
        // time.
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    SetItems(state);
}
BENCHMARK(BM_UnorderedMapInternNew);

void BM_HashGuidFindKnown(benchmark::State& state)
{
    InternKnownTexts();
    const std::vector<std::string>& texts = KnownTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(HashGuid::FindString(text));
    SetItems(state);
}
BENCHMARK(BM_HashGuidFindKnown);

template <typename Map>
void BM_MapFindKnown(benchmark::State& state)
{
    Map map = MakeKnownMap<Map>();
    const std::vector<std::string>& texts = KnownTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(map.find(text));
    SetItems(state);
}
BENCHMARK_TEMPLATE(BM_MapFindKnown, StdMap)->Name("BM_UnorderedMapFindKnown");
BENCHMARK_TEMPLATE(BM_MapFindKnown, FlatMap)->Name("BM_FlatMapFindKnown");

// The known texts go in first so that each miss is searched for in a filled table, as on the map
// side, and not in an empty one.
void BM_HashGuidFindMissing(benchmark::State& state)
{
    InternKnownTexts();
    const std::vector<std::string>& texts = MissingTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(HashGuid::FindString(text));
    SetItems(state);
}
BENCHMARK(BM_HashGuidFindMissing);

template <typename Map>
void BM_MapFindMissing(benchmark::State& state)
{
    Map map = MakeKnownMap<Map>();
    const std::vector<std::string>& texts = MissingTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(map.find(text));
    SetItems(state);
}
BENCHMARK_TEMPLATE(BM_MapFindMissing, StdMap)->Name("BM_UnorderedMapFindMissing");
BENCHMARK_TEMPLATE(BM_MapFindMissing, FlatMap)->Name("BM_FlatMapFindMissing");
}  // namespace
}  // namespace vel
