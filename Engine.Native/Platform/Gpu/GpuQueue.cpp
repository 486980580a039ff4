/*
 * Replays ended command buffers on the render context and leaves a GL fence behind each submit or
 * present, which lets other threads wait for the queue. queueSubmit and queuePresent pass
 * HasRenderContext first, treat semaphores as plain flags, and then call MarkSubmitted, which
 * replaces the single fence in mLastSubmit under mMutex. WaitIdle waits on that same fence from
 * other threads.
 */
#include "Platform/Gpu/GpuQueue.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFence.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{
namespace
{
// A null array or a null entry is passed over, so callers may leave slots empty.
void SignalSemaphores(uint32_t count, GpuSemaphore** semaphores, bool signaled)
{
    for (uint32_t i = 0; semaphores && i < count; ++i)
    {
        if (semaphores[i])
            semaphores[i]->mSignaled = signaled;
    }
}

bool HasRenderContext(GpuQueue* queue, const char* operation)
{
    if (queue && queue->GetDevice()->IsRenderContextCurrent())
        return true;
    VEL_LOG(kLogError, "%s is refused: it runs on the render context, which is not current on this thread",
            operation);
    return false;
}
}  // namespace

GpuQueue::~GpuQueue()
{
    // Without a context on this thread the fence cannot be deleted here, and its handle is simply
    // dropped.
    if (mLastSubmit && mDevice->EnsureContext())
        gl::DeleteSync(static_cast<GLsync>(mLastSubmit));
}

void GpuQueue::MarkSubmitted()
{
    GLsync sync = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The new fence is made before the lock is taken, so the lock covers only the exchange.
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLastSubmit)
        gl::DeleteSync(static_cast<GLsync>(mLastSubmit));
    mLastSubmit = sync;
}

void GpuQueue::WaitIdle()
{
    if (mDevice->IsRenderContextCurrent())
    {
        // Finish also covers commands issued since the last MarkSubmitted, which the stored fence
        // does not.
        gl::Finish();
        return;
    }
    // Held for the whole wait: MarkSubmitted deletes the previous fence under this lock and must
    // not do so while it is being waited on. A submit made meanwhile blocks there until the wait
    // ends.
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLastSubmit && mDevice->EnsureContext() && !gl::WaitForSync(static_cast<GLsync>(mLastSubmit)))
        VEL_LOG(kLogError, "Waiting for the graphics queue failed");
}

void addQueue(GpuDevice* renderer, const GpuQueueDesc* desc, GpuQueue** queue)
{
    if (!queue)
        return;
    *queue = nullptr;
    if (!renderer || !desc || desc->mType != GpuQueueType::Graphics)
    {
        VEL_LOG(kLogError, "addQueue makes the one graphics queue of a device, and no other kind");
        return;
    }
    *queue = VEL_NEW(GpuQueue, renderer);
}

void removeQueue(GpuDevice*, GpuQueue* queue)
{
    VEL_DELETE(queue);
}

void queueSubmit(GpuQueue* queue, const GpuQueueSubmitDesc* desc)
{
    if (!desc || !HasRenderContext(queue, "queueSubmit"))
        return;
    GpuDevice& device = *queue->GetDevice();
    for (uint32_t i = 0; desc->mCmds && i < desc->mCmdCount; ++i)
    {
        const GpuCmd* cmd = desc->mCmds[i];
        if (!cmd || cmd->mState != GpuCmd::State::Ended)
        {
            VEL_LOG(kLogError, "queueSubmit skips command buffer %u: it was not ended", i);
            continue;
        }
        ReplayCommands(device, *cmd);
    }
    gl::CheckErrors("queueSubmit");
    // Waits are cleared before signals are set, so a semaphore in both lists ends up signaled.
    SignalSemaphores(desc->mWaitSemaphoreCount, desc->mWaitSemaphores, false);
    SignalSemaphores(desc->mSignalSemaphoreCount, desc->mSignalSemaphores, true);
    if (desc->mSignalFence)
        desc->mSignalFence->Place();
    queue->MarkSubmitted();
    // Other threads wait on these fences: they can only signal once the work reaches the GPU.
    gl::Flush();
}

bool queuePresent(GpuQueue* queue, const GpuQueuePresentDesc* desc)
{
    if (!desc || !desc->mSwapChain || !HasRenderContext(queue, "queuePresent"))
        return false;
    // The wait semaphores are consumed even when Present then fails.
    SignalSemaphores(desc->mWaitSemaphoreCount, desc->mWaitSemaphores, false);
    bool presented = desc->mSwapChain->Present(desc->mIndex);
    queue->MarkSubmitted();
    return presented;
}

void waitQueueIdle(GpuQueue* queue)
{
    if (queue)
        queue->WaitIdle();
}

}  // namespace vel
