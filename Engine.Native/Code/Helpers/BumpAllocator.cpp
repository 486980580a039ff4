#include "Code/Helpers/BumpAllocator.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <bit>

namespace vel
{
namespace
{
uint8_t* AllocateBlock(uint64_t capacity, uint64_t& capacityOut)
{
    auto* buffer = static_cast<uint8_t*>(VEL_MEMALIGN(kBumpAllocatorBlockAlignment, capacity));
    capacityOut = buffer ? capacity : 0;
    return buffer;
}
}  // namespace

void* BumpAllocation::Alloc(uint8_t* buffer, uint64_t& offset, uint64_t& highWaterMark, uint64_t capacity,
                            uint64_t size, uint32_t requestedAlignment, const char* outOfMemoryFormat)
{
    uint64_t alignment = requestedAlignment;
    if (alignment < 4 || (alignment & (alignment - 1)) != 0)
    {
        VEL_REPORT("IsPowerOfTwo( align ) && align >= 4", nullptr);
        alignment = std::bit_ceil(std::max<uint64_t>(alignment, 4));
    }
    if (uint8_t* block = TryAlloc(buffer, offset, highWaterMark, capacity, size, alignment))
        return block;

    uint64_t end = 0;
    if (__builtin_add_overflow(offset, size, &end) || __builtin_add_overflow(end, alignment, &end))
        end = UINT64_MAX;
    auto asked = static_cast<unsigned long long>(end);
    auto available = static_cast<unsigned long long>(capacity);
    Log::Write(kLogError, __FILE__, __LINE__, outOfMemoryFormat, asked, available);
    VEL_REPORT("false", nullptr, outOfMemoryFormat, asked, available);
    return nullptr;
}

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

void* ThreadBumpAllocator::AllocSlow(uint64_t size, uint32_t alignment)
{
    return BumpAllocation::Alloc(mBuffer, mOffset, mHighWaterMark, mCapacity, size, alignment,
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
    return BumpAllocation::Alloc(mBuffer, mOffset, mHighWaterMark, mCapacity, size, alignment,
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
