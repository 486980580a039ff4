/*
 * Keeps sets of movie plane textures for reuse, in buckets keyed by frame size, with their total
 * bytes held below a budget. Acquire lends a free set or returns a default one; a set made
 * elsewhere enters through Insert, already in use, and Release marks it free again. When the last
 * set of a size comes back its key is queued, and Insert evicts whole buckets from the old end of
 * that queue to make room. mMutex guards all of this state, and the helpers that take no lock rely
 * on their caller to hold it.
 */
#include "Code/Helpers/BinkTextureCache.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

BinkTextureCache::BinkTextureCache()
{
    mMutex.Init(Bink::kLockSpinCount);
}

BinkTextureCache::~BinkTextureCache()
{
    mMutex.Destroy();
}

uint32_t BinkTextureCache::MakeKey(uint32_t width, uint32_t height)
{
    // Width goes in the upper half and height in the lower: 1920 by 1080 gives 0x07800438. Sides
    // must stay below 65536 for different sizes to have different keys.
    return ((width & 0xFFFFu) << 16) | (height & 0xFFFFu);
}

uint32_t BinkTextureCache::GetBudget()
{
    if (!ConfigOptions::FastForward)
        return kBudgetBytes;
    // Fast-forwarding plays more movies at once; the speed's fraction adds nothing.
    const float speed = std::max(ConfigOptions::FastForwardSpeed, 1.0f);
    // A speed of 2.75 doubles the budget. A speed of 0.5 was raised to 1 above, because the cast
    // would make it 0 and then no set would fit.
    return kBudgetBytes * static_cast<uint32_t>(speed);
}

BinkTextureSet BinkTextureCache::Acquire(uint32_t width, uint32_t height)
{
    MutexLock lock(mMutex);
    // Counted before the lookup, so that misses lower the hit percentage too.
    mRequests += 1.0f;
    const auto found = mBuckets.find(MakeKey(width, height));
    if (found == mBuckets.end())
        return BinkTextureSet();
    for (BinkTextureSet& set : found->second.mSets)
    {
        if (set.inUse)
            continue;
        // The flag and the bucket's count change together, since eviction judges a bucket by its
        // count. The key may still be in the eviction queue; Insert allows for that.
        set.inUse = true;
        found->second.mInUseCount += 1;
        mHits += 1.0f;
        return set;
    }
    return BinkTextureSet();
}

// Destroys the textures only. The caller takes the size off mBytesInUse and removes the record.
void BinkTextureCache::DisposeSetTextures(const BinkTextureSet& set)
{
    for (const auto& plane : set.textures)
    {
        for (Texture2D* texture : plane)
            DrawManager::DisposeTexture(texture);
    }
}

void BinkTextureCache::DropQueuedKey(uint32_t key)
{
    // The queue and mQueuedKeys must name the same keys: one left in mQueuedKeys alone would stop
    // Release from queuing that size again.
    mEvictionQueue.erase(std::remove(mEvictionQueue.begin(), mEvictionQueue.end(), key), mEvictionQueue.end());
    mQueuedKeys.erase(key);
}

void BinkTextureCache::EvictAllFreeSets()
{
    // Release queues a size only when none of its sets is in use, so free sets beside busy ones
    // can be out of the queue's reach. Of three sets with one in use, this destroys two. The
    // in-use counts need no change.
    for (auto& [key, bucket] : mBuckets)
    {
        std::vector<BinkTextureSet>& sets = bucket.mSets;
        // Sets in use move to the front in their old order, which leaves the free ones as one tail
        // to dispose and erase.
        const auto firstFree = std::stable_partition(sets.begin(), sets.end(), [](const BinkTextureSet& set) {
            return set.inUse;
        });
        for (auto it = firstFree; it != sets.end(); ++it)
        {
            mBytesInUse -= it->size;
            DisposeSetTextures(*it);
        }
        sets.erase(firstFree, sets.end());
    }
}

bool BinkTextureCache::Insert(const BinkTextureSet& set, uint32_t width, uint32_t height)
{
    MutexLock lock(mMutex);
    // The total must stay strictly below the budget: with a budget of 100, 60 in use and 40
    // requested, the loop still has to make room.
    const uint32_t budget = GetBudget();
    // 64-bit sums: a set near the limit must not wrap round to a small total.
    while (uint64_t(mBytesInUse) + set.size >= budget)
    {
        if (mEvictionQueue.empty())
        {
            // Last resort once the queue is used up. The total is tested again because even all
            // the free sets may not be enough.
            EvictAllFreeSets();
            if (uint64_t(mBytesInUse) + set.size < budget)
                break;
            Bink::DumpActiveMovies();
            VEL_LOG(kLogError, "Bink Texture Cache size of %u ran out. Currently in use: %u bytes, requested %u bytes",
                    budget, mBytesInUse, set.size);
            VEL_ASSERT_FAIL_MSG("Bink Texture Cache size of %u ran out. Currently in use: %u bytes, requested %u bytes",
                                budget, mBytesInUse, set.size);
            // The set was not filed or counted, so a later Release will not find it. Evictions
            // already made stay made.
            return false;
        }
        // Release pushes at the front, so the back holds the key that has waited longest.
        const uint32_t key = mEvictionQueue.back();
        const auto found = mBuckets.find(key);
        // A queued key can be out of date: if Acquire has lent a set of that size since, the
        // bucket is left alone. The key is dropped in both cases, so the queue shrinks on each
        // pass and the loop ends.
        if (found != mBuckets.end() && found->second.mInUseCount == 0)
        {
            for (const BinkTextureSet& cached : found->second.mSets)
            {
                VEL_CHECK(!cached.inUse, "!itr->second[i].inUse", nullptr);
                mBytesInUse -= cached.size;
                DisposeSetTextures(cached);
            }
            mBuckets.erase(found);
        }
        DropQueuedKey(key);
    }
    // The bucket's in-use count goes up below without looking at the flag, so a set filed as free
    // would make the two disagree.
    VEL_CHECK(set.inUse, "value.inUse", nullptr);
    const uint32_t key = MakeKey(width, height);
    auto found = mBuckets.find(key);
    if (found == mBuckets.end())
    {
        const auto insertedPair = mBuckets.emplace(key, Bucket());
        VEL_CHECK(insertedPair.second, "insertedPair.second", nullptr);
        found = insertedPair.first;
    }
    found->second.mSets.push_back(set);
    found->second.mInUseCount += 1;
    mBytesInUse += set.size;
    return true;
}

