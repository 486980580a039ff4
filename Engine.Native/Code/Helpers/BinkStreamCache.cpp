/*
 * Turns queued movie records into in-memory copies and answers lookups by movie name. QueuePreload
 * appends a record, and PreloadNext takes the front one, copies its file into the linear block and
 * files the pointer and length under the name. TryGet looks only at that map, while
 * IsQueuedOrLoading looks only at the queue and the name last taken from it, so a caller needs
 * both to tell cached from pending. Pointers from TryGet lead into the block and hold only until
 * Reset or destruction.
 */
#include "Code/Helpers/BinkStreamCache.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/AlignedLinearAllocator.h"
#include "Code/Helpers/Bink.h"
#include "Code/Platform/PlatformFile.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cmath>
#include <limits>
#include <string>

namespace vel
{
namespace
{
constexpr float kBytesPerMegabyte = 1048576.0f;

// The movie's file below the movie folder: its name with the movie extension.
std::string CachedMoviePath(HashGuid name)
{
    return std::string(name.c_str()) + Bink::kMovieExtension;
}
}  // namespace

BinkFile::BinkFile() = default;
BinkFile::BinkFile(const BinkFile& other) = default;
BinkFile& BinkFile::operator=(const BinkFile& other) = default;
BinkFile::~BinkFile() = default;

BinkStreamCache::BinkStreamCache(uint32_t capacity)
{
    pAllocator = VEL_NEW(AlignedLinearAllocator, capacity, kAlignment);
    // A capacity of 0 asks for no block, so only a nonzero request that got none is reported.
    // Construction carries on either way.
    if (capacity != 0 && pAllocator->GetCapacity() == 0)
        VEL_REPORT("pAllocator", nullptr, "The movie stream cache has no block of %u bytes", capacity);
    mCacheLock.Init(kLockSpinCount, "BinkStreamCache cache");
    mQueueLock.Init(kLockSpinCount, "BinkStreamCache queue");
}

BinkStreamCache::~BinkStreamCache()
{
    // No thread may be inside the cache by now: the locks go first, and the queue and map are
    // cleared without them.
    mCacheLock.Destroy();
    mQueueLock.Destroy();
    mQueue.clear();
    VEL_DELETE(pAllocator);
    mCache.clear();
}

void BinkStreamCache::QueuePreload(const BinkFile& file)
{
    {
        MutexLock lock(mQueueLock);
        mQueue.push_back(file);
    }
    // PreloadNext takes mQueueLock itself, so the push above has its own scope. Another thread's
    // record may be at the front, and then that file is read here instead.
    PreloadNext();
}

void BinkStreamCache::PreloadNext()
{
    BinkFile file;
    {
        MutexLock lock(mQueueLock);
        if (mQueue.empty())
            return;
        file = mQueue.front();
        mQueue.pop_front();
        // Set under the same lock as the pop, so IsQueuedOrLoading finds the name either in the
        // queue or here, with no gap between.
        mCurrentPreload = file.mName;
    }
    const char* name = file.mName.c_str();
    VEL_LOG(kLogInfo, "Bink preload thread: begin pre-load %s", name);
    {
        MutexLock lock(mCacheLock);
        // Tested before any space is taken: the block cannot give back one file's bytes, so a
        // second copy would cost room until Reset.
        if (mCache.count(file.mName) != 0)
        {
            VEL_LOG(kLogInfo, "File already exists in binkCache: %s", name);
            return;
        }
    }
    const std::string path = CachedMoviePath(file.mName);
    const uint32_t directory = Bink::GetMovieDirectory();
    const uint64_t size = PlatformFile::GetFileSize(directory, path);
    if (size == 0)
    {
        // A missing file was logged by the size query; an empty one could never open.
        VEL_LOG(kLogWarning, "Bink preload: %s is empty or missing and is not cached", name);
        return;
    }
    // The allocator takes a 32-bit size. A file too long for it is handled like a full block,
    // since the cast would turn 4294967297 bytes into 1.
    void* data =
        size <= std::numeric_limits<uint32_t>::max() ? pAllocator->Alloc(static_cast<uint32_t>(size)) : nullptr;
    if (data == nullptr)
    {
        Bink::PrintStreamCache(true);
        VEL_REPORT("false", nullptr, "BinkStream ran out of space and couldn't cache: %s", name);
        return;
    }
    const uint32_t read = PlatformFile::ReadIntoBuffer(directory, path, static_cast<char*>(data), uint32_t(size));
    // After a short read the name stays out of the map, so TryGet cannot return a partly filled
    // buffer.
    if (read != size)
    {
        VEL_REPORT("nread == fileSize", nullptr, "Bink preload read %u of the %llu bytes of %s", read,
                   static_cast<unsigned long long>(size), name);
        return;
    }
    MutexLock lock(mCacheLock);
    // Assigning through the index replaces an entry that another thread may have filed under this
    // name since the check above.
    mCache[file.mName] = CachedFile{static_cast<const uint8_t*>(data), uint32_t(size)};
}

bool BinkStreamCache::TryGet(const BinkFile& file, const uint8_t*& data, uint32_t& size)
{
    MutexLock lock(mCacheLock);
    const auto found = mCache.find(file.mName);
    if (found == mCache.end())
        return false;
    // The outputs are written only on a hit; after a miss the caller's variables keep their old
    // values.
    data = found->second.mData;
    size = found->second.mSize;
    return true;
}

bool BinkStreamCache::IsQueuedOrLoading(const BinkFile& file)
{
    MutexLock lock(mQueueLock);
    for (const BinkFile& queued : mQueue)
    {
        if (queued.mName == file.mName)
            return true;
    }
    return !mCurrentPreload.empty() && mCurrentPreload == file.mName;
}

void BinkStreamCache::PrintCache(bool toScreen)
{
    if (toScreen)
        DebugPrintf(kDebugPrintCategoryDefault, "Current Bink Cache:");
    VEL_LOG(kLogInfo, "Current Bink Cache:");
    float total = 0.0f;
    {
        MutexLock lock(mCacheLock);
        for (const auto& [name, cached] : mCache)
        {
            // The size comes from the file system, not from mSize, so the listing shows the files
            // as they are on disk now.
            const float megabytes =
                static_cast<float>(PlatformFile::GetFileSize(Bink::GetMovieDirectory(), CachedMoviePath(name))) /
                kBytesPerMegabyte;
            total += megabytes;
            VEL_LOG(kLogInfo, " %s = %.2f MB", name.c_str(), static_cast<double>(megabytes));
            if (toScreen)
                DebugPrintf(kDebugPrintCategoryDefault, " %40s = %.2f MB", name.c_str(),
                            static_cast<double>(megabytes));
        }
    }
    VEL_LOG(kLogInfo, "Total Size: %.2f MB", static_cast<double>(roundf(total)));
    if (toScreen)
    {
        // Whole mebibytes: a capacity of 67633152 bytes (64.5 MiB) counts as 64, and 48 MB of
        // files then shows as 75 %.
        const int32_t budget = static_cast<int32_t>(GetCapacity() >> 20);
        // A budget below one mebibyte shows as 0 %, where the division would have no result.
        const int32_t percent =
            budget > 0 ? static_cast<int32_t>(roundf(total / static_cast<float>(budget) * 100.0f)) : 0;
        DebugPrintf(kDebugPrintCategoryDefault, "Total Size: %.2f MB (Budget: %i MB, %i%%)", static_cast<double>(total),
                    budget, percent);
    }
}

void BinkStreamCache::Reset()
{
    MutexLock queueLock(mQueueLock);
    MutexLock cacheLock(mCacheLock);
    // The entries and the bytes go under the same lock. An entry left behind would point at space
    // that the next preload overwrites.
    mCache.clear();
    pAllocator->Reset();
}

uint64_t BinkStreamCache::GetUsedBytes()
{
    return pAllocator->GetOffset();
}

uint64_t BinkStreamCache::GetCapacity()
{
    return pAllocator->GetCapacity();
}

}  // namespace vel
