/*
 * Tracks a submit with one GL sync object and frees it as soon as it is found signalled. Place
 * makes the sync, and GetStatus or Wait later deletes it, so a submitted fence without a sync
 * reads as Complete without asking GL again. A mutex covers the three, because polling and waiting
 * may happen on threads other than the submitting one. The free functions below wrap this for
 * callers that hold plain pointers.
 */
#include "Platform/Gpu/GpuFence.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{

GpuFence::~GpuFence()
{
    if (mSync && mDevice->EnsureContext())
        gl::DeleteSync(static_cast<GLsync>(mSync));
}

void GpuFence::Place()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A fence placed again drops its earlier sync, so status and waits then refer to the newest
    // submit alone.
    if (mSync)
        gl::DeleteSync(static_cast<GLsync>(mSync));
    mSync = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    mSubmitted = true;
}

GpuFenceStatus GpuFence::GetStatus()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mSubmitted)
        return GpuFenceStatus::NotSubmitted;
    if (mSync)
    {
        // A thread that can get no context cannot ask GL, so it reads Incomplete and the sync
        // stays for a later call.
        if (!mDevice->EnsureContext() || !gl::IsSyncSignaled(static_cast<GLsync>(mSync)))
            return GpuFenceStatus::Incomplete;
        gl::DeleteSync(static_cast<GLsync>(mSync));
        mSync = nullptr;
    }
    return GpuFenceStatus::Complete;
}

void GpuFence::Wait()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mSync || !mDevice->EnsureContext())
        return;
    if (!gl::WaitForSync(static_cast<GLsync>(mSync)))
        VEL_LOG(kLogError, "Waiting for a fence failed");
    gl::DeleteSync(static_cast<GLsync>(mSync));
    mSync = nullptr;
}

void addFence(GpuDevice* renderer, GpuFence** fence)
{
    if (!fence)
        return;
    *fence = renderer ? VEL_NEW(GpuFence, renderer) : nullptr;
    if (!renderer)
        VEL_LOG(kLogError, "addFence needs a device");
}

void removeFence(GpuDevice*, GpuFence* fence)
{
    VEL_DELETE(fence);
}

void addSemaphore(GpuDevice* renderer, GpuSemaphore** semaphore)
{
    if (!semaphore)
        return;
    *semaphore = renderer ? VEL_NEW(GpuSemaphore) : nullptr;
    if (!renderer)
        VEL_LOG(kLogError, "addSemaphore needs a device");
}

void removeSemaphore(GpuDevice*, GpuSemaphore* semaphore)
{
    VEL_DELETE(semaphore);
}

void getFenceStatus(GpuDevice*, GpuFence* fence, GpuFenceStatus* status)
{
    if (status)
        *status = fence ? fence->GetStatus() : GpuFenceStatus::NotSubmitted;
}

void waitForFences(GpuDevice*, uint32_t fenceCount, GpuFence** fences)
{
    // Waiting one after another takes as long as the slowest fence; a null array or null entries
    // are passed over.
    for (uint32_t i = 0; fences && i < fenceCount; ++i)
    {
        if (fences[i])
            fences[i]->Wait();
    }
}

}  // namespace vel
