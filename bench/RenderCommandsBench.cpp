// The render command ring and texture handle lookups beside plain peers doing the same work.
// - Ring: a main thread records frames through RenderCommands (Begin, Draws, End per batch; waits
//   for a free slot), a render thread walks each frame's order list and reads every record, then
//   empties the slot. Peer: one std::mutex guarding a std::vector of the same records (as a
//   variant), pushed one by one, taken whole by the render thread, three frames in flight at most.
// - Lookup: resolving texture handles in a shuffled order, against a tsl::robin_map from the
//   handle's value to its texture.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/RenderCommandsBench
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <tsl/robin_map.h>
#include <type_traits>
#include <variant>
#include <vector>

namespace
{
using namespace vel;

// One recorded frame is 16 batches, each a Begin, 64 Draws and an End: 16 * (64 + 2) = 1056
// records. Both queue benchmarks use this figure for their item counts.
constexpr uint32_t kBatches = 16;
constexpr uint32_t kDrawsPerBatch = 64;
constexpr uint32_t kCommandsPerFrame = kBatches * (kDrawsPerBatch + 2);

// What the render side does with a record: read it.
uint64_t Consume(const RenderCommandBegin& begin)
{
    return begin.mEffect + begin.mParams.mNumBytes;
}
uint64_t Consume(const RenderCommandDraw& draw)
{
    // Only the index is read; the drawable it names is never looked up, so its contents do not
    // matter to the result.
    return draw.mDrawableIndex;
}
uint64_t Consume(const RenderCommandEnd&)
{
    return 1;
}

// The calling thread records and a second thread reads. The render thread is started after the
// ring is initialised and joined before the ring is torn down, because it calls into the ring
// until its loop ends.
void BM_Ring_RecordAndReplay(benchmark::State& state)
{
    RenderCommandCapacities capacities;
    // Every kind first gets a default count, then the three kinds recorded here are overwritten
    // with one frame's exact need: 16 Begins, 16 Ends and 1024 Draws. The loop has to run first or
    // it would undo them.
    for (uint32_t& count : capacities.mCommands)
        count = 64;
    capacities.mCommands[static_cast<uint32_t>(RenderCommandKind::Begin)] = kBatches;
    capacities.mCommands[static_cast<uint32_t>(RenderCommandKind::End)] = kBatches;
    capacities.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = kBatches * kDrawsPerBatch;
    capacities.mOrder = 4 * kCommandsPerFrame;
    capacities.mDrawables = 64;
    capacities.mDrawableExts = 8;
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(capacities);

    std::atomic<bool> recording{true};
    std::atomic<uint64_t> sink{0};
    std::thread render([&] {
        uint64_t sum = 0;
        // The second condition keeps the thread going while a finished frame is still waiting
        // after recording has stopped.
        while (recording.load() || RenderCommands::CanRead())
        {
            // The wait is bounded, so a thread that finds nothing to read returns to the loop
            // condition and notices that recording has ended.
            if (!RenderCommands::WaitCanRead(1))
                continue;
            const uint32_t count = RenderCommands::GetReadOrderCount();
            for (uint32_t i = 0; i < count; ++i)
            {
                const uint32_t entry = RenderCommands::GetReadOrder(i);
                const uint32_t index = GetOrderIndex(entry);
                switch (GetOrderKind(entry))
                {
                case RenderCommandKind::Begin:
                    sum += Consume(*RenderCommands::GetReadCommand<RenderCommandBegin>(index));
                    break;
                case RenderCommandKind::Draw:
                    sum += Consume(*RenderCommands::GetReadCommand<RenderCommandDraw>(index));
                    break;
                default:
                    // An End contributes a constant, so no record is fetched from the ring; a
                    // temporary picks the overload.
                    sum += Consume(RenderCommandEnd());
                    break;
                }
            }
            // The slot is given back only after the whole order list has been read, since the
            // recording thread may be waiting for a free one.
            RenderCommands::DiscardReadSlot();
            RenderCommands::FinishRead(false);
        }
        // The total is kept in a local and stored once, so the atomic adds no cost per record.
        sink = sum;
    });

    RenderParams params;
    params.SetFloat(HashGuid("u_Alpha"), 1.0f);
    const Matrix4 transform = Matrix4::Identity();
    for (auto _ : state)
    {
        RenderCommands::WaitUntilCanWrite();
        for (uint32_t batch = 0; batch < kBatches; ++batch)
        {
            RenderCommands::AddBegin(0, 0, 0, 14, params, transform);
            for (uint32_t draw = 0; draw < kDrawsPerBatch; ++draw)
                RenderCommands::AddDraw(draw + 1);
            RenderCommands::AddEnd();
        }
        RenderCommands::FinishWrite();
    }
    RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
    recording = false;
    render.join();
    benchmark::DoNotOptimize(sink.load());
    RenderCommands::Exit();
    state.SetItemsProcessed(state.iterations() * kCommandsPerFrame);
}

// The peer: records as values in one locked vector.
struct FrameEnd
{
};
using QueuedRecord = std::variant<RenderCommandBegin, RenderCommandDraw, RenderCommandEnd, FrameEnd>;

// The queue, the frame count and the recording flag are all guarded by the one mutex, which is why
// the last two need not be atomic. One condition variable serves both directions: frames ready for
// the reader, and room for the writer.
void BM_MutexQueue_RecordAndReplay(benchmark::State& state)
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<QueuedRecord> queue;
    int pendingFrames = 0;
    bool recording = true;
    std::atomic<uint64_t> sink{0};

