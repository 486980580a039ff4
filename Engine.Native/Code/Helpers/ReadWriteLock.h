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
// read; WriterBias.h): a thread that took the write lock WriterBias::kStreak times in a row enters
// and leaves without any locked instruction; whoever else takes the lock (reader or writer)
// revokes the bias once inside, before touching anything. The owner taking the read lock drops
// its own bias without the system call a revocation otherwise costs.
//
// Init before first use and Destroy after last use are the owner's duty. The read side is not
// re-entrant while a writer waits: a thread holding the read lock must not take it again or ask for
// the write lock (it would wait for itself). The write lock must be released on the thread that
// took it; read locks are not tied to threads.
#include "Code/Helpers/WriterBias.h"
#include "Platform/Os/Mutex.h"
#include "Platform/Os/Semaphore.h"

#include <atomic>
#include <cstdint>

namespace vel
{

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

    void Init();
    void Destroy();
    // Lets the lock give its writer bias (off after Init; stays off without the asymmetric fences).
    void EnableWriterBias() { mBias.Enable(); }
    // Whether the calling thread holds the writer bias (for tests).
    bool HoldsWriterBias() const { return mBias.HeldByCaller(); }

    void LockRead();
    void UnlockRead();
    // The uncontended ways in and out are inline: the entity runtime takes the write lock for
    // every structural change.
    void LockWrite()
    {
        if (mBias.TryEnter()) [[likely]]
        {
            mWriterBiased = true;
            return;
        }
        uint64_t expected = 0;
        if (mWaitingWriters.load(std::memory_order_relaxed) == 0 &&
            mState.compare_exchange_strong(expected, kActiveWriter, std::memory_order_acquire))
        {
            if (mBias.IsEnabled())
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
            return mBias.Leave();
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
        const uint64_t biased = mBias.IsOwnerInside() ? kActiveWriter : 0;
        return mState.load(std::memory_order_acquire) | mWaitingWriters.load(std::memory_order_acquire) | biased;
    }

private:
    // A writer that got in without the bias: revokes another thread's bias, or counts this
    // thread's streak towards one.
    void AfterWriterEntered();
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
    WriterBias mBias;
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
