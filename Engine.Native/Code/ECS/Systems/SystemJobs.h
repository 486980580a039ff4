#pragma once
// What the system templates share: the inline data of their chunk jobs, the walk over a range of
// a query's chunks, the placing of chunk jobs within the caller's child limit, and access to
// packed component values.
//
// A chunk job covers a range of a query result: normally one filled chunk, but when a system
// needs more jobs than the caller's `children` can hold, the jobs of a pass take several chunks
// each (even shares, the last jobs one more), so every entity is still updated. A job that finds no entry left in `children` is started
// at once (JobSystem::Run): no job is ever created without being started.
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/JobSystem.h"

#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vel
{

// The inline data of a chunk job: the system, the first chunk pointer of its range inside the
// query result (valid until the manager's next Update), how many entries the range spans, and
// the step time (unused by independent systems and modified-time jobs).
struct ChunkJobData
{
    void* mSystem;
    Chunk* const* mChunks;
    int32_t mChunkCount;
    float mTime;
};
static_assert(sizeof(ChunkJobData) < Job::kDataSize);

// How the jobs of one pass are labelled.
enum class ChunkJobLabel : uint8_t
{
    Name,                      // the system's name
    ModifiedTime,              // "<name> ModifiedTime"
    ModifiedTimeWithPosition,  // "<name> ModifiedTime <position of the first chunk in the result>"
};

// One query pass of a system: its chunks and how their jobs are made.
struct ChunkPass
{
    JobFunction mFunction = nullptr;
    void* mSystem = nullptr;
    const char* mName = nullptr;
    ChunkList mChunks;
    float mTime = 0.0f;
    ChunkJobLabel mLabel = ChunkJobLabel::Name;
};

// Writes jobs into the caller's `children` while entries remain, and starts the others at once.
class ChildJobWriter
{
public:
    ChildJobWriter(Job** children, uint64_t maxChildCount) : mChildren(children), mMaxChildCount(maxChildCount) {}

    void Add(Job* job);
    uint64_t GetRoom() const { return mMaxChildCount - mWritten; }
    uint64_t GetWritten() const { return mWritten; }

private:
    Job** mChildren;
    uint64_t mMaxChildCount;
    uint64_t mWritten = 0;
};

// The chunks of the list holding at least one entity.
int32_t CountFilledChunks(const ChunkList& chunks);
// "Max number of child jobs exceeded: <needed> > <max>": logged at error level first when
// `logError`, then reported as the failed assertion "childCount <= maxChildCount".
void ReportChildJobLimit(uint64_t needed, uint64_t maxChildCount, bool logError);
// Creates the pass's jobs under `parent`: `jobCount` of them (at least one when a chunk is
// filled, at most one per filled chunk), sharing the filled chunks evenly in query order.
void CreateChunkJobs(const ChunkPass& pass, Job* parent, int32_t jobCount, ChildJobWriter& writer);
// Splits `room` entries between two passes with `first` and `second` filled chunks: each filled
// pass gets at least one job, and all fit in `room` whenever it holds them.
void SplitChunkJobs(uint64_t room, int32_t first, int32_t second, int32_t& firstJobs, int32_t& secondJobs);

// A child job of `parent` running `function` on `data`, labelled `nameFormat` (a constant label
// with one %s) with `name`.
Job* CreateChunkJob(Job* parent, JobFunction function, const ChunkJobData& data, const char* nameFormat, const char* name);

// The data of the running chunk job.
inline const ChunkJobData& GetChunkJobData(Job* job)
{
    return *static_cast<const ChunkJobData*>(JobSystem::GetData(job));
}

// The first value of the component's array in the chunk, as bytes.
template <typename Tag>
uint8_t* GetChunkArray(Chunk& chunk)
{
    return chunk.GetComponentInfo(ComponentManager::Get<Tag>())->mData;
}

// One entity's value of a component, handed to a system by pointer. Chunks pack values without
// alignment: a value that needs alignment is read into this object and written back when it
// ends and was changed; a byte-aligned value is used in place.
template <typename Tag>
class ChunkValue
{
public:
    using Value = typename ComponentTraits<Tag>::Value;
    static constexpr bool kInPlace = alignof(Value) == 1;
    static constexpr int32_t kSize = ComponentTraits<Tag>::kSize;

    ChunkValue(uint8_t* array, int32_t index) : mAddress(array + static_cast<size_t>(index) * kSize)
    {
        if constexpr (!kInPlace)
        {
            static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) == kSize);
            std::memcpy(static_cast<void*>(&mCopy), mAddress, sizeof(Value));
        }
    }
    // Written back only when changed: systems that share a component only to read it may run at
    // the same time, and must not write it.
    ~ChunkValue()
    {
        if constexpr (!kInPlace)
        {
            if (std::memcmp(mAddress, static_cast<const void*>(&mCopy), sizeof(Value)) != 0)
                std::memcpy(mAddress, static_cast<const void*>(&mCopy), sizeof(Value));
        }
    }
    ChunkValue(const ChunkValue&) = delete;
    ChunkValue& operator=(const ChunkValue&) = delete;

    Value* Get()
    {
        if constexpr (kInPlace)
            return reinterpret_cast<Value*>(mAddress);
        else
            return &mCopy;
    }

private:
    uint8_t* mAddress;
    [[no_unique_address]] std::conditional_t<kInPlace, char, Value> mCopy{};
};

