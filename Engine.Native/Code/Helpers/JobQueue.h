#pragma once
// The per-thread queue of the job system: a Chase-Lev work-stealing deque over a fixed array of
// kCapacity job pointers. The owning thread pushes and pops at the bottom without locks; any other
// thread steals the oldest job at the top. The queue stores pointers only and never owns a job.
//
// Indices grow without being reduced (both wrap modulo 2^32); a slot is index AND (kCapacity - 1),
// and the fill is bottom - top read as unsigned, which reads a momentary negative difference
// (during the owner's pop) as empty.
//
// At capacity: Push refuses the job (returns false) rather than overwrite the oldest queued one;
// the caller runs it itself. A full queue cannot be stolen from until its owner pops one.
#include <atomic>
#include <cstdint>

namespace vel
{

struct Job;

class JobQueue
{
public:
    static constexpr uint32_t kCapacity = 2048;
    static constexpr int32_t kInitialIndex = -5001;

    // `initialIndex` lets tests start near the 32-bit wrap.
    explicit JobQueue(int32_t initialIndex = kInitialIndex);
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Owner only. False when kCapacity jobs are already queued; the job is then not stored.
    bool Push(Job* job);
    // Owner only. The newest job, or null when empty or when a thief took the last one.
    Job* Pop();
    // Any thread but the owner. The oldest job, or null when empty or when the race for it was
    // lost; never retries.
    Job* Steal();

    // Introspection; exact only while no other thread works on the queue.
    int32_t GetBottom() const { return mBottom.load(std::memory_order_relaxed); }
    int32_t GetTop() const { return mTop.load(std::memory_order_relaxed); }

private:
    // Bottom and top sit on their own cache lines: the owner writes one, thieves the other.
    alignas(64) std::atomic<int32_t> mBottom;
    // The owner's last look at top, for the capacity test of Push: top only grows, so the cached
    // value overstates the fill and top is read again only when the queue looks full.
    int32_t mTopSeenByOwner;
    alignas(64) std::atomic<int32_t> mTop;
    alignas(64) std::atomic<Job*> mJobs[kCapacity];
};

}  // namespace vel
