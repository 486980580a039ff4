/*
 * Times memory access, hash maps, queues and element removal, and charts the results in a debug
 * window. A button runs its test to the end within the frame; the test fills global result
 * records, which DrawCharts reads on that frame and later ones. One flag word holds both the
 * ticked variants and the marks that the cache or map test has run. Keys and random picks come
 * from a fixed seed, so repeated runs do the same work. Loops that read values keep their sum in
 * the results, which gives the reads a use.
 */
#include "Code/Debug/Benchmarks.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Pcg32Random.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/RingBuffer.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Platform/Charts/Charts.h"
#include "Platform/Os/Clock.h"

#include <imgui.h>
#include <tsl/robin_map.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace Benchmarks
{

// Holds bits of two kinds: the ticked variants, changed by FlagCheckbox, and kCacheResults and
// kMapResults, which the tests set when they start.
uint32_t sBenchmarkFlags = 0;
int32_t sFlushCacheKb = 0;
CacheBenchmarkResult cacheBenchmarkResults[6];
MapBenchmarkResult mapBenchmarkResults[4];
QueueBenchmarkResult queueBenchmarkResult;
SetBenchmarkResult setBenchmarkResults[2];

namespace
{

// The "eastl" slot: the flat map with prime growth; "flat": the flat map; "std": the standard map.
using HashMap = tsl::robin_pg_map<int32_t, int32_t>;
using FlatMap = tsl::robin_map<int32_t, int32_t>;
using StdMap = std::unordered_map<int32_t, int32_t>;

constexpr uint64_t kPcgState = 0x853c49e6748fea9bull;
constexpr uint64_t kPcgSequence = 0xda3e39cb94b95bdbull;
// The largest int32_t, so that values within the bound convert without changing sign.
constexpr uint32_t kRandomBound = 2147483647u;
// Counter counts nanoseconds, so there are this many ticks in a second.
constexpr int64_t kCounterFrequency = 1000000000;
constexpr int32_t kOperationElements = 500;
// RunMapOperationsBenchmark relies on this being 1000 to turn microseconds into nanoseconds.
constexpr int32_t kOperationRepetitions = 1000;
constexpr int32_t kLookupRepetitions = 5000;
constexpr int32_t kFlushStride = 16;
// Sixteen 4-byte elements are 64 bytes, so on processors with 64-byte cache lines each touch lands
// on a different line from the one before.
constexpr int32_t kCacheStride = 16;
constexpr int32_t kQueueRounds = 10000;
// Must be at least kQueueValues, as a round pushes all 100 values before the first pop.
constexpr int32_t kQueueSize = 128;
constexpr int32_t kQueueValues = 100;
constexpr int32_t kSetCopies = 3000;
constexpr const char* kSetAnimationName = "Blank";
constexpr size_t kCacheBytes = sizeof(int32_t) * static_cast<size_t>(kCacheElementCount);

constexpr const char* kAssertLookupSums =
    "mapBenchmarkResults[0].LookupTimings.Value == mapBenchmarkResults[1].LookupTimings.Value";

// The large buffers, made on first use.
std::unique_ptr<int32_t[]> sRandomValues;
bool sRandomValuesFilled = false;
std::unique_ptr<int32_t[]> sCacheArray;
std::vector<int32_t> sCacheVector;
HashMap sCacheHashMap;
FlatMap sCacheFlatMap;
StdMap sCacheStdMap;

const char* const kArraySizeLabels[kCacheSizeCount] = {"4k",  "8k",  "16k", "32k", "64k",  "128k", "256k", "512k",
                                                       "1MB", "2MB", "4MB", "8MB", "16MB", "32MB", "64MB"};
const char* const kOperationLabels[3] = {"Insert", "Iter", "Find"};
const char* const kQueueLabels[2] = {"FixedQueue", "eastl::queue"};
const char* const kSetSizeLabels[kSetSizeCount] = {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
// Indexed by result slot, so a record keeps its colour whichever others are hidden.
constexpr uint32_t kSeriesColours[6] = {0xFFE8A33Cu, 0xFF3CB4E8u, 0xFF5FD068u, 0xFF6A5FE8u, 0xFFD05FC0u, 0xFFCCCCCCu};

const int32_t* RandomValues()
{
    // There is no lock, so the first call must not run on two threads at once.
    if (!sRandomValuesFilled)
    {
        sRandomValues = std::make_unique<int32_t[]>(kRandomValueCount);
        Pcg32Random random;
        random.Seed(kPcgState, kPcgSequence);
        for (int32_t i = 0; i < kRandomValueCount; ++i)
            sRandomValues[static_cast<size_t>(i)] = static_cast<int32_t>(random.Bounded(kRandomBound));
        sRandomValuesFilled = true;
    }
    return sRandomValues.get();
}

// The microsecond timer: restarted, then read as the microseconds since.
class MicroTimer
{
public:
    void Restart() { mStart = Clock::GetTimeUs(); }
    int64_t Elapsed() const
    {
        // The difference is read as signed, so a clock that stepped back gives a negative number
        // and is reported as 0.
        const int64_t elapsed = static_cast<int64_t>(Clock::GetTimeUs() - mStart);
        return std::max<int64_t>(elapsed, 0);
    }

private:
    uint64_t mStart = Clock::GetTimeUs();
};

int64_t Counter()
{
    return static_cast<int64_t>(Clock::GetTimeNs());
}

// Makes the same number of touches over a growing window of indices, so that the time shows when
// the window outgrows a cache level. The reference returned by access must stay valid until the
// element has been read back; reset runs outside the timed part.
template <typename Access, typename Reset>
CacheBenchmarkResult RunCacheBenchmark(Access access, Reset reset)
{
    CacheBenchmarkResult result;
    MicroTimer timer;
    for (int32_t i = 0; i < kCacheSizeCount; ++i)
    {
        reset();
        // The window is 2^(i + 10) elements: 1024 (4 kB) for i = 0 and 2^24 (64 MB) for i = 14. A
        // power of two lets the mask wrap the index: with 1023 the touches go 0, 16, ... 1008,
        // then 0 again. The array and the vector must hold the largest window.
        const int64_t mask = (int64_t{1} << (i + 10)) - 1;
        timer.Restart();
        for (int64_t j = 0; j < kCacheTouches; ++j)
        {
            // For the maps, the first touch of an index also inserts it with value 0, so early
            // touches include that cost.
            int32_t& element = access(static_cast<int32_t>((j * kCacheStride) & mask));
            element += 1;
            result.Value += element;
        }
        // Whole milliseconds; anything faster than 1 ms shows as 0.
        result.Timings[i] = timer.Elapsed() / 1000;
    }
    return result;
}

// The timings come out as nanoseconds per element. n must be above 0, as it divides.
template <typename Map>
MapOperationTimings RunMapOperationsBenchmark(int32_t n)
{
    MapOperationTimings timings;
    Map map;
    MicroTimer timer;
    for (int32_t repetition = 0; repetition < kOperationRepetitions; ++repetition)
    {
        // Emptied before the timer restarts, so only the insertions are counted.
        map.clear();
        timer.Restart();
        for (int32_t j = 0; j < n; ++j)
            map[MapKey(j)] = j;
        timings.Insert += timer.Elapsed();
    }
    // Two values of j can share a key, and the later one then replaces the earlier, so the map may
    // hold fewer than n entries. Iteration is therefore divided by the real size.
    timings.Value += static_cast<int64_t>(map.size());
    // The total covers 1000 repetitions in microseconds, so dividing by n alone gives nanoseconds
    // per insertion: 5000 microseconds for 500 elements is 10 ns. The two timings below work the
    // same way.
    timings.Insert /= n;
    timer.Restart();
    for (int32_t repetition = 0; repetition < kOperationRepetitions; ++repetition)
    {
        for (const auto& entry : map)
            timings.Value += entry.second;
    }
    timings.Iterate = map.empty() ? 0 : timer.Elapsed() / static_cast<int64_t>(map.size());
    timer.Restart();
    for (int32_t repetition = 0; repetition < kOperationRepetitions; ++repetition)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            const auto found = map.find(MapKey(j));
            if (found != map.end())
                timings.Value += found->second;
        }
    }
    timings.Find = timer.Elapsed() / n;
    return timings;
}

template <typename Map>
MapLookupTimings RunMapLookupBenchmark(int32_t flushEntries)
{
    MapLookupTimings timings;
    for (int32_t k = 0; k < kLookupSizeCount; ++k)
    {
        const int64_t size = kLookupMapSizes[k];
        Map map;
        for (int32_t j = 0; j < size; ++j)
            map[MapKey(j)] = j;
        LookupBenchmark benchmark;
        // The lookups cycle through the same j that were inserted, so each of them finds its key.
        // With a size above 5000, just the first 5000 are looked up.
        benchmark.Count = size;
        benchmark.Repetitions = kLookupRepetitions;
        benchmark.FlushEntries = flushEntries;
        const int64_t ticks = benchmark.Run(timings.Value, map);
        // Average nanoseconds per lookup: 250000 ticks over 5000 lookups give 50. The product fits
        // int64_t while the lookups of one size total less than about 9.2 seconds.
        timings.Timings[k] = ticks * 1000000000 / (kCounterFrequency * kLookupRepetitions);
        // DrawCharts plots just the first Count sizes.
        timings.Count = static_cast<uint32_t>(k + 1);
    }
    return timings;
}

template <typename Map>
void RunMapBenchmark(MapBenchmarkResult& result, const char* name, uint32_t flag, int32_t flushEntries)
{
    result.Name = name;
    // Kept in the record so that DrawCharts can match it with its checkbox; a record whose Flag is
    // 0 is not drawn.
    result.Flag = flag;
    result.OperationTimings = RunMapOperationsBenchmark<Map>(kOperationElements);
    result.LookupTimings = RunMapLookupBenchmark<Map>(flushEntries);
}

std::vector<float> ToFloats(const int64_t* values, int32_t count)
{
    std::vector<float> floats(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        floats[static_cast<size_t>(i)] = static_cast<float>(values[i]);
    return floats;
}

// Callers end the plot only when this returns true.
bool BeginChart(const char* title, const char* xLabel, const char* yLabel, uint32_t xFlags)
{
    Charts::Axis x;
    x.mLabel = xLabel;
    x.mFlags = xFlags;
    Charts::Axis y;
    y.mLabel = yLabel;
    y.mFlags = Charts::ImPlotAxisFlags_AutoFit;
    const float height = ImGui::GetTextLineHeight() * 14.0f;
    return Charts::BeginPlot(title, ImVec2(-1.0f, height), Charts::ImPlotFlags_AntiAliased, x, y);
}

constexpr uint32_t kCategoryAxisFlags =
    Charts::ImPlotAxisFlags_NoLabel | Charts::ImPlotAxisFlags_NoGridLines | Charts::ImPlotAxisFlags_AutoFit;

void DrawCharts()
{
    // The name serves as the mark that the set test has run. It is tested first, so that a plot is
    // not begun without data.
    if (!setBenchmarkResults[0].Name.empty() &&
        BeginChart("HashSet vs Vector Remove", "Set Size", "ticks", kCategoryAxisFlags))
    {
        Charts::SetupXTicks(kSetSizeLabels, kSetSizeCount);
        for (int32_t s = 0; s < 2; ++s)
        {
            const std::vector<float> values = ToFloats(setBenchmarkResults[s].Timings, kSetSizeCount);
            Charts::PlotBars(setBenchmarkResults[s].Name.c_str(), values.data(), kSetSizeCount, 0.25f,
                             s == 0 ? -0.25f : 0.25f, kSeriesColours[s]);
        }
        Charts::EndPlot();
    }
    // A finished queue test leaves a nonzero sum here, so 0 means there is nothing to show.
    if (queueBenchmarkResult.Value != 0 &&
        BeginChart(queueBenchmarkResult.Name.c_str(), "queue", "ms", kCategoryAxisFlags))
    {
        Charts::SetupXTicks(kQueueLabels, 2);
        const std::vector<float> values = ToFloats(queueBenchmarkResult.Timings, 2);
        Charts::PlotBars(queueBenchmarkResult.Name.c_str(), values.data(), 2, 0.25f, 0.0f, kSeriesColours[0]);
        Charts::EndPlot();
    }
    if ((sBenchmarkFlags & kCacheResults) != 0 && BeginChart("Cache Effects", "Array Size", "ms", kCategoryAxisFlags))
    {
        Charts::SetupXTicks(kArraySizeLabels, kCacheSizeCount);
        float shift = -0.25f;
        for (int32_t r = 0; r < 6; ++r)
        {
            const CacheBenchmarkResult& record = cacheBenchmarkResults[r];
            // Unticking a variant hides its bars but keeps the record, so ticking it again brings
            // them back without a new run.
            if (record.Flag == 0 || (sBenchmarkFlags & record.Flag) == 0)
                continue;
            const std::vector<float> values = ToFloats(record.Timings, kCacheSizeCount);
            Charts::PlotBars(record.Name.c_str(), values.data(), kCacheSizeCount, 1.0f / 12.0f, shift,
                             kSeriesColours[r]);
            // The shift moves on only for records that are drawn, so hidden ones leave no gap
            // between the bars.
            shift += 1.0f / 12.0f;
        }
        Charts::EndPlot();
    }
    if ((sBenchmarkFlags & kMapResults) == 0)
        return;
    if (BeginChart("Lookups", "Map Size", "ns",
                   Charts::ImPlotAxisFlags_LogScale | Charts::ImPlotAxisFlags_NoGridLines |
                       Charts::ImPlotAxisFlags_AutoFit))
    {
        for (int32_t r = 0; r < 4; ++r)
        {
            const MapBenchmarkResult& record = mapBenchmarkResults[r];
            if (record.Flag == 0 || (sBenchmarkFlags & record.Flag) == 0)
                continue;
            const int32_t count = static_cast<int32_t>(record.LookupTimings.Count);
            const std::vector<float> xs = ToFloats(kLookupMapSizes, count);
            const std::vector<float> ys = ToFloats(record.LookupTimings.Timings, count);
            Charts::PlotLine(record.Name.c_str(), xs.data(), ys.data(), count, 0, kSeriesColours[r]);
        }
        Charts::EndPlot();
    }
    if (BeginChart("Operations", "Operation", "ns",
                   Charts::ImPlotAxisFlags_NoGridLines | Charts::ImPlotAxisFlags_AutoFit))
    {
        Charts::SetupXTicks(kOperationLabels, 3);
        float shift = -0.25f;
        for (int32_t r = 0; r < 4; ++r)
        {
            const MapBenchmarkResult& record = mapBenchmarkResults[r];
            if (record.Flag == 0 || (sBenchmarkFlags & record.Flag) == 0)
                continue;
            const int64_t operations[3] = {record.OperationTimings.Insert, record.OperationTimings.Iterate,
                                           record.OperationTimings.Find};
            const std::vector<float> values = ToFloats(operations, 3);
            Charts::PlotBars(record.Name.c_str(), values.data(), 3, 0.125f, shift, kSeriesColours[r]);
            shift += 0.125f;
        }
        Charts::EndPlot();
    }
}

bool FlagCheckbox(const char* label, uint32_t flag)
{
    // ImGui edits a bool, so the bit is unpacked for it and packed again when the box was clicked.
    bool ticked = (sBenchmarkFlags & flag) != 0;
    const bool changed = ImGui::Checkbox(label, &ticked);
    if (changed)
        sBenchmarkFlags = ticked ? (sBenchmarkFlags | flag) : (sBenchmarkFlags & ~flag);
    return changed;
}

}  // namespace

template <typename Map>
int64_t LookupBenchmark::Run(int64_t& value, const Map& map) const
{
    int64_t ticks = 0;
    for (int32_t i = 0; i < Repetitions; ++i)
    {
        if (i % 1000 != 0)
            value += FlushCache(FlushEntries);
        // The span starts after the flush, so flushing is not counted; computing the key and
        // adding the found value are. Count must not be 0, as it divides below.
        const int64_t start = Counter();
        const auto found = map.find(MapKey(static_cast<int32_t>(i % Count)));
        if (found != map.end())
            value += found->second;
        ticks += Counter() - start;
    }
    return ticks;
}

int32_t MapKey(int32_t j)
{
    // The XOR scatters neighbouring numbers, while the same j gives the same key on each call,
    // which the lookups need. For example, j = 5 with a table value of 12 gives 9. j must not be
    // negative, as it indexes the table.
    return j ^ RandomValues()[j % kRandomValueCount];
}

int64_t FlushCache(int32_t entries)
{
    if (entries <= 0)
        return 0;
    const int32_t* values = RandomValues();
    const int32_t end = std::min(entries, kRandomValueCount);
    int64_t sum = 0;
    // Reads one element in every 64 bytes of the random table, so that its data displaces other
    // data, such as the map under test, from the cache. The sum depends only on the number of
    // entries, so it is the same for each map type.
    for (int32_t i = 0; i < end; i += kFlushStride)
        sum += values[i];
    return sum;
}

int32_t FlushEntriesForKb(int32_t kb)
{
    // Negative input counts as 0. The product is made in 64 bits, so a large typed number is
    // capped at the table's length instead of overflowing: 3000000 * 1024 would already pass the
    // int32_t range.
    const int64_t entries = static_cast<int64_t>(std::max(kb, 0)) * 1024;
    return static_cast<int32_t>(std::min<int64_t>(entries, kRandomValueCount));
}

void RunCacheTest()
{
    // Set even with no variant ticked; the chart then opens without bars.
    sBenchmarkFlags |= kCacheResults;
    if (sCacheArray == nullptr)
        sCacheArray = std::make_unique<int32_t[]>(kCacheElementCount);
    if (sCacheVector.empty())
        sCacheVector.resize(kCacheElementCount);
    struct Entry
    {
        uint32_t mFlag;
        const char* mName;
    };
    // Entry r belongs to slot r of cacheBenchmarkResults and to case r below, so the three must
    // change together. The labels do not name the types used: "eastl::vector" runs on std::vector
    // and "eastl::hash" on the robin map with prime growth.
    const Entry entries[5] = {{kCacheArray, "array"},
                              {kCacheVector, "eastl::vector"},
                              {kCacheHashMap, "eastl::hash"},
                              {kCacheFlatMap, "robin_hood"},
                              {kCacheStdMap, "std::hash"}};
    for (int32_t r = 0; r < 5; ++r)
    {
        // An unticked variant keeps the record of its last run.
        if ((sBenchmarkFlags & entries[r].mFlag) == 0)
            continue;
        CacheBenchmarkResult result;
        switch (r)
        {
        case 0:
            result = RunCacheBenchmark([](int32_t i) -> int32_t& { return sCacheArray[static_cast<size_t>(i)]; },
                                       [] { std::memset(sCacheArray.get(), 0, kCacheBytes); });
            break;
        case 1:
            result = RunCacheBenchmark([](int32_t i) -> int32_t& { return sCacheVector[static_cast<size_t>(i)]; },
                                       [] { std::memset(sCacheVector.data(), 0, kCacheBytes); });
            break;
        case 2:
            // Clearing makes each window start from an empty map, as zeroing does for the array.
            // In both cases the elements count up from 0, so the variants all arrive at the same
            // Value.
            result = RunCacheBenchmark([](int32_t i) -> int32_t& { return sCacheHashMap[i]; },
                                       [] { sCacheHashMap.clear(); });
            break;
        case 3:
            result = RunCacheBenchmark([](int32_t i) -> int32_t& { return sCacheFlatMap[i]; },
                                       [] { sCacheFlatMap.clear(); });
            break;
        default:
            result =
                RunCacheBenchmark([](int32_t i) -> int32_t& { return sCacheStdMap[i]; }, [] { sCacheStdMap.clear(); });
            break;
        }
        result.Name = entries[r].mName;
        result.Flag = entries[r].mFlag;
        cacheBenchmarkResults[r] = result;
    }
}

void RunHashMapTest()
{
    sBenchmarkFlags |= kMapResults;
    const int32_t flushEntries = FlushEntriesForKb(sFlushCacheKb);
    // The first two run whether ticked or not, because the check below compares them; the standard
    // map runs only when ticked.
    RunMapBenchmark<HashMap>(mapBenchmarkResults[0], "eastl", kMapHashMap, flushEntries);
    RunMapBenchmark<FlatMap>(mapBenchmarkResults[1], "flat", kMapFlatMap, flushEntries);
    if ((sBenchmarkFlags & kMapStdMap) != 0)
        RunMapBenchmark<StdMap>(mapBenchmarkResults[2], "std", kMapStdMap, flushEntries);
    // Both maps got the same keys, lookups and flushes, so their sums differ only if a lookup in
    // one of them went wrong.
    VEL_CHECK(mapBenchmarkResults[0].LookupTimings.Value == mapBenchmarkResults[1].LookupTimings.Value,
              kAssertLookupSums, nullptr);
}

void RunQueueTest()
{
    QueueBenchmarkResult& result = queueBenchmarkResult;
    result.Name = "eastl::queue vs FixedQueue";
    result.Value = 0;
    ThreadBumpAllocator& scratch = App::GetThreadBumpAllocator();
    int64_t start = Counter();
    for (int32_t round = 0; round < kQueueRounds; ++round)
    {
        // Rewinding to this mark after each round lets all 10000 rounds reuse the same 512 bytes
        // instead of using up the thread's allocator.
        const uint64_t mark = scratch.mOffset;
        auto* storage = static_cast<int32_t*>(scratch.Alloc(sizeof(int32_t) * kQueueSize, alignof(int32_t)));
        std::vector<int32_t> fallback;
        // When the allocator gives no memory the round runs on a vector, whose allocation is then
        // part of the measured time.
        if (storage == nullptr)
        {
            fallback.resize(kQueueSize);
            storage = fallback.data();
        }
        RingBuffer<int32_t> queue(storage, kQueueSize);
        for (int32_t v = 0; v < kQueueValues; ++v)
            queue.Push(v);
        // Each round adds 0 + 1 + ... + 99 = 4950, so both queues together bring Value to 2 *
        // 10000 * 4950 = 99000000.
        while (queue.Count() > 0)
            result.Value += queue.Pop();
        scratch.Rewind(mark);
    }
    // Ticks become whole milliseconds: 2500000 ticks give 2.
    result.Timings[0] = (Counter() - start) * 1000 / kCounterFrequency;
    start = Counter();
    for (int32_t round = 0; round < kQueueRounds; ++round)
    {
        std::queue<int32_t> queue;
        for (int32_t v = 0; v < kQueueValues; ++v)
            queue.push(v);
        while (!queue.empty())
        {
            result.Value += queue.front();
            queue.pop();
        }
    }
    result.Timings[1] = (Counter() - start) * 1000 / kCounterFrequency;
}

void RunSetTest()
{
    setBenchmarkResults[0].Name = "HashSet";
    setBenchmarkResults[1].Name = "Vector";
    Pcg32Random random;
    random.Seed(kPcgState, kPcgSequence);
    // The last size must be the largest: the list built below holds kLargest elements, and each
    // size takes its elements from the front of it.
    constexpr int32_t kLargest = kSetSizes[kSetSizeCount - 1];
    // The removed elements are only compared, never used: where the animations cannot be made (no
    // game data, no manager), distinct addresses of a local table stand in for them.
    AnimationManager* manager = AnimationManager::sManagers[0];
    AnimationData* data = GameDataManager::GetAnimationData(HashGuid::Find(kSetAnimationName));
    std::vector<Animation*> animations;
    if (manager != nullptr && data != nullptr)
    {
        for (int32_t i = 0; i < kLargest; ++i)
        {
            if (Animation* animation = manager->CreateFromData(data, Vector2(), nullptr, true, nullptr))
                animations.push_back(animation);
        }
    }
    // Copied before the list is filled up with local addresses, so that only real animations are
    // destroyed at the end.
    std::vector<Animation*> created = animations;
    alignas(8) static char stand[kLargest * 8];
    // Steps of 8 bytes keep the addresses distinct and aligned. They must never be dereferenced.
    for (int32_t i = static_cast<int32_t>(animations.size()); i < kLargest; ++i)
        animations.push_back(reinterpret_cast<Animation*>(&stand[i * 8]));

    for (int32_t k = 0; k < kSetSizeCount; ++k)
    {
        const int32_t size = kSetSizes[k];
        // Each copy loses one element, so each removal meets a container of the full size. A
        // timing is the nanoseconds for all 3000 removals together.
        std::vector<std::unordered_set<Animation*>> sets(kSetCopies);
        std::vector<std::vector<Animation*>> vectors(kSetCopies);
        std::vector<uint32_t> removed(kSetCopies);
        for (int32_t c = 0; c < kSetCopies; ++c)
        {
            sets[c].insert(animations.begin(), animations.begin() + size);
            vectors[c].assign(animations.begin(), animations.begin() + size);
            // Picked before the timing starts, so both containers remove the same element and the
            // generator is not measured.
            removed[c] = size > 0 ? random.Bounded(static_cast<uint32_t>(size)) : 0;
        }
        int64_t start = Counter();
        for (int32_t c = 0; c < kSetCopies; ++c)
            sets[c].erase(animations[removed[c]]);
        setBenchmarkResults[0].Timings[k] = Counter() - start;
        start = Counter();
        for (int32_t c = 0; c < kSetCopies; ++c)
        {
            std::vector<Animation*>& vector = vectors[c];
            // The linear search and the closing of the gap are both part of the vector's time.
            const auto at = std::find(vector.begin(), vector.end(), animations[removed[c]]);
            if (at != vector.end())
                vector.erase(at);
        }
        setBenchmarkResults[1].Timings[k] = Counter() - start;
    }
    // The manager is not null when there is anything to loop over, since the list is filled only
    // through it.
    for (Animation* animation : created)
        manager->DestroyAnimation(animation);
}

void ResetResults()
{
    // This also unticks the checkboxes. The random table and the containers of the cache test are
    // kept.
    sBenchmarkFlags = 0;
    sFlushCacheKb = 0;
    for (CacheBenchmarkResult& record : cacheBenchmarkResults)
        record = CacheBenchmarkResult();
    for (MapBenchmarkResult& record : mapBenchmarkResults)
        record = MapBenchmarkResult();
    queueBenchmarkResult = QueueBenchmarkResult();
    for (SetBenchmarkResult& record : setBenchmarkResults)
        record = SetBenchmarkResult();
}

}  // namespace Benchmarks

