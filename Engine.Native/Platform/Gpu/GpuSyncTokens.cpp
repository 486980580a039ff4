/*
 * Turns GL fences into numbered tokens and keeps those not yet seen to signal in a list guarded by
 * mMutex. A token missing from the list counts as complete, so Place, IsCompleted and Wait only
 * add, sweep or take out entries.
 */
#include "Platform/Gpu/GpuSyncTokens.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

uint64_t GpuSyncTokens::Place()
{
    GLsync sync = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without the flush the fence might never reach the GPU, and a wait from another context could
    // hang.
    gl::Flush();
    std::lock_guard<std::mutex> lock(mMutex);
    ForgetSignalled();
    uint64_t token = mNext++;
    mPending.push_back({token, sync});
    return token;
}

bool GpuSyncTokens::IsCompleted(uint64_t token)
{
    std::lock_guard<std::mutex> lock(mMutex);
    ForgetSignalled();
    // Token 0 is never issued, so it is never found and reads as complete.
    return std::none_of(mPending.begin(), mPending.end(), [token](const Pending& p) { return p.mToken == token; });
}

void GpuSyncTokens::Wait(uint64_t token)
{
    void* sync = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = std::find_if(mPending.begin(), mPending.end(), [token](const Pending& p) { return p.mToken == token; });
        if (found == mPending.end())
            return;
        sync = found->mSync;
        // Taking the entry out makes this thread the fence's sole owner, so it can block without
        // the lock while others place tokens.
        mPending.erase(found);
    }
    if (!gl::WaitForSync(static_cast<GLsync>(sync)))
        VEL_LOG(kLogError, "Waiting for upload token %llu failed", static_cast<unsigned long long>(token));
    gl::DeleteSync(static_cast<GLsync>(sync));
}

void GpuSyncTokens::Release(bool current)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (current)
    {
        for (const Pending& pending : mPending)
            gl::DeleteSync(static_cast<GLsync>(pending.mSync));
    }
    mPending.clear();
}

// The caller holds mMutex.
void GpuSyncTokens::ForgetSignalled()
{
    auto signalled = [](const Pending& p) {
        if (!gl::IsSyncSignaled(static_cast<GLsync>(p.mSync)))
            return false;
        gl::DeleteSync(static_cast<GLsync>(p.mSync));
        return true;
    };
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(), signalled), mPending.end());
}

}  // namespace vel
