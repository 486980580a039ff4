#pragma once
// A fixed ring of extent snapshots, the extent editor's undo and redo history: pushing onto a full
// ring overwrites the oldest entry, popping takes the newest. The slots live inside the ring, so
// recording a change never allocates.
#include "Code/Debug/ExtentsSnapshot.h"

#include <cstdint>

namespace vel
{

constexpr int32_t kSnapshotRingSize = 949;

struct SnapshotRing
{
    int32_t mStart = 0;  // the oldest entry
    int32_t mCount = 0;
    ExtentsSnapshot mEntries[kSnapshotRingSize] = {};

    bool IsEmpty() const { return mCount == 0; }
    void Clear()
    {
        mStart = 0;
        mCount = 0;
    }
    // The slot to fill: the next free one, or the oldest once the ring is full.
    ExtentsSnapshot& Push()
    {
        if (mCount < kSnapshotRingSize)
            return mEntries[(mStart + mCount++) % kSnapshotRingSize];
        ExtentsSnapshot& oldest = mEntries[mStart];
        mStart = (mStart + 1) % kSnapshotRingSize;
        return oldest;
    }
    // The newest entry, which leaves the ring; only called on a ring that is not empty.
    const ExtentsSnapshot& Pop()
    {
        --mCount;
        return mEntries[(mStart + mCount) % kSnapshotRingSize];
    }
};

}  // namespace vel
