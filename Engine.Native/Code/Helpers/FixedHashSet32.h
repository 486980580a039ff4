#pragma once
// FixedHashSet32: a set of 32-bit keys over a bucket array that the caller supplies (on the stack or
// from scratch memory) and keeps alive while the set is used. It never allocates, so a scan that
// must visit each thing once can remember the ids it has seen without touching the heap. Open
// addressing with linear probing; keys are never removed. One thread uses a set at a time.
//
// Capacity: the bucket count is a power of two of at least 16. Past 70 % load every insert reports
// a performance warning and still adds; a set whose every bucket is taken reports and refuses
// further keys. Init with a bucket count outside that rule (or without an array) reports and
// leaves a set that refuses every insert. The key 0xFFFFFFFF marks an empty bucket and is refused.
#include <cstdint>

namespace vel
{

class FixedHashSet32
{
public:
    static constexpr uint32_t kUnused = 0xFFFFFFFFu;
    static constexpr uint64_t kMinBuckets = 16;
    // The answer of FindSlot when no bucket holds the key or can take it.
    static constexpr uint64_t kNoSlot = UINT64_MAX;

    // Binds the set to `buckets` (numBuckets entries) and marks every bucket unused.
    void Init(uint32_t* buckets, uint64_t numBuckets);
    // True when the key was added; false when it was already present or the set refuses it.
    bool Insert(uint32_t key);
    // The bucket that holds the key, or the empty bucket where it belongs; kNoSlot for a set
    // without buckets, for kUnused, and for a full set that lacks the key (the probe stops after
    // one lap).
    uint64_t FindSlot(uint32_t key) const;
    // Whether the set holds the key; quiet for kUnused and a set without buckets (never held).
    bool Contains(uint32_t key) const;

    uint64_t mNumBuckets = 0;
    uint64_t mCount = 0;
    uint32_t* mBuckets = nullptr;  // not owned
};

}  // namespace vel
