/*
 * Keeps 32-bit keys in a caller's array by hashing each key to a start bucket and probing forward
 * from there. Init comes first, since it marks the buckets unused and the probe relies on that
 * mark to stop. Insert and Contains both go through FindSlot and then look at what the returned
 * bucket holds.
 */
#include "Code/Helpers/FixedHashSet32.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/IntegerMix.h"

#include <bit>

namespace vel
{
namespace
{
uint32_t HashKey(uint32_t key)
{
    return MixBits32(key);
}
}  // namespace

void FixedHashSet32::Init(uint32_t* buckets, uint64_t numBuckets)
{
    mCount = 0;
    if (!std::has_single_bit(numBuckets) || numBuckets < kMinBuckets || buckets == nullptr)
    {
        VEL_CHECK(buckets != nullptr, "bucketArray", nullptr);
        VEL_CHECK(std::has_single_bit(numBuckets) && numBuckets >= kMinBuckets,
                  "IsPowerOfTwo( numBuckets ) && numBuckets >= 16", nullptr);
        // No buckets: every insert is refused, and nothing is written outside the caller's array.
        mNumBuckets = 0;
        mBuckets = nullptr;
        return;
    }
    mNumBuckets = numBuckets;
    mBuckets = buckets;
    for (uint64_t i = 0; i < numBuckets; ++i)
        mBuckets[i] = kUnused;
}

bool FixedHashSet32::Contains(uint32_t key) const
{
    // Tested here because FindSlot would report both cases.
    if (mBuckets == nullptr || key == kUnused)
        return false;
    const uint64_t slot = FindSlot(key);
    return slot != kNoSlot && mBuckets[slot] == key;
}

uint64_t FixedHashSet32::FindSlot(uint32_t key) const
{
    if (mBuckets == nullptr)
    {
        VEL_REPORT("bucketArray", nullptr);
        return kNoSlot;
    }
    if (!std::has_single_bit(mNumBuckets))
    {
        VEL_REPORT("IsPowerOfTwo( numBuckets )", nullptr);
        return kNoSlot;
    }
    if (key == kUnused)
    {
        VEL_REPORT("key != FixedHashSet32::kUnused", nullptr, "Invalid key: key == kUnused");
        return kNoSlot;
    }
    uint64_t mask = mNumBuckets - 1;
    uint64_t slot = HashKey(key) & mask;
    for (uint64_t step = 0; step < mNumBuckets; ++step)
    {
        // Keys are never removed, so the first unused bucket proves that the key is not stored
        // further along.
        if (mBuckets[slot] == key || mBuckets[slot] == kUnused)
            return slot;
        // The mask wraps the index: with 16 buckets it is 15, and slot 15 is followed by 0.
        slot = (slot + 1) & mask;
    }
    return kNoSlot;
}

bool FixedHashSet32::Insert(uint32_t key)
{
    if (mNumBuckets != 0 && mCount >= mNumBuckets)
        VEL_REPORT("NumBuckets == 0 || Count < NumBuckets", nullptr,
                   "FixedHashSet32 is full, can't add any more elements");
    // With 16 buckets the limit is 112 / 10 = 11, so the warning starts once 12 keys are held. It
    // precedes the lookup, so inserting a duplicate reports too.
    if (mCount > 7 * mNumBuckets / 10)
        VEL_REPORT("Count <= 7 * NumBuckets / 10", nullptr,
                   "FixedHashSet32 performance warning, load factor > 0.7, increase size %d / %d",
                   static_cast<int>(mCount), static_cast<int>(mNumBuckets));
    if (mCount >= mNumBuckets)
        return false;
    uint64_t slot = FindSlot(key);
    // kNoSlot must be ruled out before it can be used as an index.
    if (slot == kNoSlot || mBuckets[slot] != kUnused)
        return false;
    mBuckets[slot] = key;
    ++mCount;
    return true;
}

}  // namespace vel
