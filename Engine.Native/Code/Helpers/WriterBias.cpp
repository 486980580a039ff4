#include "Code/Helpers/WriterBias.h"

#include "Platform/Os/Thread.h"
#include "Platform/Os/ThreadFence.h"

namespace vel
{
namespace
{
// A revoker looks this many times before it waits for the owner in short sleeps: an owner is
// usually inside for a few hundred nanoseconds.
constexpr uint32_t kOwnerSpinCount = 1500;
constexpr uint32_t kOwnerWaitMs = 1;

// Tokens handed to threads as they first count towards a bias, one per thread for the life of the
// process.
std::atomic<uint64_t> sNextBiasToken{kBiasUnassigned + 1};
}  // namespace

void WriterBias::Init()
{
    mEnabled = false;
    mBias.store(kNone, std::memory_order_seq_cst);
    mInside.store(0, std::memory_order_seq_cst);
    mCandidate.store(kNone, std::memory_order_relaxed);
    mStreak.store(0, std::memory_order_relaxed);
    mOwnerLeft.Create(0, Semaphore::kMaxCount);
}

void WriterBias::Destroy()
{
    mOwnerLeft.Close();
}

void WriterBias::Enable()
{
    mEnabled = EnableAsymmetricThreadFences();
}

void WriterBias::Revoke()
{
    uint64_t owner = mBias.load(std::memory_order_acquire);
    for (;;)
    {
        if (owner == kNone)
            return;
        if (owner == tBiasToken)
        {
            // The owner coming in by the ordinary way is not inside by its bias: it only lets go.
            mStreak.store(0, std::memory_order_relaxed);
            mBias.store(kNone, std::memory_order_release);
            return;
        }
        if (owner == kRevoking)
        {
            // Another thread is revoking: wait until it is done.
            mOwnerLeft.Wait(kOwnerWaitMs);
            owner = mBias.load(std::memory_order_acquire);
            continue;
        }
        if (mBias.compare_exchange_weak(owner, kRevoking, std::memory_order_acq_rel, std::memory_order_acquire))
            break;
    }
    // From here the owner's next attempt sees the revocation; the fence makes its announcement, if
    // it made one before that, visible here.
    HeavyThreadFence();
    uint32_t looks = 0;
    while (mInside.load(std::memory_order_acquire) != 0)
    {
        if (looks < kOwnerSpinCount)
        {
            ++looks;
            Thread::Pause();
        }
        else
        {
            mOwnerLeft.Wait(kOwnerWaitMs);
        }
    }
    mStreak.store(0, std::memory_order_relaxed);
    mBias.store(kNone, std::memory_order_release);
    // A second revoker may be waiting on the semaphore.
    mOwnerLeft.Release();
}

void WriterBias::CountTowards(const std::atomic<uint32_t>* users)
{
    if (!mEnabled)
        return;
    uint64_t token = tBiasToken;
    if (token == kBiasUnassigned) [[unlikely]]
    {
        token = sNextBiasToken.fetch_add(1, std::memory_order_relaxed);
        tBiasToken = token;
    }
    if (mCandidate.load(std::memory_order_relaxed) != token)
    {
        mCandidate.store(token, std::memory_order_relaxed);
        mStreak.store(1, std::memory_order_relaxed);
        return;
    }
    const uint32_t streak = mStreak.load(std::memory_order_relaxed) + 1;
    mStreak.store(streak, std::memory_order_relaxed);
    if (streak < kStreak)
        return;
    // Given before the users are read, both sequentially consistent: a thread that joins the
    // ordinary way after this read sees the bias and revokes it; one counted here makes the caller
    // take it back (unless that thread is revoking it already).
    mBias.store(token, std::memory_order_seq_cst);
    if (users != nullptr && users->load(std::memory_order_seq_cst) > 1)
    {
        uint64_t expected = token;
        mBias.compare_exchange_strong(expected, kNone, std::memory_order_acq_rel, std::memory_order_relaxed);
        mStreak.store(0, std::memory_order_relaxed);
    }
}

}  // namespace vel
