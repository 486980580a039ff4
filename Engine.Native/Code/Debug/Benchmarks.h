#pragma once
// The "Benchmarks" window: container measurements run inside the game on the target machine: a
// plain array against a vector and three hash maps under cache pressure, the three maps on insert,
// iteration, find and cold lookups, the engine's ring buffer against a standard queue, and a hash
// set against a vector for removing one element. Each test runs on the main thread when its button
// is pressed (the frame stalls until it ends); its results stay on screen as charts until the test
// runs again. The large buffers (the random table, the cache test's array and vector) are made by
// the first test that needs them and released at exit. Main thread only, inside the ImGui frame.
#include <cstdint>
#include <string>

namespace vel
{

// Draws the window and runs the test whose button was pressed; nothing outside the debug GUI's
// frame. Closing the window clears DebugBenchmarks.
void DrawBenchmarksWindow();

namespace Benchmarks
{

inline constexpr int32_t kRandomValueCount = 0x800000;
inline constexpr int32_t kCacheElementCount = 0x1000000;
inline constexpr int32_t kCacheSizeCount = 15;
inline constexpr int32_t kCacheTouches = 0x800000;
inline constexpr int32_t kLookupSizeCount = 32;
inline constexpr int32_t kSetSizeCount = 10;
inline constexpr int64_t kLookupMapSizes[kLookupSizeCount] = {
    10,  20,  30,   40,   50,   60,   70,   80,   90,   100,  200,  300,   400,   500,   600,   700,
    800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000, 40000, 50000,
};
inline constexpr int32_t kSetSizes[kSetSizeCount] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// sBenchmarkFlags: which results exist and which containers are ticked.
enum BenchmarkFlag : uint32_t
{
    kCacheResults = 1,
    kCacheArray = 2,
    kCacheVector = 4,
    kCacheHashMap = 8,
    kCacheFlatMap = 16,
    kMapResults = 32,
    kMapHashMap = 64,
    kMapFlatMap = 128,
    kCacheStdMap = 512,
    kMapStdMap = 1024,
};

struct CacheBenchmarkResult
{
    std::string Name;
    uint32_t Flag = 0;
    int32_t Value = 0;                      // the sum of every value written back
    int64_t Timings[kCacheSizeCount] = {};  // milliseconds per array size
};

struct MapOperationTimings
{
    int64_t Value = 0;
    int64_t Insert = 0;  // nanoseconds per element
    int64_t Iterate = 0;
    int64_t Find = 0;
};

struct MapLookupTimings
{
    int64_t Value = 0;
    uint32_t Count = 0;                      // map sizes measured
    int64_t Timings[kLookupSizeCount] = {};  // nanoseconds per lookup
};

struct MapBenchmarkResult
{
    std::string Name;
    uint32_t Flag = 0;
    MapOperationTimings OperationTimings;
    MapLookupTimings LookupTimings;
};

struct QueueBenchmarkResult
{
    std::string Name;
    int64_t Value = 0;        // the sum of every value popped
    int64_t Timings[2] = {};  // milliseconds: the ring buffer, then the standard queue
};

struct SetBenchmarkResult
{
    std::string Name;
    int64_t Timings[kSetSizeCount] = {};  // performance-counter ticks per set size
};

struct LookupBenchmark
{
    int64_t Count = 0;
    int32_t Repetitions = 0;
    int32_t FlushEntries = 0;
    // Looks up key(i mod Count) for i < Repetitions, flushing the cache before all but every
    // thousandth lookup, and adds each value found (and each flush's sum) to `value`; returns the
    // ticks spent in the lookups alone.
    template <typename Map>
    int64_t Run(int64_t& value, const Map& map) const;
};

extern uint32_t sBenchmarkFlags;
extern int32_t sFlushCacheKb;
extern CacheBenchmarkResult cacheBenchmarkResults[6];
extern MapBenchmarkResult mapBenchmarkResults[4];
extern QueueBenchmarkResult queueBenchmarkResult;
extern SetBenchmarkResult setBenchmarkResults[2];

// The key of map element j: j xor the j-th random value (the table is made on first use).
int32_t MapKey(int32_t j);
// The sum of every 16th random value below `entries`.
int64_t FlushCache(int32_t entries);
// The flush entries of a "Flush cache size (kB)" value: kB x 1024, at most the random table.
int32_t FlushEntriesForKb(int32_t kb);
// The four buttons' tests, as the window runs them.
void RunCacheTest();
void RunHashMapTest();
void RunQueueTest();
void RunSetTest();
// Records and flags back to their start (for tests and tools).
void ResetResults();

}  // namespace Benchmarks
}  // namespace vel
