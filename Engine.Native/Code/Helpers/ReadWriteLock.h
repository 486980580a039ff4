#pragma once
// A reader-writer lock on one atomic 64-bit state word, with the writers that wait counted in a
// word of their own. Readers enter with one compare-and-exchange while no writer is waiting or
// active; a writer announces itself first, so readers arriving after it wait on the writer mutex
// until it is done (writers are preferred), and it then waits only for the readers already inside.
// Writers queue on the mutex one after another.
//
// A writer that finds both words 0 (nobody reading, waiting or writing) takes the lock with one
// compare-and-exchange and leaves with a plain store, without the mutex: the structures this lock
// guards are changed far more often than they are contended. While any writer is active nobody
// else writes the state word (readers and writers that arrive only read it, and announce
// themselves in the other word), which is what lets the release be a store. Whoever arrives while
// a writer that holds no mutex is inside sees its bit: a writer announces itself and, once at the
// head of the mutex queue, waits for that writer to leave (woken by it when it sees the
// announcement); a reader at the head of the queue waits for the bit to clear.
//
// Writer bias (EnableWriterBias, for locks one thread writes under far more often than others
// read): after kBiasStreak write locks in a row taken by one thread, that thread holds the bias and
// enters and leaves without any locked instruction, announcing itself in mBiasInside behind a
// compiler-only fence. Whoever else takes the lock (reader or writer) first revokes the bias: it
// marks the bias as being revoked, makes every running thread of the process pass a full fence
// (HeavyThreadFence) and waits until the owner is out, so the two sides order as if both had
// fenced. A revocation costs a system call, which is why the bias is only given after a streak.
// The owner taking the read lock drops its own bias without the system call. The bias is given
// only where the process has the asymmetric fences (ThreadFence.h).
//
// Init before first use and Destroy after last use are the owner's duty. The read side is not
// re-entrant while a writer waits: a thread holding the read lock must not take it again or ask for
// the write lock (it would wait for itself). The write lock must be released on the thread that
// took it; read locks are not tied to threads.
#include "Platform/Os/Mutex.h"
#include "Platform/Os/Semaphore.h"

#include <atomic>
#include <cstdint>

namespace vel
{

// This thread's name in a lock's bias: kBiasUnassigned until it first earns a bias.
inline constexpr uint64_t kBiasUnassigned = 2;
inline thread_local uint64_t tBiasToken = kBiasUnassigned;

class ReadWriteLock
{
public:
    // Layout of the state word.
    static constexpr uint64_t kReaderCountMask = 0xFFFFFFFFull;      // bits 0..31: readers inside
    static constexpr uint64_t kWaitingWriterOne = 1ull << 32;        // bits 32..59: writers announced
    static constexpr uint64_t kWaitingWriterMask = 0x0FFFFFFF00000000ull;
    static constexpr uint64_t kActiveWriter = 1ull << 60;            // bit 60: a writer holds the lock

    ReadWriteLock() = default;
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    // Writer bias values: none, being revoked, or the owner's token (above kBiasUnassigned).
    static constexpr uint64_t kBiasNone = 0;
    static constexpr uint64_t kBiasRevoking = 1;
    // Write locks in a row by one thread before it is given the bias.
    static constexpr uint32_t kBiasStreak = 256;

    void Init();
    void Destroy();
    // Lets the lock give its writer bias (off after Init; stays off without the asymmetric fences).
    void EnableWriterBias();
    // Whether the calling thread holds the writer bias (for tests).
    bool HoldsWriterBias() const { return mBias.load(std::memory_order_relaxed) == tBiasToken; }

