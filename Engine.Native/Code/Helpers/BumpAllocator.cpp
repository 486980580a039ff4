/*
 * Hands out memory by moving an offset through a fixed block, in one form for a single thread and
 * one shared between threads. BumpAllocation holds the arithmetic and reporting for both;
 * ThreadBumpAllocator passes it plain counters, while BumpAllocator moves atomic ones by
 * compare-and-swap. In BumpAllocator a thread on the shared path is counted between EnterShared
 * and LeaveShared. Reset and Rewind move its offset back, which gives up everything handed out
 * above the new offset, whichever thread took it.
 */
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
    // A failed allocation is recorded as capacity 0, so the allocator claims no room that it
    // lacks.
    capacityOut = buffer ? capacity : 0;
    return buffer;
}
}  // namespace

uint64_t BumpAllocation::CheckAlignment(uint32_t requestedAlignment)
{
    uint64_t alignment = requestedAlignment;
    // A power of two has one bit set, so masking it with itself less one gives 0: 8 & 7 is 0, but
    // 12 & 11 is 8.
    if (alignment < 4 || (alignment & (alignment - 1)) != 0)
    {
        VEL_REPORT("IsPowerOfTwo( align ) && align >= 4", nullptr);
        // A bad alignment is reported and then raised, never lowered: 12 becomes 16 and 0 becomes
        // 4.
        alignment = std::bit_ceil(std::max<uint64_t>(alignment, 4));
    }
    return alignment;
}

// The offset and mark are plain references changed without atomics, so this path suits only an
// allocator owned by one thread.
void* BumpAllocation::Alloc(uint8_t* buffer, uint64_t& offset, uint64_t& highWaterMark, uint64_t capacity,
                            uint64_t size, uint32_t requestedAlignment, const char* outOfMemoryFormat)
{
    const uint64_t alignment = CheckAlignment(requestedAlignment);
    if (uint8_t* block = TryAlloc(buffer, offset, highWaterMark, capacity, size, alignment))
        return block;
    return ReportOutOfMemory(offset, size, alignment, capacity, outOfMemoryFormat);
}

void* BumpAllocation::ReportOutOfMemory(uint64_t offset, uint64_t size, uint64_t alignment, uint64_t capacity,
                                        const char* outOfMemoryFormat)
{
    // Adds the full alignment, not the padding really needed: offset 100, size 50 and alignment 16
    // are reported as 166. A sum past 64 bits shows as UINT64_MAX instead of wrapping to a small
    // number that seems to fit.
    uint64_t end = 0;
    if (__builtin_add_overflow(offset, size, &end) || __builtin_add_overflow(end, alignment, &end))
        end = UINT64_MAX;
    auto asked = static_cast<unsigned long long>(end);
    auto available = static_cast<unsigned long long>(capacity);
    // The format is used twice and must take exactly two unsigned long long values.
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
    // Built on a thread's first call and destroyed when that thread ends, so nothing allocated
    // from it may outlive the thread.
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
    mBuffer = AllocateBlock(capacity, mCapacity);
    mBias.Init();
    mBias.Enable();
}

BumpAllocator::~BumpAllocator()
{
    VEL_FREE(mBuffer);
    mBuffer = nullptr;
    mBias.Destroy();
}

void BumpAllocator::EnterShared()
{
    // Counted before the bias is looked at, so this thread is never on the shared path uncounted.
    // Each call needs a matching LeaveShared.
    mSharedUsers.fetch_add(1, std::memory_order_seq_cst);
    if (mBias.IsGiven())
        mBias.Revoke();
}

void* BumpAllocator::AllocShared(uint64_t size, uint32_t alignment)
{
    EnterShared();
    uint64_t offset = mOffset.load(std::memory_order_acquire);
    BumpAllocation::Reservation reservation;
    void* block = nullptr;
    // A single attempt. A failed reservation or a swap lost to another thread goes to AllocSlow,
    // which checks the alignment, loads the offset again and retries.
    if (BumpAllocation::Reserve(offset, mCapacity, size, alignment, reservation) &&
        mOffset.compare_exchange_strong(offset, reservation.mNext, std::memory_order_acq_rel,
                                        std::memory_order_acquire))
    {
        if (mHighWaterMark.load(std::memory_order_relaxed) < reservation.mNext)
            RaiseHighWaterMark(reservation.mNext);
        // The bytes from `offset` to the new offset are this request's alone after the swap.
        block = BumpAllocation::Place(mBuffer, offset, reservation);
    }
    else
    {
        block = AllocSlow(size, alignment);
    }
    // Requests that were served count towards the caller's bias.
    if (block != nullptr)
        mBias.CountTowards(&mSharedUsers);
    // Reached after a failed request too, which keeps mSharedUsers balanced.
    LeaveShared();
    return block;
}

void* BumpAllocator::AllocSlow(uint64_t size, uint32_t requestedAlignment)
{
    const uint64_t alignment = BumpAllocation::CheckAlignment(requestedAlignment);
    uint64_t offset = mOffset.load(std::memory_order_acquire);
    BumpAllocation::Reservation reservation;
    // A failed swap writes the current offset into `offset`, so each round reserves from the new
    // position and tests the capacity again. The weak form may fail without cause, which costs
    // only another round.
    do
    {
        if (!BumpAllocation::Reserve(offset, mCapacity, size, alignment, reservation))
            return BumpAllocation::ReportOutOfMemory(offset, size, alignment, mCapacity,
                                                     "BumpAllocator out of memory: %llu > %llu");
    } while (!mOffset.compare_exchange_weak(offset, reservation.mNext, std::memory_order_acq_rel,
                                            std::memory_order_acquire));
    RaiseHighWaterMark(reservation.mNext);
    // A successful swap leaves `offset` at its old value, the start of the reserved range.
    return BumpAllocation::Place(mBuffer, offset, reservation);
}

void BumpAllocator::RaiseHighWaterMark(uint64_t offset)
{
    // The mark only rises. If another thread has already raised it to 300, an offset of 200 writes
    // nothing.
    uint64_t high = mHighWaterMark.load(std::memory_order_relaxed);
    while (high < offset &&
           !mHighWaterMark.compare_exchange_weak(high, offset, std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
}

template <typename Change>
void BumpAllocator::ChangeOffset(Change change)
{
    // Runs the change inside the bias if this thread can enter it, and otherwise as a counted
    // shared user, as AllocShared does.
    if (mBias.TryEnter())
    {
        change();
        mBias.Leave();
        return;
    }
    EnterShared();
    change();
    LeaveShared();
}

void BumpAllocator::Reset()
{
    // The high-water mark is left alone, so it keeps the peak across resets.
    ChangeOffset([this] { mOffset.store(0, std::memory_order_release); });
}

void BumpAllocator::Rewind(uint64_t mark)
{
    ChangeOffset([this, mark] {
        uint64_t offset = mOffset.load(std::memory_order_acquire);
        // Only lowers the offset: from 500, a mark of 200 moves it to 200 and a mark of 800 does
        // nothing. The swap repeats if another thread moved the offset meanwhile.
        while (mark < offset &&
               !mOffset.compare_exchange_weak(offset, mark, std::memory_order_acq_rel, std::memory_order_acquire))
        {
        }
    });
}

}  // namespace vel
