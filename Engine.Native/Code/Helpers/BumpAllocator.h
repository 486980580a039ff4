#pragma once
// Scratch memory handed out from one 64-byte-aligned block, never freed one allocation at a time.
//
// ThreadBumpAllocator has no lock and belongs to one thread. Its offset is a public field: a
// scratch user reads it as a mark before its work and writes the mark back afterwards when the
// offset has grown (or calls Rewind), which releases everything taken after the mark. Write back
// only values read from mOffset. Current() is the calling thread's own allocator of
// kThreadBumpAllocatorSize bytes, created on the thread's first call and destroyed at its exit.
//
// BumpAllocator is the same for memory several threads take within one frame: its offset is an
// atomic that each request moves past its reservation with one compare-and-swap, so threads never
// wait on a lock and take disjoint blocks, each placed as the single-thread rules below give for
// the offset it found. A thread that made WriterBias::kStreak requests in a row with nobody else
// requesting holds the allocator's writer bias (WriterBias.h) and moves the offset with plain
// stores until another thread's request, reset or rewind revokes it. It is emptied by Reset or
// Rewind, which may run beside requests.
//
// Alloc (size, alignment): alignment is a power of two of at least 4 (anything else is reported
// and rounded up to one). Every request reserves `size + alignment` bytes: the block is preceded
// by 1 to `alignment` bytes of padding whose last 4 bytes hold the padding count. The offset only
// ever moves to multiples of 4, so the count never reaches into the previous block. When the
// reservation does not fit, the request logs an error, reports "<name> out of memory: end >
// capacity" and returns null; the offset is unchanged and smaller requests may still succeed.
// A block that could not be allocated at construction leaves capacity 0: every request fails.
#include "Code/Helpers/WriterBias.h"

#include <atomic>
#include <cstdint>

namespace vel
{

constexpr uint64_t kThreadBumpAllocatorSize = 200 * 1024;  // each thread's scratch allocator
constexpr uint64_t kFrameBumpAllocatorSize = 10 * 1024;    // the application's per-frame allocator
constexpr uint64_t kBumpAllocatorBlockAlignment = 64;

namespace BumpAllocation
{
// Where a request taken at `offset` puts its block (`offset + pad`) and the offset after it.
struct Reservation
{
    uint64_t mPad = 0;
    uint64_t mNext = 0;
};

// True when a valid alignment's reservation fits; only arithmetic, nothing is written.
inline bool Reserve(uint64_t offset, uint64_t capacity, uint64_t size, uint64_t alignment, Reservation& out)
{
    // With offset, size and capacity bounded like this the sum below cannot wrap.
    if (alignment < 4 || (alignment & (alignment - 1)) != 0 || size > capacity || offset > capacity)
        return false;
    uint64_t end = offset + size + alignment;
    if (end > capacity)
        return false;
    // The offset and the alignment are multiples of 4, so the padding is at least 4 bytes and its
    // count stays inside it.
    out.mPad = alignment - (offset & (alignment - 1));
    // Odd sizes leave `end` unaligned; the next request starts from the next multiple of 4, never
    // past the block.
    uint64_t next = (end + 3) & ~uint64_t{3};
    out.mNext = next < capacity ? next : capacity;
    return true;
}

// Writes the padding count before the block of a reservation taken at `offset`; answers the block.
inline uint8_t* Place(uint8_t* buffer, uint64_t offset, const Reservation& reservation)
{
    uint8_t* block = buffer + offset + reservation.mPad;
    uint32_t padCount = static_cast<uint32_t>(reservation.mPad);
    __builtin_memcpy(block - sizeof(padCount), &padCount, sizeof(padCount));
    return block;
}

// The common case, kept inline: a valid alignment and a reservation that fits. Null otherwise,
// without a report; Alloc then handles the request in full.
inline uint8_t* TryAlloc(uint8_t* buffer, uint64_t& offset, uint64_t& highWaterMark, uint64_t capacity, uint64_t size,
                         uint64_t alignment)
{
    Reservation reservation;
    if (!Reserve(offset, capacity, size, alignment, reservation))
        return nullptr;
    uint8_t* block = Place(buffer, offset, reservation);
    offset = reservation.mNext;
    highWaterMark = highWaterMark > offset ? highWaterMark : offset;
    return block;
}

// Reports an alignment that is not a power of two of at least 4; answers the next valid one.
uint64_t CheckAlignment(uint32_t requestedAlignment);
// Logs and reports a request that does not fit with `outOfMemoryFormat` ("%llu > %llu": end
// asked, capacity); answers null.
void* ReportOutOfMemory(uint64_t offset, uint64_t size, uint64_t alignment, uint64_t capacity,
                        const char* outOfMemoryFormat);

// The whole request: reports a bad alignment and goes on with the next valid one, and reports an
// exhausted allocator with `outOfMemoryFormat` ("%llu > %llu": end asked, capacity).
void* Alloc(uint8_t* buffer, uint64_t& offset, uint64_t& highWaterMark, uint64_t capacity, uint64_t size,
            uint32_t alignment, const char* outOfMemoryFormat);
}  // namespace BumpAllocation

class ThreadBumpAllocator
{
public:
    explicit ThreadBumpAllocator(uint64_t capacity);
    ~ThreadBumpAllocator();
    ThreadBumpAllocator(const ThreadBumpAllocator&) = delete;
    ThreadBumpAllocator& operator=(const ThreadBumpAllocator&) = delete;

