// Cost of the job system's path (create + run + wait of empty jobs) and of a parallel loop over a
// million elements, on 1, 2 and all workers, beside oneTBB doing the same in the same program
// (tbb::task_group for the empty jobs, tbb::parallel_for for the loop) and a plain std::thread
// fan-out over the same data. The argument is the worker count; 0 stands for all: the processors
// this process may run on (its affinity mask, so a run pinned with taskset counts its own cores)
// minus one for the calling thread. A TBB arena gets the same workers plus the calling thread.
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/JobSystemParallelFor.h"

#include "Support/Processors.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>
#include <thread>
#include <vector>

namespace
{
using namespace vel;

constexpr uint64_t kElements = 1000000;
constexpr uint64_t kMinimumPiece = 16384;
constexpr uint32_t kBatch = 1000;

using vel::bench::UsableProcessors;

uint32_t Workers(const benchmark::State& state)
{
    const uint32_t asked = static_cast<uint32_t>(state.range(0));
    return asked != 0 ? asked : std::max(1u, UsableProcessors() - 1);
}

struct JobSystemScope
{
    explicit JobSystemScope(uint32_t workers) { JobSystem::Initialize(workers, workers + 2); }
    ~JobSystemScope() { JobSystem::Cleanup(); }
};

// An arena of the workers plus the calling thread, its threads started before timing.
struct TbbArena
{
    explicit TbbArena(uint32_t workers) : mArena(static_cast<int>(workers + 1))
    {
        mArena.initialize();
        mArena.execute([] { tbb::parallel_for(0, 1024, [](int) {}); });
    }
    tbb::task_arena mArena;
};

void BM_EmptyJobOneByOne(benchmark::State& state)
{
    const uint32_t workers = Workers(state);
    JobSystemScope scope(workers);
    for (auto _ : state)
    {
        Job* job = JobSystem::CreateJob(&JobSystem::EmptyJob, "Empty");
        JobSystem::Run(job);
        JobSystem::Wait(job);
    }
    state.counters["workers"] = workers;
}

// A root with kBatch children, in the usual order: create the pieces, run each and the root, wait.
void RunBatch(std::vector<Job*>& children)
{
    Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "Root");
    for (Job*& child : children)
        child = JobSystem::CreateJobAsChild(root, &JobSystem::EmptyJob, "Empty");
    for (Job* child : children)
        JobSystem::Run(child);
    JobSystem::Run(root);
    JobSystem::Wait(root);
}

// Items are the kBatch empty jobs of a batch, on both sides.
void BM_EmptyJobBatch(benchmark::State& state)
{
    const uint32_t workers = Workers(state);
    JobSystemScope scope(workers);
    std::vector<Job*> children(kBatch);
    for (auto _ : state)
        RunBatch(children);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
    state.counters["workers"] = workers;
}

// `tasks` empty tasks of one task group, then a wait for them: 1 beside the jobs one by one, kBatch
// beside the batches (items are the tasks).
void BM_TbbEmptyTasks(benchmark::State& state, uint32_t tasks)
{
    const uint32_t workers = Workers(state);
    TbbArena arena(workers);
    arena.mArena.execute([&] {
        tbb::task_group group;
        for (auto _ : state)
        {
            for (uint32_t i = 0; i < tasks; ++i)
                group.run([] {});
            group.wait();
        }
    });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * tasks);
    state.counters["workers"] = workers;
}

// The same batch with no worker thread: the cost of the job path itself, on the waiting thread.
void BM_EmptyJobBatchNoWorker(benchmark::State& state)
{
    JobSystem::Initialize(0, 2);
    std::vector<Job*> children(kBatch);
    for (auto _ : state)
        RunBatch(children);
    JobSystem::Cleanup();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
}

// The loops are kept out of line so every variant runs the same machine code.
// Light per-element work: the loop is bound by memory and scheduling.
__attribute__((noinline)) void Touch(float* items, uint64_t begin, uint64_t end)
{
    for (uint64_t i = begin; i < end; ++i)
        items[i] = items[i] * 1.0001f + 0.5f;
}