// Calls `f` with a pointer to row `row`'s value of each component, in the order of `Tags`
// (`arrays` holds their arrays in that order), followed by `extra`.
template <typename... Tags>
struct ChunkRow
{
    template <size_t K = 0, typename F, typename... Values>
    static decltype(auto) Call(uint8_t* const* arrays, int32_t row, F&& f, Values*... values)
    {
        if constexpr (K == sizeof...(Tags))
            return f(values...);
        else
        {
            ChunkValue<std::tuple_element_t<K, std::tuple<Tags...>>> value(arrays[K], row);
            return Call<K + 1>(arrays, row, f, values..., value.Get());
        }
    }
};

// Rows are walked in blocks of this many: with the row count unknown, a compiler turns a block of
// a simple per-row function into vector code where it would leave a plain loop alone.
inline constexpr int32_t kRowBlock = 8;

// The number of rows to take one by one before the array's row `row` starts on a vector boundary
// (Chunk::kBufferAlignment), at most kRowBlock: 0 when it does already, or never will.
template <typename Value>
int32_t RowsBeforeVectorBoundary(const Value* array, int32_t count)
{
    int32_t row = 0;
    while (row < count && row < kRowBlock &&
           reinterpret_cast<uintptr_t>(array + row) % static_cast<uintptr_t>(Chunk::kBufferAlignment) != 0)
        ++row;
    return row < kRowBlock && row < count ? row : 0;
}

template <typename First, typename... Rest>
const First* FirstOfArrays(const First* first, const Rest*...)
{
    return first;
}

// Calls `f` with pointers to every row's values in place. The arrays do not overlap and, while the
// walk runs, their values are reached only through the pointers it hands out (a system job touches
// only its own rows, and structural changes wait for the command buffer). Out of line, so that
// the __restrict promise still holds in the loop: GCC forgets it when it inlines the call. The
// first rows are taken one by one until the first array (the one a system usually writes) is on a
// vector boundary, so that its blocks are read and written whole.
template <typename F, typename... Values>
[[gnu::noinline]] void WalkRowsInPlace(int32_t count, F& f, Values* __restrict... arrays)
{
    int32_t row = 0;
    for (const int32_t lead = RowsBeforeVectorBoundary(FirstOfArrays(arrays...), count); row < lead; ++row)
        f((arrays + row)...);
    for (; row + kRowBlock <= count; row += kRowBlock)
    {
        for (int32_t k = 0; k < kRowBlock; ++k)
            f((arrays + (row + k))...);
    }
    // A half block, so that no more than a few rows at the end are taken one by one.
    if (row + kRowBlock / 2 <= count)
    {
        for (int32_t k = 0; k < kRowBlock / 2; ++k)
            f((arrays + (row + k))...);
        row += kRowBlock / 2;
    }
    for (; row < count; ++row)
        f((arrays + row)...);
}

// Whether every array starts at an address aligned for its values; every row then is as well, as
// a value's size is a multiple of its alignment.
template <typename... Tags, size_t... I>
bool AreChunkArraysAligned(uint8_t* const* arrays, std::index_sequence<I...>)
{
    return ((reinterpret_cast<uintptr_t>(arrays[I]) % alignof(typename ComponentTraits<Tags>::Value) == 0) && ...);
}

template <typename... Tags, typename F, size_t... I>
void WalkChunkRowsInPlace(uint8_t* const* arrays, int32_t count, F& f, std::index_sequence<I...>)
{
    WalkRowsInPlace(count, f, reinterpret_cast<typename ComponentTraits<Tags>::Value*>(arrays[I])...);
}

// Calls `f` for every row of the chunk, as ChunkRow does, in row order; mCount is read once. Where
// every array of the walk is aligned for its values (the usual case: only the one-byte tags and
// sizes that are not a multiple of 4 shift the arrays after them), `f` gets pointers into the chunk
// and nothing is copied or written back; elsewhere it gets ChunkValue copies. Either way a value
// is written only when `f` writes it. Tags must be distinct.
template <typename... Tags, typename F>
void ForEachChunkRow(Chunk& chunk, F&& f)
{
    using Indices = std::index_sequence_for<Tags...>;
    uint8_t* arrays[sizeof...(Tags)] = {GetChunkArray<Tags>(chunk)...};
    const int32_t count = chunk.mCount;
    if (AreChunkArraysAligned<Tags...>(arrays, Indices{}))
    {
        WalkChunkRowsInPlace<Tags...>(arrays, count, f, Indices{});
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        ChunkRow<Tags...>::Call(arrays, i, f);
}

// The array of the type in the chunk, or null when the chunk lacks it.
inline uint8_t* FindChunkArray(Chunk& chunk, ComponentType type)
{
    ComponentInfo* info = chunk.GetComponentInfo(type);
    return info != nullptr ? info->mData : nullptr;
}

// The value at `row` of an array of 32-bit float values.
inline float LoadFloatAt(const uint8_t* array, int32_t row)
{
    float value;
    std::memcpy(&value, array + static_cast<size_t>(row) * sizeof(float), sizeof(float));
    return value;
}

// Calls `visit(chunk)` for every filled chunk of the job's range.
template <typename Visit>
void ForEachFilledChunk(Chunk* const* chunks, int32_t count, Visit&& visit)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (chunks[i]->mCount > 0)
            visit(*chunks[i]);
    }
}

}  // namespace vel
