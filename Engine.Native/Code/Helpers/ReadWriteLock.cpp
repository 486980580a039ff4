#include "Code/Helpers/ReadWriteLock.h"

#include "Platform/Os/Thread.h"

namespace vel
{
namespace
{
// A writer drains readers in short waits: a release that arrives before the writer waits is not
// lost, it only makes the next test happen at once. The same bound serves a thread waiting for a
// writer that holds no mutex to leave.
constexpr uint32_t kDrainWaitMs = 1;
// A writer inside without the mutex holds the lock for a few hundred nanoseconds: look this many
// times before waiting on the semaphore.
constexpr uint32_t kWriterSpinCount = 1500;
}  // namespace

void ReadWriteLock::Init()
{
    mState.store(0, std::memory_order_seq_cst);
    mWaitingWriters.store(0, std::memory_order_seq_cst);
    mWriterMutex.Init(Mutex::kDefaultSpinCount, "ReadWriteLock");
    mReadersDone.Create(0, Semaphore::kMaxCount);
    mWriterLeft.Create(0, Semaphore::kMaxCount);
    mWriterHoldsMutex = false;
    mWriterBiased = false;
    mBias.Init();
}

void ReadWriteLock::Destroy()
{
    mWriterMutex.Destroy();
    mReadersDone.Close();
    mWriterLeft.Close();
    mBias.Destroy();
}

void ReadWriteLock::LockRead()
{
    // An announcement read late lets at most this reader in ahead of the writer, which then waits
    // for it to leave like any reader already inside.
    uint64_t state = mState.load(std::memory_order_acquire);
    while ((state & kActiveWriter) == 0 && mWaitingWriters.load(std::memory_order_relaxed) == 0)
    {
        if (mState.compare_exchange_weak(state, state + 1, std::memory_order_seq_cst))
        {
            // Counted in, so no writer gives a bias from here on; one given before is revoked.
            if (mBias.IsGiven()) [[unlikely]]
                mBias.Revoke();
            return;
        }
    }
    // A writer is waiting or active: the mutex holds this reader until a writer queued there is
    // done; one that took the lock without the mutex is waited for at the head of the queue.
    {
        MutexLock lock(mWriterMutex);
        EnterBehindWriter(1);
    }
    if (mBias.IsGiven())
        mBias.Revoke();
}

void ReadWriteLock::UnlockRead()
{
    uint64_t old = mState.fetch_sub(1, std::memory_order_seq_cst);
    if ((old & kReaderCountMask) == 1 && (old & kActiveWriter) != 0)
        mReadersDone.Release();
}

void ReadWriteLock::LockWriteQueued()
{
    mWaitingWriters.fetch_add(kWaitingWriterOne, std::memory_order_seq_cst);
    mWriterMutex.Acquire();
    const uint64_t old = EnterBehindWriter(kActiveWriter);
    // Counted as waiting until now, so that no reader slipped in between.
    mWaitingWriters.fetch_sub(kWaitingWriterOne, std::memory_order_seq_cst);
    mWriterHoldsMutex = true;
    // Readers that left before this point were seen in `old`; those still inside release the
    // semaphore when the last of them leaves.
    if ((old & kReaderCountMask) != 0)
    {
        while ((mState.load(std::memory_order_acquire) & kReaderCountMask) != 0)
            mReadersDone.Wait(kDrainWaitMs);
    }
    if (mBias.IsEnabled())
        AfterWriterEntered();
}

void ReadWriteLock::AfterWriterEntered()
{
    if (mBias.IsGiven())
        mBias.Revoke();
    else
        mBias.CountTowards();
}

uint64_t ReadWriteLock::EnterBehindWriter(uint64_t add)
{
    uint32_t looks = 0;
    uint64_t state = mState.load(std::memory_order_acquire);
    for (;;)
    {
        if ((state & kActiveWriter) == 0)
        {
            if (mState.compare_exchange_weak(state, state + add, std::memory_order_seq_cst))
                return state;
            continue;
        }
        // The active writer holds no mutex (one that does would not have let this thread in).
        if (looks < kWriterSpinCount)
        {
            ++looks;
            Thread::Pause();
        }
        else
        {
            mWriterLeft.Wait(kDrainWaitMs);
        }
        state = mState.load(std::memory_order_acquire);
    }
}

void ReadWriteLock::UnlockWriteQueued()
{
    mWriterHoldsMutex = false;
    // The readers this writer waited for have left, and nobody changes the word while its bit is
    // set: the word holds only that bit.
    mState.store(0, std::memory_order_release);
    mWriterMutex.Release();
}

}  // namespace vel
