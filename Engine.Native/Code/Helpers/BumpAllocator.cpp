#include "Helpers/BumpAllocator.h"

#include "Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vel
{
namespace
{
constexpr uint64_t kPadCountSize = sizeof(uint32_t);

struct BumpState
{
    uint8_t* mBuffer;
    uint64_t& mOffset;
    uint64_t& mHighWaterMark;
    uint64_t mCapacity;
};

uint8_t* AllocateBlock(uint64_t capacity, uint64_t& capacityOut)
{
    auto* buffer = static_cast<uint8_t*>(VEL_MEMALIGN(kBumpAllocatorBlockAlignment, capacity));
    capacityOut = buffer ? capacity : 0;
    return buffer;
}

void* BumpAlloc(BumpState state, uint64_t size, uint32_t requestedAlignment, const char* outOfMemoryFormat)
{
    uint64_t alignment = requestedAlignment;
    if (!std::has_single_bit(alignment) || alignment < 4)
    {
        if (!AssertFailed(__FILE__, __LINE__, "IsPowerOfTwo( align ) && align >= 4"))
            DebugBreak();
        alignment = std::bit_ceil(std::max<uint64_t>(alignment, 4));
    }

    uint64_t end = 0;
    if (__builtin_add_overflow(state.mOffset, size, &end) || __builtin_add_overflow(end, alignment, &end))
        end = UINT64_MAX;
    if (end > state.mCapacity)
    {
        auto asked = static_cast<unsigned long long>(end);
        auto capacity = static_cast<unsigned long long>(state.mCapacity);
        Log::Write(kLogError, __FILE__, __LINE__, outOfMemoryFormat, asked, capacity);
        if (!AssertFailedMessage(__FILE__, __LINE__, "false", outOfMemoryFormat, asked, capacity))
            DebugBreak();
        return nullptr;
    }

    // The offset is a multiple of 4 and the alignment a multiple of 4, so the padding is at least
    // 4 bytes and its count stays inside it.
    uint64_t pad = alignment - state.mOffset % alignment;
    uint8_t* block = state.mBuffer + state.mOffset + pad;
    uint32_t padCount = static_cast<uint32_t>(pad);
    memcpy(block - kPadCountSize, &padCount, kPadCountSize);

    // Odd sizes leave `end` unaligned; the next request starts from the next multiple of 4 (never
    // past the block, so the capacity check above keeps holding).
    state.mOffset = std::min((end + 3) & ~uint64_t{3}, state.mCapacity);
    state.mHighWaterMark = std::max(state.mHighWaterMark, state.mOffset);
    return block;
}
}  // namespace

ThreadBumpAllocator::ThreadBumpAllocator(uint64_t capacity)
{
    mBuffer = AllocateBlock(capacity, mCapacity);
}

ThreadBumpAllocator::~ThreadBumpAllocator()
{
    VEL_FREE(mBuffer);
    mBuffer = nullptr;
}

ThreadBumpAllocator& ThreadBumpAllocator::Current()
{
    thread_local ThreadBumpAllocator tAllocator(kThreadBumpAllocatorSize);
    return tAllocator;
}

void* ThreadBumpAllocator::Alloc(uint64_t size, uint32_t alignment)
{
    return BumpAlloc({mBuffer, mOffset, mHighWaterMark, mCapacity}, size, alignment,
                     "ThreadBumpAllocator out of memory: %llu > %llu");
}

BumpAllocator::BumpAllocator(uint64_t capacity)
{
    mMutex.Init(Mutex::kDefaultSpinCount, "BumpAllocator");
    mBuffer = AllocateBlock(capacity, mCapacity);
}

BumpAllocator::~BumpAllocator()
{
    mMutex.Acquire();
    VEL_FREE(mBuffer);
    mBuffer = nullptr;
    mMutex.Release();
    mMutex.Destroy();
}

void* BumpAllocator::Alloc(uint64_t size, uint32_t alignment)
{
    MutexLock lock(mMutex);
    return BumpAlloc({mBuffer, mOffset, mHighWaterMark, mCapacity}, size, alignment,
                     "BumpAllocator out of memory: %llu > %llu");
}

void BumpAllocator::Reset()
{
    MutexLock lock(mMutex);
    mOffset = 0;
}

void BumpAllocator::Rewind(uint64_t mark)
{
    MutexLock lock(mMutex);
    if (mark < mOffset)
        mOffset = mark;
}

uint64_t BumpAllocator::GetOffset()
{
    MutexLock lock(mMutex);
    return mOffset;
}

uint64_t BumpAllocator::GetHighWaterMark()
{
    MutexLock lock(mMutex);
    return mHighWaterMark;
}

}  // namespace vel
