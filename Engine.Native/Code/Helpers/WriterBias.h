#pragma once
// A writer bias: a structure that one thread changes far more often than others touch it lets that
// thread in and out without any locked instruction. After kStreak exclusive entries in a row by one
// thread (counted by CountTowards, which the structure's ordinary way in calls), that thread holds
// the bias: TryEnter announces it in a word of its own behind a compiler-only fence. Whoever else
// comes in by the ordinary way first revokes the bias: it marks the bias as being revoked, makes
// every running thread of the process pass a full fence (HeavyThreadFence) and waits until the
// owner is out, so the two sides order as if both had fenced. A revocation costs a system call,
// which is why the bias is only given after a streak. It is given only where the process has the
// asymmetric fences (ThreadFence.h).
//
// The structure must make sure that nobody else is inside by its ordinary way when the bias is
// given: either its ordinary way is exclusive itself (CountTowards with no users), or it counts
// the threads on it (CountTowards with their count, which takes the bias back when another one is
// there).
#include "Platform/Os/Semaphore.h"

#include <atomic>
#include <cstdint>

namespace vel
{

// This thread's name in a bias: kBiasUnassigned until it first counts towards one.
inline constexpr uint64_t kBiasUnassigned = 2;
inline thread_local uint64_t tBiasToken = kBiasUnassigned;

class WriterBias
{
public:
    // Bias values: none, being revoked, or the owner's token (above kBiasUnassigned).
    static constexpr uint64_t kNone = 0;
    static constexpr uint64_t kRevoking = 1;
    // Exclusive entries in a row by one thread before it is given the bias.
    static constexpr uint32_t kStreak = 256;

    WriterBias() = default;
    WriterBias(const WriterBias&) = delete;
    WriterBias& operator=(const WriterBias&) = delete;

    // No bias and none to be given until Enable.
    void Init();
    void Destroy();
    void Enable();
    bool IsEnabled() const { return mEnabled; }

    bool HeldByCaller() const { return mBias.load(std::memory_order_relaxed) == tBiasToken; }
    // Sequentially consistent, so that a thread that announced itself just before reads it after.
    bool IsGiven() const { return mBias.load(std::memory_order_seq_cst) != kNone; }
    bool IsOwnerInside() const { return mInside.load(std::memory_order_acquire) != 0; }

    // The owner's way in: true when the calling thread holds the bias and is now inside by it.
    bool TryEnter()
    {
        const uint64_t token = tBiasToken;
        if (mBias.load(std::memory_order_relaxed) != token)
            return false;
        mInside.store(1, std::memory_order_relaxed);
        // The revoker's process-wide fence stands in for a hardware fence here.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (mBias.load(std::memory_order_acquire) == token) [[likely]]
            return true;
        Leave();
        return false;
    }
    // The owner's way out (also when a revocation turned it back at the door).
    void Leave()
    {
        mInside.store(0, std::memory_order_release);
        if (mBias.load(std::memory_order_relaxed) == kRevoking)
            mOwnerLeft.Release();
    }

    // Waits until no thread holds the bias or is inside by it; a thread's own bias is dropped.
    void Revoke();
    // Counts the caller's entry by the ordinary way towards its streak and gives it the bias at
    // kStreak. `users` (null for an exclusive way) counts the threads on the ordinary way, the
    // caller included: with another one there the bias is taken back at once.
    void CountTowards(const std::atomic<uint32_t>* users = nullptr);

private:
    bool mEnabled = false;
    // kNone, kRevoking or the owner's token.
    std::atomic<uint64_t> mBias{kNone};
    // 1 while the owner is inside by the bias; written only by the owner.
    std::atomic<uint32_t> mInside{0};
    // The thread whose entries are being counted, and how many in a row (cleared by revocations).
    std::atomic<uint64_t> mCandidate{kNone};
    std::atomic<uint32_t> mStreak{0};
    // Released by an owner leaving while its bias is being revoked.
    Semaphore mOwnerLeft;
};

}  // namespace vel
