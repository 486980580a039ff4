#include "Code/Helpers/ReadWriteLock.h"

namespace vel
{
namespace
{
// A writer drains readers in short waits: a release that arrives before the writer waits is not
// lost, it only makes the next test happen at once.
constexpr uint32_t kDrainWaitMs = 1;
// Any waiting or active writer sends new readers through the writer mutex.
constexpr uint64_t kWriterBits = ReadWriteLock::kWaitingWriterMask | ReadWriteLock::kActiveWriter;
}  // namespace

void ReadWriteLock::Init()
{
    mState.store(0, std::memory_order_seq_cst);
    mWriterMutex.Init(Mutex::kDefaultSpinCount, "ReadWriteLock");
    mReadersDone.Create(0, Semaphore::kMaxCount);
}

void ReadWriteLock::Destroy()
{
    mWriterMutex.Destroy();
    mReadersDone.Close();
}

void ReadWriteLock::LockRead()
{
    uint64_t state = mState.load(std::memory_order_acquire);
    while ((state & kWriterBits) == 0)
    {
        if (mState.compare_exchange_weak(state, state + 1, std::memory_order_seq_cst))
            return;
    }
    // A writer is waiting or active: the mutex holds this reader until the writer is done.
    MutexLock lock(mWriterMutex);
    mState.fetch_add(1, std::memory_order_seq_cst);
}

void ReadWriteLock::UnlockRead()
{
    uint64_t old = mState.fetch_sub(1, std::memory_order_seq_cst);
    if ((old & kReaderCountMask) == 1 && (old & kActiveWriter) != 0)
        mReadersDone.Release();
}

void ReadWriteLock::LockWrite()
{
    mState.fetch_add(kWaitingWriterOne, std::memory_order_seq_cst);
    mWriterMutex.Acquire();
    uint64_t old = mState.fetch_add(kActiveWriter - kWaitingWriterOne, std::memory_order_seq_cst);
    // Readers that left before this point were seen in `old`; those still inside release the
    // semaphore when the last of them leaves.
    if ((old & kReaderCountMask) != 0)
    {
        while ((mState.load(std::memory_order_acquire) & kReaderCountMask) != 0)
            mReadersDone.Wait(kDrainWaitMs);
    }
}

void ReadWriteLock::UnlockWrite()
{
    mState.fetch_sub(kActiveWriter, std::memory_order_seq_cst);
    mWriterMutex.Release();
}

}  // namespace vel
