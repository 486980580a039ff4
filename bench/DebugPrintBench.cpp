// Debug prints into a full ring against spdlog's ring-buffer sink formatting the same lines, and
// profiler zones with profiling off against a bare atomic load-and-test. The prints use the Input
// category, which keeps its lines in its ring and writes no log entry, so both sides format a line
// and keep it in a ring of 1024; the ring is filled before the timed loop, so its slots are reused
// and nothing is allocated. Run in a Release build, pinned:
//   taskset -c 0,1 build/release/bench/DebugPrintBench
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ProfileZone.h"

#include <benchmark/benchmark.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vel
{
namespace
{
constexpr int64_t kPrintLines = 100000;
constexpr int64_t kZones = 10000000;
constexpr uint32_t kCategory = kDebugPrintCategoryInput;

void FillRing()
{
    for (int i = 0; i < kDebugLineRingSize; ++i)
        DebugPrintf(kCategory, "{#Pressed}Attack %d on %s", i, "Pot");
}

void BM_DebugPrintFullRing(benchmark::State& state)
{
    FillRing();
    int i = 0;
    for (auto _ : state)
        DebugPrintf(kCategory, "{#Pressed}Attack %d on %s", ++i, "Pot");
    {
        DebugLinesLock lock;
        benchmark::DoNotOptimize(GetDebugLineRing(kCategory).mHead);
    }
    ReleaseDebugLines();
}
BENCHMARK(BM_DebugPrintFullRing)->Iterations(kPrintLines);

void BM_SpdlogRingBufferSink(benchmark::State& state)
{
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kDebugLineRingSize);
    spdlog::logger logger("bench", sink);
    logger.set_pattern("%v");
    for (int i = 0; i < kDebugLineRingSize; ++i)
        logger.info("{{#Pressed}}Attack {} on {}", i, "Pot");
    int i = 0;
    for (auto _ : state)
        logger.info("{{#Pressed}}Attack {} on {}", ++i, "Pot");
    benchmark::DoNotOptimize(sink->last_raw(1));
}
BENCHMARK(BM_SpdlogRingBufferSink)->Iterations(kPrintLines);

void BM_ZoneProfilingOff(benchmark::State& state)
{
    sProfilerMask = 0;
    for (auto _ : state)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "BenchZone", __FILE__, __LINE__);
        benchmark::DoNotOptimize(zone.GetZoneMask());
    }
}
BENCHMARK(BM_ZoneProfilingOff)->Iterations(kZones);

// The least a zone can cost: one load of the mask and one test of the bit.
std::atomic<uint32_t> sBareMask{0};

void BM_BareAtomicLoadAndTest(benchmark::State& state)
{
    uint32_t taken = 0;
    for (auto _ : state)
    {
        if ((sBareMask.load(std::memory_order_relaxed) & 1u) != 0)
            ++taken;
        benchmark::DoNotOptimize(taken);
    }
}
BENCHMARK(BM_BareAtomicLoadAndTest)->Iterations(kZones);

}  // namespace
}  // namespace vel
