#include "Code/Helpers/ReadWriteLock.h"

#include "Platform/Os/Thread.h"
#include "Platform/Os/ThreadFence.h"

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

// Bias tokens handed to threads as they first take a write lock, one per thread for the life of
// the process.
std::atomic<uint64_t> sNextBiasToken{kBiasUnassigned + 1};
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
    mBiasEnabled = false;
    mBias.store(kBiasNone, std::memory_order_seq_cst);
    mBiasInside.store(0, std::memory_order_seq_cst);
    mBiasCandidate = kBiasNone;
    mBiasStreak.store(0, std::memory_order_seq_cst);
}

void ReadWriteLock::EnableWriterBias()
{
    mBiasEnabled = EnableAsymmetricThreadFences();
}

void ReadWriteLock::Destroy()
{
    mWriterMutex.Destroy();
    mReadersDone.Close();
    mWriterLeft.Close();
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
            if (mBias.load(std::memory_order_acquire) != kBiasNone) [[unlikely]]
                RevokeBias();
            return;
        }
    }
    // A writer is waiting or active: the mutex holds this reader until a writer queued there is
    // done; one that took the lock without the mutex is waited for at the head of the queue.
    {
        MutexLock lock(mWriterMutex);
        EnterBehindWriter(1);
    }
    if (mBias.load(std::memory_order_acquire) != kBiasNone)
        RevokeBias();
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
    if (mBiasEnabled)
        AfterWriterEntered();
}

void ReadWriteLock::AfterWriterEntered()
{
    if (mBias.load(std::memory_order_acquire) != kBiasNone)
    {
        RevokeBias();
        return;
    }
    uint64_t token = tBiasToken;
    if (token == kBiasUnassigned) [[unlikely]]
    {
        token = sNextBiasToken.fetch_add(1, std::memory_order_relaxed);
        tBiasToken = token;
    }
    if (mBiasCandidate != token)
    {
        mBiasCandidate = token;
        mBiasStreak.store(1, std::memory_order_relaxed);
        return;
    }
    const uint32_t streak = mBiasStreak.load(std::memory_order_relaxed) + 1;
    mBiasStreak.store(streak, std::memory_order_relaxed);
    // Given while this writer holds the lock: whoever gets in after it sees the bias.
    if (streak >= kBiasStreak)
        mBias.store(token, std::memory_order_relaxed);
}

void ReadWriteLock::RevokeBias()
{
    uint64_t owner = mBias.load(std::memory_order_acquire);
    for (;;)
    {
        if (owner == kBiasNone)
            return;
        if (owner == tBiasToken)
        {
            // The owner asking for the lock is not inside by its bias: it only lets go.
            mBiasStreak.store(0, std::memory_order_relaxed);
            mBias.store(kBiasNone, std::memory_order_release);
            return;
        }
        if (owner == kBiasRevoking)
        {
            // Another thread is revoking: wait until it is done.
            mWriterLeft.Wait(kDrainWaitMs);
            owner = mBias.load(std::memory_order_acquire);
            continue;
        }
        if (mBias.compare_exchange_weak(owner, kBiasRevoking, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    // From here the owner's next attempt sees the revocation; the fence makes its announcement, if
    // it made one before that, visible here.
    HeavyThreadFence();
    uint32_t looks = 0;
    while (mBiasInside.load(std::memory_order_acquire) != 0)
    {
        if (looks < kWriterSpinCount)
        {
            ++looks;
            Thread::Pause();
        }
        else
        {
            mWriterLeft.Wait(kDrainWaitMs);
        }
    }
    mBiasStreak.store(0, std::memory_order_relaxed);
    mBias.store(kBiasNone, std::memory_order_release);
    // A second revoker may be waiting on the semaphore.
    mWriterLeft.Release();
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
