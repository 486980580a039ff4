#pragma once
// A locked linear allocator with one fixed alignment (the video stream cache keeps its preloaded
// files in one). Every request is rounded up to the alignment and served from the next free
// address while the used bytes after it stay below the capacity: a request that would end
// exactly at the capacity fails, so capacity - 1 bytes are usable. Exhaustion returns null
// without a report; the user reports it. Memory comes back all at once through Reset (reuse
// from the start), Dispose (early release: every later request fails) or destruction.
// Any alignment that is a power of two is honoured; anything else is reported and rounded up
// to one. A block that could not be allocated leaves capacity 0.
#include "Platform/Os/Mutex.h"

#include <cstdint>

namespace vel
{

class AlignedLinearAllocator
{
public:
    AlignedLinearAllocator(uint32_t capacity, uint32_t alignment);
    ~AlignedLinearAllocator();
    AlignedLinearAllocator(const AlignedLinearAllocator&) = delete;
    AlignedLinearAllocator& operator=(const AlignedLinearAllocator&) = delete;

    void* Alloc(uint32_t size);
    void Reset();
    void Dispose();

    uint64_t GetOffset();
    uint64_t GetCapacity();
    uint64_t GetAlignment() const { return mAlignment; }
    const uint8_t* GetBase() const { return mBase; }

private:
    void FreeBlock();

    uint8_t* mBlock = nullptr;
    uint8_t* mBase = nullptr;
    uint64_t mOffset = 0;
    uint64_t mCapacity = 0;
    uint64_t mAlignment = 0;
    Mutex mMutex;
};

}  // namespace vel
