// Cost of the job system's path (create + run + wait of empty jobs) and of a parallel loop over a
// million elements, on 1, 2 and all workers, beside a plain std::thread fan-out over the same data.
// The argument is the worker count; 0 stands for all (processors minus one).
#include "Helpers/JobSystem.h"
#include "Helpers/JobSystemParallelFor.h"
#include "Platform/Os/Thread.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

namespace
{
using namespace vel;

constexpr uint64_t kElements = 1000000;
constexpr uint64_t kMinimumPiece = 16384;
constexpr uint32_t kBatch = 1000;

uint32_t Workers(const benchmark::State& state)
{
    const uint32_t asked = static_cast<uint32_t>(state.range(0));
    return asked != 0 ? asked : std::max(1u, Thread::GetProcessorCount() - 1);
}

struct JobSystemScope
{
    explicit JobSystemScope(uint32_t workers) { JobSystem::Initialize(workers, workers + 2); }
    ~JobSystemScope() { JobSystem::Cleanup(); }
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

void BM_EmptyJobBatch(benchmark::State& state)
{
    const uint32_t workers = Workers(state);
    JobSystemScope scope(workers);
    for (auto _ : state)
    {
        Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "Root");
        for (uint32_t i = 0; i < kBatch; ++i)
            JobSystem::Run(JobSystem::CreateJobAsChild(root, &JobSystem::EmptyJob, "Empty"));
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (kBatch + 1));
    state.counters["workers"] = workers;
}

// The same batch with no worker thread: the cost of the job path itself, on the waiting thread.
void BM_EmptyJobBatchNoWorker(benchmark::State& state)
{
    JobSystem::Initialize(0, 2);
    for (auto _ : state)
    {
        Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "Root");
        for (uint32_t i = 0; i < kBatch; ++i)
            JobSystem::Run(JobSystem::CreateJobAsChild(root, &JobSystem::EmptyJob, "Empty"));
        JobSystem::Run(root);
        JobSystem::Wait(root);
    }
    JobSystem::Cleanup();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (kBatch + 1));
}

// The per-element work: light enough that the loop is bound by memory and scheduling.
inline void Touch(float* items, uint64_t begin, uint64_t end)
{
    for (uint64_t i = begin; i < end; ++i)
        items[i] = items[i] * 1.0001f + 0.5f;
}

struct TouchBody
{
    void operator()(float* items, uint64_t begin, uint64_t end) const { Touch(items, begin, end); }
};

void BM_ParallelFor1M(benchmark::State& state)
{
    const uint32_t workers = Workers(state);
    std::vector<float> items(kElements, 1.0f);
    JobSystemScope scope(workers);
    for (auto _ : state)
    {
        Job* root = JobSystem::ParallelFor(items.data(), items.size(), TouchBody{}, kMinimumPiece, "Touch");
        JobSystem::Run(root);
        JobSystem::Wait(root);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
    state.counters["threads"] = workers + 1;
}

// The same loop cut into one chunk per thread, with as many threads as the job system has working
// (its workers plus the waiting thread): the calling thread takes the last chunk.
void BM_ThreadFanOut1M(benchmark::State& state)
{
    const uint32_t threads = Workers(state) + 1;
    std::vector<float> items(kElements, 1.0f);
    std::vector<std::thread> spawned;
    for (auto _ : state)
    {
        const uint64_t chunk = (kElements + threads - 1) / threads;
        for (uint32_t t = 0; t + 1 < threads; ++t)
            spawned.emplace_back(Touch, items.data(), t * chunk, std::min(kElements, (t + 1) * chunk));
        Touch(items.data(), (threads - 1) * chunk, kElements);
        for (std::thread& thread : spawned)
            thread.join();
        spawned.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
    state.counters["threads"] = threads;
}

void BM_SequentialLoop1M(benchmark::State& state)
{
    std::vector<float> items(kElements, 1.0f);
    for (auto _ : state)
    {
        Touch(items.data(), 0, kElements);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kElements));
}

BENCHMARK(BM_EmptyJobOneByOne)->Arg(1)->Arg(2)->Arg(0);
BENCHMARK(BM_EmptyJobBatch)->Arg(1)->Arg(2)->Arg(0);
BENCHMARK(BM_EmptyJobBatchNoWorker);
BENCHMARK(BM_ParallelFor1M)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_ThreadFanOut1M)->Arg(1)->Arg(2)->Arg(0)->UseRealTime();
BENCHMARK(BM_SequentialLoop1M);
}  // namespace
