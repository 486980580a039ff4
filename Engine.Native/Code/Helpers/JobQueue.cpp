#include "Code/Helpers/JobQueue.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/ThreadFence.h"

namespace vel
{
namespace
{
constexpr uint32_t kSlotMask = JobQueue::kCapacity - 1;

// Index arithmetic in unsigned 32-bit, so the wrap at 2^32 is defined.
int32_t Add(int32_t index, int32_t delta)
{
    return static_cast<int32_t>(static_cast<uint32_t>(index) + static_cast<uint32_t>(delta));
}

uint32_t Fill(int32_t bottom, int32_t top)
{
    return static_cast<uint32_t>(bottom) - static_cast<uint32_t>(top);
}
}  // namespace

JobQueue::JobQueue(int32_t initialIndex)
{
    mTop.store(initialIndex, std::memory_order_relaxed);
    mBottom.store(initialIndex, std::memory_order_relaxed);
    mTopSeenByOwner = initialIndex;
    for (std::atomic<Job*>& slot : mJobs)
        slot.store(nullptr, std::memory_order_relaxed);
}

bool JobQueue::Push(Job* job)
{
    VEL_ASSERT(job);
    const int32_t b = mBottom.load(std::memory_order_relaxed);
    if (Fill(b, mTopSeenByOwner) >= kCapacity)
    {
        // Acquire orders the store below after any thief's read of the slot it frees.
        mTopSeenByOwner = mTop.load(std::memory_order_acquire);
        if (Fill(b, mTopSeenByOwner) >= kCapacity)
            return false;
    }
    // The release store of the slot is redundant beside the fence below; it is free on x86 and
    // lets ThreadSanitizer see the hand-over of the job record to a thief.
    mJobs[static_cast<uint32_t>(b) & kSlotMask].store(job, std::memory_order_release);
    ReleaseThreadFence();
    mBottom.store(Add(b, 1), std::memory_order_relaxed);
    return true;
}

Job* JobQueue::Pop()
{
    // An empty queue is left without the fence: top never passes bottom and only the owner raises
    // bottom, so a top equal to bottom, even one read stale, means nothing is queued.
    if (mTop.load(std::memory_order_relaxed) == mBottom.load(std::memory_order_relaxed))
        return nullptr;
    const int32_t b = Add(mBottom.load(std::memory_order_relaxed), -1);
    mBottom.store(b, std::memory_order_relaxed);
    // The lowered bottom must be visible to thieves before top is read (store-load ordering).
    FullThreadFence();
    const int32_t t = mTop.load(std::memory_order_relaxed);
    mTopSeenByOwner = t;
    if (Fill(b, t) >= kCapacity)
    {
        mBottom.store(Add(b, 1), std::memory_order_relaxed);
        return nullptr;
    }
    Job* job = mJobs[static_cast<uint32_t>(b) & kSlotMask].load(std::memory_order_relaxed);
    if (b != t)
        return job;
    // The last job: whoever moves top past it owns it.
    int32_t expected = t;
    if (!mTop.compare_exchange_strong(expected, Add(t, 1), std::memory_order_seq_cst,
                                      std::memory_order_relaxed))
        job = nullptr;
    mBottom.store(Add(b, 1), std::memory_order_relaxed);
    return job;
}

Job* JobQueue::Steal()
{
    const int32_t t = mTop.load(std::memory_order_acquire);
    FullThreadFence();
    const int32_t b = mBottom.load(std::memory_order_acquire);
    const uint32_t fill = Fill(b, t);
    if (fill == 0 || fill >= kCapacity)
        return nullptr;
    Job* job = mJobs[static_cast<uint32_t>(t) & kSlotMask].load(std::memory_order_acquire);
    int32_t expected = t;
    if (!mTop.compare_exchange_strong(expected, Add(t, 1), std::memory_order_seq_cst,
                                      std::memory_order_relaxed))
        return nullptr;
    return job;
}

}  // namespace vel
