/*
 * Hands out consecutive pieces of one block by moving an offset forward under a mutex. Requests,
 * like the block itself, are rounded up to one alignment fixed at construction. Single pieces are
 * never returned; Reset rewinds the offset, while Dispose and the destructor give up the block.
 */
#include "Code/Helpers/AlignedLinearAllocator.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <bit>

namespace vel
{
namespace
{
constexpr uint64_t kMinimumBlockAlignment = 16;

uint64_t RoundUp(uint64_t value, uint64_t alignment)
{
    // Works only for powers of two: 20 rounded to 16 is 35 with the low four bits cleared, 32.
    return (value + alignment - 1) & ~(alignment - 1);
}
}  // namespace

AlignedLinearAllocator::AlignedLinearAllocator(uint32_t capacity, uint32_t alignment)
{
    mMutex.Init(Mutex::kDefaultSpinCount, "AlignedLinearAllocator");
    mAlignment = alignment;
    if (!std::has_single_bit(alignment))
    {
        VEL_REPORT("0", nullptr);
        // 24 becomes 32, and 0 becomes 1.
        mAlignment = std::bit_ceil(std::max<uint64_t>(alignment, 1));
    }
    // The block itself is aligned to the requested alignment, so the whole capacity lies behind
    // the base whatever the alignment.
    uint64_t blockSize = RoundUp(capacity, mAlignment);
    mBlock = static_cast<uint8_t*>(VEL_MEMALIGN(std::max(mAlignment, kMinimumBlockAlignment), blockSize));
    if (mBlock)
    {
        mBase = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(mBlock), mAlignment));
        mCapacity = capacity;
    }
}

AlignedLinearAllocator::~AlignedLinearAllocator()
{
    mMutex.Destroy();
    FreeBlock();
}

void* AlignedLinearAllocator::Alloc(uint32_t size)
{
    MutexLock lock(mMutex);
    uint64_t rounded = RoundUp(size, mAlignment);
    // With capacity 64 and alignment 16, three 16-byte requests reach offset 48; a fourth gives 64
    // and fails.
    if (mOffset + rounded >= mCapacity)
        return nullptr;
    uint8_t* block = mBase + mOffset;
    mOffset += rounded;
    return block;
}

void AlignedLinearAllocator::Reset()
{
    MutexLock lock(mMutex);
    mOffset = 0;
}

void AlignedLinearAllocator::Dispose()
{
    // The mutex stays usable, so a later Alloc still locks and then fails against capacity 0, even
    // for size 0.
    MutexLock lock(mMutex);
    FreeBlock();
}

uint64_t AlignedLinearAllocator::GetOffset()
{
    MutexLock lock(mMutex);
    return mOffset;
}

uint64_t AlignedLinearAllocator::GetCapacity()
{
    MutexLock lock(mMutex);
    return mCapacity;
}

void AlignedLinearAllocator::FreeBlock()
{
    // Forgetting the block here is what lets Dispose and the destructor both run safely.
    VEL_FREE(mBlock);
    mBlock = nullptr;
    mBase = nullptr;
    mOffset = 0;
    mCapacity = 0;
}

}  // namespace vel