    static ThreadBumpAllocator& Current();

    void* Alloc(uint64_t size, uint32_t alignment)
    {
        if (void* block = BumpAllocation::TryAlloc(mBuffer, mOffset, mHighWaterMark, mCapacity, size, alignment))
            return block;
        return AllocSlow(size, alignment);
    }
    // Moves the offset back to `mark` when the mark is lower; a higher mark changes nothing.
    void Rewind(uint64_t mark)
    {
        if (mark < mOffset)
            mOffset = mark;
    }

    const uint8_t* GetBuffer() const { return mBuffer; }
    uint64_t GetHighWaterMark() const { return mHighWaterMark; }
    uint64_t GetCapacity() const { return mCapacity; }

private:
    void* AllocSlow(uint64_t size, uint32_t alignment);

    uint8_t* mBuffer = nullptr;

public:
    uint64_t mOffset = 0;  // bytes reserved so far: the start of the free part

private:
    uint64_t mHighWaterMark = 0;
    uint64_t mCapacity = 0;
};

class BumpAllocator
{
public:
    explicit BumpAllocator(uint64_t capacity);
    ~BumpAllocator();
    BumpAllocator(const BumpAllocator&) = delete;
    BumpAllocator& operator=(const BumpAllocator&) = delete;

    void* Alloc(uint64_t size, uint32_t alignment)
    {
        // The thread that holds the bias bumps the offset with plain stores: nobody else is inside.
        if (mBias.TryEnter())
        {
            const uint64_t offset = mOffset.load(std::memory_order_relaxed);
            BumpAllocation::Reservation reservation;
            const bool fits = BumpAllocation::Reserve(offset, mCapacity, size, alignment, reservation);
            if (fits) [[likely]]
            {
                mOffset.store(reservation.mNext, std::memory_order_relaxed);
                if (mHighWaterMark.load(std::memory_order_relaxed) < reservation.mNext)
                    RaiseHighWaterMark(reservation.mNext);
            }
            uint8_t* block = fits ? BumpAllocation::Place(mBuffer, offset, reservation) : nullptr;
            mBias.Leave();
            if (fits)
                return block;
        }
        return AllocShared(size, alignment);
    }
    // Empties the allocator; the high-water mark stays.
    void Reset();
    // Moves the offset back to `mark` (read earlier with GetOffset) when the mark is lower.
    void Rewind(uint64_t mark);

    uint64_t GetOffset() const { return mOffset.load(std::memory_order_acquire); }
    uint64_t GetHighWaterMark() const { return mHighWaterMark.load(std::memory_order_acquire); }
    uint64_t GetCapacity() const { return mCapacity; }
    const uint8_t* GetBuffer() const { return mBuffer; }
    // Whether the calling thread holds the writer bias (for tests).
    bool HoldsWriterBias() const { return mBias.HeldByCaller(); }

private:
    // Requests from threads without the bias: counted on the shared way, one compare-and-swap.
    void* AllocShared(uint64_t size, uint32_t alignment);
    // Every request the shared way's first attempt did not take: a bad alignment, no room, or
    // another thread's request in between.
    void* AllocSlow(uint64_t size, uint32_t alignment);
    void RaiseHighWaterMark(uint64_t offset);
    // Enters and leaves the shared way: counted, and past any bias.
    void EnterShared();
    void LeaveShared() { mSharedUsers.fetch_sub(1, std::memory_order_seq_cst); }
    // Runs a reset or rewind of the offset by the bias when the caller holds it, else on the
    // shared way.
    template <typename Change>
    void ChangeOffset(Change change);

    uint8_t* mBuffer = nullptr;
    std::atomic<uint64_t> mOffset = 0;
    std::atomic<uint64_t> mHighWaterMark = 0;
    uint64_t mCapacity = 0;
    // The threads on the shared way, and the bias for the thread that allocates most (most often
    // the only one): it takes its requests without an atomic read-modify-write.
    std::atomic<uint32_t> mSharedUsers{0};
    WriterBias mBias;
};

}  // namespace vel