void DrawBenchmarksWindow()
{
    using namespace Benchmarks;
    if (!DebugGui2::IsFrameOpen())
        return;
    const float w = static_cast<float>(Resolution::sViewport.width) / 2.0f;
    const Vector2 at = GameToImGuiScreenPos(Vector2(960.0f, 81.0f));
    // Centred on the game point (960, 81): a viewport 1920 wide gives a window 960 wide that
    // starts 480 to the left of it. The position is applied only when the window appears, so it
    // can be dragged, while the size is set on each frame, with height 0 meaning fit to the
    // content.
    ImGui::SetNextWindowPos(ImVec2(at.x - w / 2.0f, at.y), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(w, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    // Passing DebugBenchmarks gives the window a close button that clears the option.
    if (ImGui::Begin("Benchmarks", &ConfigOptions::DebugBenchmarks,
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoResize))
    {
        ImGui::SetNextItemWidth(w / 4.0f);
        ImGui::InputInt("Flush cache size (kB)", &sFlushCacheKb, 1, 100);
        FlagCheckbox("array", kCacheArray);
        ImGui::SameLine();
        FlagCheckbox("eastl::vector", kCacheVector);
        ImGui::SameLine();
        FlagCheckbox("eastl::hash_map", kCacheHashMap);
        ImGui::SameLine();
        FlagCheckbox("robin_hood::flat", kCacheFlatMap);
        ImGui::SameLine();
        FlagCheckbox("std::hash_map", kCacheStdMap);
        ImGui::SameLine();
        if (ImGui::Button("Run Cache Test"))
            RunCacheTest();
        FlagCheckbox("eastl", kMapHashMap);
        ImGui::SameLine();
        FlagCheckbox("flat", kMapFlatMap);
        ImGui::SameLine();
        FlagCheckbox("std", kMapStdMap);
        ImGui::SameLine();
        if (ImGui::Button("Run HashMap Test"))
            RunHashMapTest();
        if (ImGui::Button("Run Queue Test"))
            RunQueueTest();
        if (ImGui::Button("Run Set Test"))
            RunSetTest();
        // Drawn after the buttons, so a test just run shows its results on this frame.
        DrawCharts();
    }
    // Needed even when Begin returned false, as ImGui pairs the two regardless.
    ImGui::End();
}

}  // namespace vel
