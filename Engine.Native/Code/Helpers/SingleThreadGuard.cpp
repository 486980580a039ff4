#include "Code/Helpers/SingleThreadGuard.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

namespace vel
{

SingleThreadGuard::SingleThreadGuard(ThreadOwnerWord& owner, const char* file, uint32_t line)
    : mOwner(owner), mFile(file), mLine(line), mThreadId(Thread::GetCurrentThreadId())
{
    uint64_t holder = 0;
    if (mOwner.compare_exchange_strong(holder, mThreadId, std::memory_order_acquire))
    {
        mTookOwnership = true;
        return;
    }
    if (holder == mThreadId)
        return;
    int holderId = static_cast<int>(holder);
    Log::Write(kLogError, mFile, mLine, "Accessed from multiple threads, first accessed thread id: %d", holderId);
    VEL_REPORT_AT(mFile, mLine, "false", nullptr, "Accessed from multiple threads, first accessed thread id: %d",
                  holderId);
}

SingleThreadGuard::~SingleThreadGuard()
{
    // Only the guard that took the word clears it, so an intruding thread cannot open the scope
    // of the thread still inside to a third one.
    uint64_t holder = mTookOwnership ? mOwner.exchange(0, std::memory_order_release)
                                     : mOwner.load(std::memory_order_relaxed);
    if (holder == 0 || holder == mThreadId)
        return;
    VEL_REPORT_AT(mFile, mLine, "false", nullptr, "Accessed from multiple threads, also accessed by thread id: %d",
                  static_cast<int>(holder));
}

}  // namespace vel
