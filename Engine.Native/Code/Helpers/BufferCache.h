#pragma once
// Heap buffers kept for reuse, for a client that repeatedly needs large, short-lived buffers of
// similar sizes (the video player's frame buffers). Requests below 128 KiB are rounded up to
// 1 KiB, larger ones to 128 KiB; requests should stay below kMaxBytes (larger ones are reported
// and then served). Acquire reuses the first free entry that holds the request and is less than
// about twice the rounded size, else allocates a new zero-filled entry; reused buffers keep their
// old contents. Buffers stay allocated when released, until Clear (frees the free ones) or
// CleanUp (frees all, in use or not, at shut-down once every client has stopped).
// A failed allocation files nothing: it logs an error and Acquire returns null.
// Every operation holds the cache's lock; any thread may call.
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <vector>

namespace vel
{

class BufferCache
{
public:
    static constexpr int32_t kMaxBytes = 0x300000;  // 3 MiB
    static constexpr int32_t kSmallGranule = 1024;
    static constexpr int32_t kLargeGranule = 131072;  // also the size from which it applies

    struct Entry
    {
        void* mBuffer;
        int32_t mSize;
        bool mInUse;
    };

    BufferCache();
    ~BufferCache();
    BufferCache(const BufferCache&) = delete;
    BufferCache& operator=(const BufferCache&) = delete;

    void* Acquire(int32_t size);
    void Release(void* buffer);
    // Allocates and files a new entry of exactly `size` bytes; null (nothing filed) on failure.
    void* AllocEntry(int32_t size, bool inUse);
    // Files `count` free entries of `size` bytes; returns how many could be allocated.
    int32_t Preallocate(int32_t size, int32_t count);
    void Clear();
    void CleanUp();

    int32_t GetTotalBytes();
    int32_t GetInUseCount();
    int32_t GetEntryCount();
    std::vector<Entry> GetEntries();

private:
    int32_t mTotalBytes = 0;
    int32_t mInUseCount = 0;
    int32_t mEntryCount = 0;
    Mutex mMutex;
    std::vector<Entry> mEntries;
};

}  // namespace vel
