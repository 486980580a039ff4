#pragma once
// The movie stream cache: whole movie files read ahead of use into one fixed block, handed out
// linearly with 16-byte alignment, so that movies open from memory instead of from disk. Nothing
// is evicted: the block is emptied as a whole by Reset or destruction, and a file that does not
// fit (the used bytes must stay below the capacity) is not cached; empty files are never cached.
// The cache keeps each file's length beside its bytes, so an open from memory is bounded.
//
// Threads: a preload reads its file on the calling thread (QueuePreload); TryGet and
// IsQueuedOrLoading may run on any loading thread meanwhile. A file becomes visible to TryGet
// only once read completely. mCacheLock guards mCache, mQueueLock mQueue and mCurrentPreload;
// only Reset holds both, mQueueLock first, and no lock is held while a file is read.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Rendering/BinkFile.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace vel
{

class AlignedLinearAllocator;

class BinkStreamCache
{
public:
    static constexpr uint32_t kAlignment = 16;
    static constexpr uint32_t kLockSpinCount = 1500;

    struct CachedFile
    {
        const uint8_t* mData = nullptr;
        uint32_t mSize = 0;
    };

    explicit BinkStreamCache(uint32_t capacity);
    ~BinkStreamCache();
    BinkStreamCache(const BinkStreamCache&) = delete;
    BinkStreamCache& operator=(const BinkStreamCache&) = delete;

    // Queues a copy of the record, then reads one queued file (normally this one) before returning.
    void QueuePreload(const BinkFile& file);
    // Takes the front record and reads its file into the block (see the top).
    void PreloadNext();
    // True, with the start and length of the file's bytes, when the record's name is cached.
    bool TryGet(const BinkFile& file, const uint8_t*& data, uint32_t& size);
    // Queued, or the most recently started preload (which keeps counting after it ended).
    bool IsQueuedOrLoading(const BinkFile& file);
    // Lists the cached files to the log and, with `toScreen`, to the debug print.
    void PrintCache(bool toScreen);
    // Forgets every cached file and rewinds the block; the queue is left alone.
    void Reset();
    uint64_t GetUsedBytes();
    uint64_t GetCapacity();

private:
    AlignedLinearAllocator* pAllocator = nullptr;
    std::unordered_map<HashGuid, CachedFile, HashGuidHash> mCache;
    std::deque<BinkFile> mQueue;
    HashGuid mCurrentPreload;
    Mutex mCacheLock;
    Mutex mQueueLock;
};

}  // namespace vel