bool BinkTextureCache::Release(uint32_t width, uint32_t height, const Texture2D* texture0, const Texture2D* texture1,
                               BinkTextureSet* released)
{
    MutexLock lock(mMutex);
    const uint32_t key = MakeKey(width, height);
    const auto found = mBuckets.find(key);
    if (found == mBuckets.end())
        return false;
    Bucket& bucket = found->second;
    // A set is recognised by its first texture, which may be either argument. The null test keeps
    // a set without one from matching a null argument, and the inUse test makes a second release
    // return false.
    const auto owner = std::find_if(bucket.mSets.begin(), bucket.mSets.end(), [&](const BinkTextureSet& set) {
        const Texture2D* first = set.textures[0][0];
        return set.inUse && first != nullptr && (first == texture0 || first == texture1);
    });
    if (owner == bucket.mSets.end())
        return false;
    owner->inUse = false;
    bucket.mInUseCount -= 1;
    // Copied after the flag was cleared, so the caller's copy reads as free. The cache keeps its
    // own record.
    if (released != nullptr)
        *released = *owner;
    // The insertion succeeds only for a key not yet queued, so a size is listed at most once. A
    // key still waiting from an earlier release keeps its old place.
    if (bucket.mInUseCount == 0 && mQueuedKeys.insert(key).second)
        mEvictionQueue.push_front(key);
    return true;
}

void BinkTextureCache::Reset()
{
    MutexLock lock(mMutex);
    for (auto& [key, bucket] : mBuckets)
    {
        // A size with any set in use is passed over whole, its free sets included.
        if (bucket.mInUseCount != 0)
            continue;
        for (const BinkTextureSet& set : bucket.mSets)
        {
            if (set.inUse)
            {
                VEL_LOG(kLogError, "In use texture found during cache reset!");
                VEL_CHECK(false, "!itr.second[i].inUse", nullptr, "In use texture found during cache reset!");
            }
            mBytesInUse -= set.size;
            DisposeSetTextures(set);
        }
        bucket.mSets.clear();
    }
    // Sizes still in use lose nothing by this: Release queues their key anew when the last set
    // comes back.
    mEvictionQueue.clear();
    mQueuedKeys.clear();
}

void BinkTextureCache::CleanUp()
{
    // Reset takes and drops the mutex itself, so it runs before the lock below.
    Reset();
    MutexLock lock(mMutex);
    mBuckets.clear();
    mEvictionQueue.clear();
    mQueuedKeys.clear();
    // A later start-up counts from nothing, as a new cache would.
    mRequests = 0.0f;
    mHits = 0.0f;
}

float BinkTextureCache::GetHitPercent()
{
    MutexLock lock(mMutex);
    // 3 hits in 4 requests give 75. Before the first request the divisor is 1, which gives 0
    // instead of a division by zero.
    return mHits / std::max(mRequests, 1.0f) * 100.0f;
}

uint32_t BinkTextureCache::GetBytesInUse()
{
    MutexLock lock(mMutex);
    return mBytesInUse;
}

void BinkTextureCache::ResetStats()
{
    MutexLock lock(mMutex);
    // Both counters restart together; old hits over new requests could pass 100 %.
    mRequests = 0.0f;
    mHits = 0.0f;
}

size_t BinkTextureCache::GetSetCount(uint32_t width, uint32_t height)
{
    MutexLock lock(mMutex);
    const auto found = mBuckets.find(MakeKey(width, height));
    return found != mBuckets.end() ? found->second.mSets.size() : 0;
}

uint32_t BinkTextureCache::GetSetsInUse(uint32_t width, uint32_t height)
{
    MutexLock lock(mMutex);
    const auto found = mBuckets.find(MakeKey(width, height));
    return found != mBuckets.end() ? found->second.mInUseCount : 0;
}

std::vector<uint32_t> BinkTextureCache::GetEvictionQueue()
{
    MutexLock lock(mMutex);
    // The copy starts with the newest key, so the next one to be evicted is last.
    return std::vector<uint32_t>(mEvictionQueue.begin(), mEvictionQueue.end());
}

uint32_t BinkTextureCache::GetHits()
{
    MutexLock lock(mMutex);
    return static_cast<uint32_t>(mHits);
}

}  // namespace vel
