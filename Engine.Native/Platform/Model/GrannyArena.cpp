/*
 * Serves requests by moving an offset forward in the newest chunk, and links a fresh zeroed chunk
 * in front when that one lacks room. Older chunks are kept only for Release, so space left at
 * their ends is not used again.
 */
#include "Platform/Model/GrannyArena.h"

#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr size_t kArenaChunkSize = 64 * 1024;
constexpr size_t kArenaAlignment = 16;
// The chunk's bytes start at the first multiple of 16 after its header.
constexpr size_t kArenaHeaderSize = 32;
}  // namespace

struct GrannyArena::Chunk
{
    Chunk* mNext;
    size_t mCapacity;
    size_t mUsed;
};

void* GrannyArena::Allocate(size_t size, size_t alignment)
{
    static_assert(sizeof(Chunk) <= kArenaHeaderSize && kArenaHeaderSize % kArenaAlignment == 0);
    // The size limit also keeps the header plus capacity below from overflowing.
    if (alignment == 0 || alignment > kArenaAlignment || size > SIZE_MAX / 2)
        return nullptr;
    if (mChunks != nullptr)
    {
        // Rounds the offset up: 13 used bytes at alignment 8 give (13 + 7) & ~7 = 16.
        size_t start = (mChunks->mUsed + alignment - 1) & ~(alignment - 1);
        if (start <= mChunks->mCapacity && size <= mChunks->mCapacity - start)
        {
            mChunks->mUsed = start + size;
            return reinterpret_cast<unsigned char*>(mChunks) + kArenaHeaderSize + start;
        }
    }
    // A request above 64 KiB gets a chunk of exactly its size, full from the start.
    size_t capacity = size > kArenaChunkSize ? size : kArenaChunkSize;
    void* block = VEL_MEMALIGN(kArenaAlignment, kArenaHeaderSize + capacity);
    if (block == nullptr)
        return nullptr;
    unsigned char* bytes = static_cast<unsigned char*>(block);
    memset(bytes + kArenaHeaderSize, 0, capacity);
    Chunk* chunk = static_cast<Chunk*>(block);
    chunk->mNext = mChunks;
    chunk->mCapacity = capacity;
    chunk->mUsed = size;
    mChunks = chunk;
    return bytes + kArenaHeaderSize;
}

void GrannyArena::Release()
{
    while (mChunks != nullptr)
    {
        Chunk* next = mChunks->mNext;
        VEL_FREE(mChunks);
        mChunks = next;
    }
}

}  // namespace vel
