/*
 * Lends out heap buffers and keeps them for the next request instead of freeing them. Acquire
 * rounds the size, searches the entries for a free fit and otherwise has AllocEntry make one;
 * Release only marks an entry free. AllocEntry allocates before it takes the mutex, so other
 * threads can use the cache meanwhile, and callers must not hold the lock when they call it.
 */
#include "Code/Helpers/BufferCache.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <climits>

namespace vel
{

BufferCache::BufferCache()
{
    mMutex.Init(Mutex::kDefaultSpinCount, "BufferCache");
}

BufferCache::~BufferCache()
{
    CleanUp();
}

void* BufferCache::Acquire(int32_t size)
{
    VEL_CHECK(size < kMaxBytes, "size < maxBytes", nullptr);
    // The check above lets negative sizes through, and AllocEntry's cast to size_t would make them
    // huge.
    if (size < 0)
    {
        VEL_LOG(kLogError, "BufferCache: refused a request of %d bytes", size);
        return nullptr;
    }

    // 64 bits, because rounding up near INT32_MAX would overflow. 1500 becomes 2048, 131073
    // becomes 262144 and 0 stays 0.
    int64_t granule = size < kLargeGranule ? kSmallGranule : kLargeGranule;
    int64_t rounded = (size + granule - 1) / granule * granule;
    if (rounded > INT32_MAX)
    {
        VEL_LOG(kLogError, "BufferCache: refused a request of %d bytes", size);
        return nullptr;
    }

    {
        MutexLock lock(mMutex);
        // Counted up front for both the reuse and the allocation path; a failed allocation takes
        // it back below.
        ++mInUseCount;
        // The first fit wins, not the best. A request of 5000 rounds to 5120: a free buffer of
        // 10240 is passed over, as its half is not below 5120, while one of 9216 is taken.
        for (Entry& entry : mEntries)
        {
            // A free buffer is reused only while it is smaller than about twice the rounded request.
            if (!entry.mInUse && entry.mSize >= size && entry.mSize / 2 < rounded)
            {
                entry.mInUse = true;
                return entry.mBuffer;
            }
        }
    }

    // Filed as in use from the start, so no other thread can claim the buffer before it is
    // returned.
    void* buffer = AllocEntry(static_cast<int32_t>(rounded), true);
    if (!buffer)
    {
        MutexLock lock(mMutex);
        --mInUseCount;
    }
    return buffer;
}

void BufferCache::Release(void* buffer)
{
    bool found = false;
    bool wasInUse = false;
    {
        MutexLock lock(mMutex);
        for (Entry& entry : mEntries)
        {
            if (entry.mBuffer != buffer)
                continue;
            found = true;
            wasInUse = entry.mInUse;
            // Releasing a buffer twice leaves the cache as it was.
            if (wasInUse)
            {
                entry.mInUse = false;
                --mInUseCount;
            }
            break;
        }
    }
    VEL_CHECK(found, "foundEntry", nullptr);
    // An unknown buffer fails the check above, and `!found` keeps it from being reported a second
    // time here.
    VEL_CHECK(!found || wasInUse, "e.mInUse", nullptr);
}

void* BufferCache::AllocEntry(int32_t size, bool inUse)
{
    void* buffer = VEL_CALLOC(1, static_cast<size_t>(size));
    if (!buffer)
    {
        VEL_LOG(kLogError, "BufferCache: could not allocate a buffer of %d bytes", size);
        return nullptr;
    }
    MutexLock lock(mMutex);
    // mInUseCount is not touched even for an entry in use, because Acquire has already counted it.
    mEntries.push_back({buffer, size, inUse});
    mTotalBytes += size;
    ++mEntryCount;
    return buffer;
}

int32_t BufferCache::Preallocate(int32_t size, int32_t count)
{
    int32_t filed = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (AllocEntry(size, false))
            ++filed;
    }
    return filed;
}

void BufferCache::Clear()
{
    MutexLock lock(mMutex);
    mTotalBytes = 0;
    size_t kept = 0;
    for (const Entry& entry : mEntries)
    {
        if (entry.mInUse)
        {
            // Kept entries are packed towards the front in place. `kept` never passes the entry
            // being read, so none is overwritten unread.
            mEntries[kept++] = entry;
            mTotalBytes += entry.mSize;
        }
        else
        {
            VEL_FREE(entry.mBuffer);
        }
    }
    mEntries.resize(kept);
    mEntryCount = static_cast<int32_t>(kept);
}

void BufferCache::CleanUp()
{
    MutexLock lock(mMutex);
    for (const Entry& entry : mEntries)
        VEL_FREE(entry.mBuffer);
    // The swap gives up the list's own storage too, which clear() would keep.
    std::vector<Entry>().swap(mEntries);
    mTotalBytes = 0;
    mInUseCount = 0;
    mEntryCount = 0;
}

int32_t BufferCache::GetTotalBytes()
{
    MutexLock lock(mMutex);
    return mTotalBytes;
}

int32_t BufferCache::GetInUseCount()
{
    MutexLock lock(mMutex);
    return mInUseCount;
}

int32_t BufferCache::GetEntryCount()
{
    MutexLock lock(mMutex);
    return mEntryCount;
}

std::vector<BufferCache::Entry> BufferCache::GetEntries()
{
    MutexLock lock(mMutex);
    return mEntries;
}

}  // namespace vel
