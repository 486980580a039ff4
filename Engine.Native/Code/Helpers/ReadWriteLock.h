#pragma once
// A reader-writer lock on one atomic 64-bit state word. Readers enter with one compare-and-exchange
// while no writer is waiting or active; a writer announces itself first, so readers arriving after
// it wait on the writer mutex until it is done (writers are preferred), and it then waits only for
// the readers already inside. Writers queue on the mutex one after another.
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

    void LockRead();
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

    // The state word as it is now, for diagnostics and tests.
    uint64_t GetState() const { return mState.load(std::memory_order_acquire); }

private:
    std::atomic<uint64_t> mState{0};
    Mutex mWriterMutex;
    Semaphore mReadersDone;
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