    void LockRead();
    void UnlockRead();
    // The uncontended ways in and out are inline: the entity runtime takes the write lock for
    // every structural change.
    void LockWrite()
    {
        const uint64_t token = tBiasToken;
        if (mBias.load(std::memory_order_relaxed) == token)
        {
            mBiasInside.store(1, std::memory_order_relaxed);
            // The revoker's process-wide fence stands in for a hardware fence here.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (mBias.load(std::memory_order_acquire) == token) [[likely]]
            {
                mWriterBiased = true;
                return;
            }
            LeaveBias();
        }
        uint64_t expected = 0;
        if (mWaitingWriters.load(std::memory_order_relaxed) == 0 &&
            mState.compare_exchange_strong(expected, kActiveWriter, std::memory_order_acquire))
        {
            if (mBiasEnabled)
                AfterWriterEntered();
            return;
        }
        LockWriteQueued();
    }
    void UnlockWrite()
    {
        if (mWriterBiased)
        {
            mWriterBiased = false;
            return LeaveBias();
        }
        if (mWriterHoldsMutex)
            return UnlockWriteQueued();
        // The word holds only this writer's bit: nobody changes the word while its bit is set.
        mState.store(0, std::memory_order_release);
        // A writer announced meanwhile waits at the head of the queue for this one. One that
        // announces just as this store is made may be missed here; it sees the word clear within
        // its spin, or at its next short wait.
        if (mWaitingWriters.load(std::memory_order_relaxed) != 0)
            mWriterLeft.Release();
    }

    // The state word with the announced writers in their bits, for diagnostics and tests (the two
    // words are read one after the other).
    uint64_t GetState() const
    {
        const uint64_t biased = mBiasInside.load(std::memory_order_acquire) != 0 ? kActiveWriter : 0;
        return mState.load(std::memory_order_acquire) | mWaitingWriters.load(std::memory_order_acquire) | biased;
    }

private:
    // The owner's way out of the biased lock (also when a revocation turned it back at the door).
    void LeaveBias()
    {
        mBiasInside.store(0, std::memory_order_release);
        if (mBias.load(std::memory_order_relaxed) == kBiasRevoking)
            mWriterLeft.Release();
    }
    // A writer that got in without the bias: revokes another thread's bias, or counts this
    // thread's streak towards one.
    void AfterWriterEntered();
    // Waits until no thread holds the bias or is inside by it; a thread's own bias is dropped.
    void RevokeBias();
    void LockWriteQueued();
    void UnlockWriteQueued();
    // At the head of the mutex queue: waits until no writer is active, then adds `add` to the state
    // word by one compare-and-exchange whose expected value has no active writer; returns the
    // value it replaced.
    uint64_t EnterBehindWriter(uint64_t add);

    // Readers inside and the active writer's bit.
    std::atomic<uint64_t> mState{0};
    // kWaitingWriterOne per writer announced and not yet active.
    std::atomic<uint64_t> mWaitingWriters{0};
    Mutex mWriterMutex;
    Semaphore mReadersDone;
    // Released by a writer that took the lock without the mutex and leaves while writers wait.
    Semaphore mWriterLeft;
    // Whether the active writer holds mWriterMutex; read and written only by the active writer.
    bool mWriterHoldsMutex = false;
    // Whether the active writer is the bias owner inside by the bias; likewise.
    bool mWriterBiased = false;
    bool mBiasEnabled = false;
    // kBiasNone, kBiasRevoking or the owner's token.
    std::atomic<uint64_t> mBias{kBiasNone};
    // 1 while the owner is inside by the bias; written only by the owner.
    std::atomic<uint32_t> mBiasInside{0};
    // The thread whose write locks are being counted, and how many in a row; changed by writers
    // holding the lock (the count is cleared by revocations too).
    uint64_t mBiasCandidate = kBiasNone;
    std::atomic<uint32_t> mBiasStreak{0};
};

class ReadLockScope
{
public:
    explicit ReadLockScope(ReadWriteLock& lock) : mLock(lock) { mLock.LockRead(); }
    ~ReadLockScope() { mLock.UnlockRead(); }
    ReadLockScope(const ReadLockScope&) = delete;
    ReadLockScope& operator=(const ReadLockScope&) = delete;

private:
    ReadWriteLock& mLock;
};

class WriteLockScope
{
public:
    explicit WriteLockScope(ReadWriteLock& lock) : mLock(lock) { mLock.LockWrite(); }
    ~WriteLockScope() { mLock.UnlockWrite(); }
    WriteLockScope(const WriteLockScope&) = delete;
    WriteLockScope& operator=(const WriteLockScope&) = delete;

private:
    ReadWriteLock& mLock;
};

}  // namespace vel