// Compute-bound work: a dependent chain of multiply-adds per element.
__attribute__((noinline)) void Crunch(float* items, uint64_t begin, uint64_t end)
{
    for (uint64_t i = begin; i < end; ++i)
    {
        float x = items[i];
        for (int n = 0; n < 16; ++n)
            x = x * 0.999f + 0.001f;
        items[i] = x;
    }
}

using LoopFunction = void (*)(float*, uint64_t, uint64_t);

template <LoopFunction kLoop>
struct LoopBody
{
    void operator()(float* items, uint64_t begin, uint64_t end) const { kLoop(items, begin, end); }
};

template <LoopFunction kLoop>
void BM_ParallelFor1M(benchmark::State& state)
{
    const uint32_t workers = Workers(state);
    std::vector<float> items(kElements, 1.0f);
    JobSystemScope scope(workers);
    for (auto _ : state)
    {
        Job* root = JobSystem::ParallelFor(items.data(), items.size(), LoopBody<kLoop>{}, kMinimumPiece, "Loop");
        JobSystem::Run(root);
        JobSystem::Wait(root);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
    state.counters["threads"] = workers + 1;
}

// TBB's default partitioner, with the job system's smallest piece as its grain.
template <LoopFunction kLoop>
void BM_TbbParallelFor1M(benchmark::State& state)
{
    const uint32_t workers = Workers(state);
    std::vector<float> items(kElements, 1.0f);
    TbbArena arena(workers);
    float* data = items.data();
    arena.mArena.execute([&] {
        for (auto _ : state)
        {
            tbb::parallel_for(tbb::blocked_range<uint64_t>(0, kElements, kMinimumPiece),
                              [data](const tbb::blocked_range<uint64_t>& range) {
                                  kLoop(data, range.begin(), range.end());
                              });
            benchmark::ClobberMemory();
        }
    });
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
    state.counters["threads"] = workers + 1;
}

// The same loop cut into one chunk per thread, with as many threads as the job system has working
// (its workers plus the waiting thread): the calling thread takes the last chunk.
template <LoopFunction kLoop>
void BM_ThreadFanOut1M(benchmark::State& state)
{
    const uint32_t threads = Workers(state) + 1;
    std::vector<float> items(kElements, 1.0f);
    std::vector<std::thread> spawned;
    for (auto _ : state)
    {
        const uint64_t chunk = (kElements + threads - 1) / threads;
        for (uint32_t t = 0; t + 1 < threads; ++t)
            spawned.emplace_back(kLoop, items.data(), t * chunk, std::min(kElements, (t + 1) * chunk));
        kLoop(items.data(), (threads - 1) * chunk, kElements);
        for (std::thread& thread : spawned)
            thread.join();
        spawned.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
    state.counters["threads"] = threads;
}

template <LoopFunction kLoop>
void BM_SequentialLoop1M(benchmark::State& state)
{
    std::vector<float> items(kElements, 1.0f);
    for (auto _ : state)
    {
        kLoop(items.data(), 0, kElements);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
}

BENCHMARK(BM_EmptyJobOneByOne)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_CAPTURE(BM_TbbEmptyTasks, OneByOne, 1u)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_EmptyJobBatch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_CAPTURE(BM_TbbEmptyTasks, Batch, kBatch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_EmptyJobBatchNoWorker);
BENCHMARK_TEMPLATE(BM_ParallelFor1M, Touch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_TbbParallelFor1M, Touch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ThreadFanOut1M, Touch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_SequentialLoop1M, Touch);
BENCHMARK_TEMPLATE(BM_ParallelFor1M, Crunch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_TbbParallelFor1M, Crunch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ThreadFanOut1M, Crunch)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK_TEMPLATE(BM_SequentialLoop1M, Crunch);
}  // namespace