    std::thread render([&] {
        uint64_t sum = 0;
        std::vector<QueuedRecord> taken;
        for (;;)
        {
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] { return pendingFrames > 0 || !recording; });
                // Ending needs both conditions, so frames still queued when recording stops are
                // read first.
                if (pendingFrames == 0 && !recording)
                    break;
                // The swap hands over an empty vector and keeps the lock short. It may also take
                // the start of an unfinished frame; that frame is counted later, when its FrameEnd
                // arrives in another take.
                taken.swap(queue);
            }
            int frames = 0;
            for (const QueuedRecord& record : taken)
            {
                if (std::holds_alternative<FrameEnd>(record))
                    ++frames;
                else
                    std::visit([&sum](const auto& r) {
                        // FrameEnd has no Consume overload, yet visit instantiates the lambda for
                        // every alternative, so that case must be discarded at compile time.
                        if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, FrameEnd>)
                            sum += Consume(r);
                    }, record);
            }
            taken.clear();
            {
                std::lock_guard<std::mutex> guard(lock);
                // Frames are subtracted after they are read, so the limit of three includes those
                // the render thread is still working on.
                pendingFrames -= frames;
            }
            changed.notify_all();
        }
        sink = sum;
    });

    RenderCommandBegin begin;
    begin.mEffect = 14;
    begin.mParams.SetFloat(HashGuid("u_Alpha"), 1.0f);
    begin.mTransform = Matrix4::Identity();
    for (auto _ : state)
    {
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return pendingFrames < 3; });
        }
        for (uint32_t batch = 0; batch < kBatches; ++batch)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                queue.emplace_back(begin);
            }
            for (uint32_t draw = 0; draw < kDrawsPerBatch; ++draw)
            {
                RenderCommandDraw record;
                record.mDrawableIndex = draw + 1;
                // The record is built before the lock is taken, and the lock is taken anew for
                // each record, 1056 times a frame before the end marker.
                std::lock_guard<std::mutex> guard(lock);
                queue.emplace_back(record);
            }
            std::lock_guard<std::mutex> guard(lock);
            queue.emplace_back(RenderCommandEnd());
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            queue.emplace_back(FrameEnd());
            // The count rises under the same lock that adds the marker, so the reader never sees
            // one without the other.
            ++pendingFrames;
        }
        changed.notify_all();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // Changing the flag under the lock keeps the reader from missing it between testing its
        // condition and going to sleep.
        recording = false;
    }
    changed.notify_all();
    render.join();
    benchmark::DoNotOptimize(sink.load());
    state.SetItemsProcessed(state.iterations() * kCommandsPerFrame);
}

// ---- handle lookups ----

constexpr int kHandles = 10000;

struct LookupSet
{
    LookupSet()
    {
        TextureHandleManager::Init();
        for (int i = 0; i < kHandles; ++i)
        {
            // Each texture has its own allocation, so the raw pointers in the map stay valid as
            // the vector grows.
            mTextures.push_back(std::make_unique<Texture2D>());
            const TextureHandle handle =
                TextureHandleManager::CreateHandle(mTextures.back().get(), HashGuid("bench"));
            mHandles.push_back(handle);
            mMap.insert({handle.mValue, mTextures.back().get()});
        }
        // The fixed seed repeats the shuffle from run to run, and both lookup benchmarks walk this
        // same list.
        std::shuffle(mHandles.begin(), mHandles.end(), std::mt19937(7));
    }
    // The destructor body runs before the members are destroyed, so the textures still exist
    // during Exit.
    ~LookupSet() { TextureHandleManager::Exit(); }

    std::vector<std::unique_ptr<Texture2D>> mTextures;
    std::vector<TextureHandle> mHandles;
    tsl::robin_map<uint32_t, ForgeTexture*> mMap;
};

// Built on the first call, which both benchmarks make before their timed loop, so the set-up is
// not measured.
LookupSet& Lookups()
{
    static LookupSet sLookups;
    return sLookups;
}

void BM_Handle_Lookup(benchmark::State& state)
{
    LookupSet& set = Lookups();
    for (auto _ : state)
    {
        // Summing the addresses makes each lookup's result count, so the compiler cannot drop the
        // loop.
        uintptr_t sum = 0;
        for (TextureHandle handle : set.mHandles)
            sum += reinterpret_cast<uintptr_t>(handle.GetTexture());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
}

void BM_RobinMap_Lookup(benchmark::State& state)
{
    LookupSet& set = Lookups();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (TextureHandle handle : set.mHandles)
        {
            auto found = set.mMap.find(handle.mValue);
            sum += found != set.mMap.end() ? reinterpret_cast<uintptr_t>(found->second) : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
}

// Wall time is used because the work is shared with a second thread, whose share the main thread's
// CPU time would leave out.
BENCHMARK(BM_Ring_RecordAndReplay)->UseRealTime();
BENCHMARK(BM_MutexQueue_RecordAndReplay)->UseRealTime();
BENCHMARK(BM_Handle_Lookup);
BENCHMARK(BM_RobinMap_Lookup);
}  // namespace
