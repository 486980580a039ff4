// Scratch allocation as its users do it: take a mark, allocate a batch of blocks of one size,
// write into each, release the batch. The bump allocators against malloc/free of the same batch;
// the shared (atomic) allocator's figure is the one set against malloc. Run in a Release build,
// pinned: taskset -c 0,1 build/release/bench/BumpAllocatorBench
#include "Code/Helpers/BumpAllocator.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace
{
constexpr int kBatch = 16;

void ThreadBumpAllocatorBatch(benchmark::State& state)
{
    auto size = static_cast<uint64_t>(state.range(0));
    vel::ThreadBumpAllocator& allocator = vel::ThreadBumpAllocator::Current();
    for (auto _ : state)
    {
        uint64_t mark = allocator.mOffset;
        for (int i = 0; i < kBatch; ++i)
        {
            auto* block = static_cast<char*>(allocator.Alloc(size, 16));
            block[0] = static_cast<char>(i);
            benchmark::DoNotOptimize(block);
        }
        allocator.Rewind(mark);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void LockedBumpAllocatorBatch(benchmark::State& state)
{
    auto size = static_cast<uint64_t>(state.range(0));
    vel::BumpAllocator allocator(vel::kThreadBumpAllocatorSize);
    for (auto _ : state)
    {
        uint64_t mark = allocator.GetOffset();
        for (int i = 0; i < kBatch; ++i)
        {
            auto* block = static_cast<char*>(allocator.Alloc(size, 16));
            block[0] = static_cast<char>(i);
            benchmark::DoNotOptimize(block);
        }
        allocator.Rewind(mark);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void MallocFreeBatch(benchmark::State& state)
{
    auto size = static_cast<size_t>(state.range(0));
    char* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = static_cast<char*>(malloc(size));
            blocks[i][0] = static_cast<char>(i);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = 0; i < kBatch; ++i)
            free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
}  // namespace

BENCHMARK(ThreadBumpAllocatorBatch)->RangeMultiplier(4)->Range(16, 4096);
BENCHMARK(LockedBumpAllocatorBatch)->RangeMultiplier(4)->Range(16, 4096);
BENCHMARK(MallocFreeBatch)->RangeMultiplier(4)->Range(16, 4096);
