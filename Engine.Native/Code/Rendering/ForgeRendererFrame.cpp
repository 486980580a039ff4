// The renderer's frame: the steps the render thread runs around the replay of a recorded frame.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFence.h"
#include "Platform/Gpu/GpuQueue.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{
namespace
{
// Start-up timing (bench/startup) watches the log for the first presented frame.
bool sFirstFramePresented = false;

// GPU textures released while `slot` was current: the slot's fence has signalled, so the GPU is
// done with them.
void FreeReleasedTextures(uint32_t slot)
{
    // The lock stays held for the whole pass, so a thread that releases a texture into these lists
    // waits until the slot's list has been emptied.
    MutexLock lock(gTextureReleaseLock);
    for (GpuTexture*& texture : gTextureReleases[slot])
    {
        if (!ForgeRenderer::BLANK_TEXTURE_PTR)
            VEL_REPORT("BLANK_TEXTURE_PTR != nullptr", nullptr, "ForgeRenderer::BLANK_TEXTURE_PTR not set!");
        VEL_CHECK(texture != nullptr, "0", nullptr);
        // The blank texture is substituted first, while the old pointer still names a live
        // texture; removeTexture ends that.
        ReplaceReleasedTexture(texture, ForgeRenderer::BLANK_TEXTURE_PTR);
        removeTexture(gRenderer, texture);
        texture = nullptr;
    }
    gTextureReleases[slot].clear();
}

// A texture that cannot be made is dropped from the list; the frame goes on without it.
void CreatePendingTextures()
{
    MutexLock lock(gPendingTextureLock);
    for (DeferredResource& resource : gPendingTextures)
    {
        if (!ForgeRenderer::AddDeferredResource(&resource, false))
            VEL_LOG(kLogError, "Texture %s could not be created on the GPU; it stays without pixels",
                    resource.mTexture ? resource.mTexture->mName.c_str() : "");
    }
    gPendingTextures.clear();
}

void RunPendingBufferUpdates()
{
    // Updates run in the order they were queued, and a thread calling QueueBufferUpdate waits here
    // until the copies are finished.
    MutexLock lock(gBufferUpdateLock);
    for (PendingBufferUpdate& update : gPendingBufferUpdates)
    {
        beginUpdateResource(&update.mDesc);
        // A null mapped pointer after beginUpdateResource means there is nowhere to copy to. Such
        // an update is reported and dropped with the rest of the list, not tried again.
        if (update.mDesc.mMappedData)
        {
            memcpy(update.mDesc.mMappedData, update.mSource, update.mDesc.mSize);
            endUpdateResource(&update.mDesc, nullptr);
        }
        else
        {
            VEL_LOG(kLogError, "ForgeRenderer: Buffer data update failure!");
            VEL_REPORT("false", nullptr, "ForgeRenderer: Buffer data update failure!");
        }
        // An owned source is freed whether or not the copy happened, because clearing the list
        // loses the last pointer to it.
        if (update.mOwnsSource)
            VEL_FREE(update.mSource);
    }
    gPendingBufferUpdates.clear();
}
}  // namespace

GpuCmd* GetFrameCmd()
{
    // CmdRecord_BeginFrame sets the index to 0 and begins that buffer of the current slot, so the
    // result is open for recording only until CmdRecord_EndFrame ends it.
    return gCmds[gFrameIndex.load()][gCmdIndexInFrame];
}

void TransitionRenderTarget(GpuCmd* cmd, GpuRenderTarget* target, GpuResourceState state)
{
    GpuRenderTargetBarrier barrier;
    barrier.mRenderTarget = target;
    barrier.mNewState = state;
    cmdResourceBarrier(cmd, 0, nullptr, 0, nullptr, 1, &barrier);
}

// Returns true only when a command buffer is open for recording. The early returns come before
// gFrameBegun is set, so a CmdRecord_EndFrame after a refused begin finds no frame to submit.
bool ForgeRenderer::CmdRecord_BeginFrame()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ForgeRenderer::CmdRecord_BeginFrame", __FILE__, __LINE__);
    if (gExited)
        return false;
    MutexLock lock(gRenderLock);
    if (gUnloaded || !pSwapChain)
        return false;
    if (!gRenderer->IsRenderContextCurrent() && !gRenderer->MakeCurrent())
        return false;
    if (pSwapChain->GetVSync() != gVSync || !pSwapChain->IsVSyncApplied())
        pSwapChain->SetVSync(gVSync);
    // The flag is set after a present. A frame that presented nothing still holds its image, so
    // the next one keeps the same index instead of acquiring again.
    if (gAcquireNextImage)
    {
        uint32_t image = 0;
        acquireNextImage(gRenderer, pSwapChain, gImageAcquiredSemaphore, nullptr, &image);
        // The image index doubles as the frame slot: it picks the fence, command pool and release
        // list, so it must stay below kFrameSlots.
        gFrameIndex = image;
        gAcquireNextImage = false;
    }
    const uint32_t slot = gFrameIndex;
    GpuFenceStatus status = GpuFenceStatus::Complete;
    getFenceStatus(gRenderer, gRenderCompleteFences[slot], &status);
    // The slot's previous submission must be finished before its textures are freed and its
    // command pool is reset below. The stall zone is opened only when there is really something to
    // wait for.
    if (status == GpuFenceStatus::Incomplete)
    {
        ProfileZone wait;
        ProfileZone::BeginStall(wait, "wait rendercomplete fence", __FILE__, __LINE__);
        waitForFences(gRenderer, 1, &gRenderCompleteFences[slot]);
    }
    FreeReleasedTextures(slot);
    CreatePendingTextures();
    RunPendingBufferUpdates();
    // Resetting the pool recycles the memory of the slot's commands, so it has to follow the fence
    // wait and precede beginCmd.
    resetCmdPool(gRenderer, gCmdPools[slot]);
    gCmdIndexInFrame = 0;
    beginCmd(gCmds[slot][0]);
    // The dump slot turns on its own, 0, 1, 2, 0, independent of the image index. Only the list
    // being entered is cleared, so those of the two frames before it survive.
    gShaderDumpSlot = (gShaderDumpSlot + 1) % kFrameSlots;
    gShaderDumpLists[gShaderDumpSlot].clear();
    ResetBatchFrameState();
    gFrameBegun = true;
    return true;
}

void ForgeRenderer::CmdRecord_EndFrame()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ForgeRenderer::CmdRecord_EndFrame", __FILE__, __LINE__);
    if (gExited)
        return;
    MutexLock lock(gRenderLock);
    if (!gFrameBegun)
        return;
    // Cleared before the submit, so a second call without a new begin returns above and cannot
    // submit the same commands twice.
    gFrameBegun = false;
    const uint32_t slot = gFrameIndex;
    GpuCmd* cmd = gCmds[slot][0];
    endCmd(cmd);
    // Pending resource updates go out before the submit, since the recorded commands may read the
    // buffers and textures they fill.
    FlushGPUResources();
    GpuQueueSubmitDesc submit;
    submit.mCmdCount = 1;
    submit.mCmds = &cmd;
    // This is the fence CmdRecord_BeginFrame waits on when the slot comes round again. The
    // semaphores chain the steps: acquired image, then rendering, then present.
    submit.mSignalFence = gRenderCompleteFences[slot];
    submit.mWaitSemaphoreCount = 1;
    submit.mWaitSemaphores = &gImageAcquiredSemaphore;
    submit.mSignalSemaphoreCount = 1;
    submit.mSignalSemaphores = &gRenderCompleteSemaphores[slot];
    queueSubmit(gGraphicsQueue, &submit);
    ResetGeometryCursors();
    // RenderImGui sets gPresentPending once the image is in the present state. Without it the
    // frame is submitted but not shown, and the image is kept for the next frame.
    if (gPresentPending && pSwapChain)
    {
        ProfileZone present;
        ProfileZone::Begin(present, "Present", __FILE__, __LINE__);
        GpuQueuePresentDesc desc;
        desc.mSwapChain = pSwapChain;
        desc.mIndex = slot;
        desc.mWaitSemaphoreCount = 1;
        desc.mWaitSemaphores = &gRenderCompleteSemaphores[slot];
        desc.mSubmitDone = true;
        queuePresent(gGraphicsQueue, &desc);
        if (!sFirstFramePresented)
        {
            sFirstFramePresented = true;
            VEL_LOG(kLogInfo, "First frame presented");
        }
        gPresentPending = false;
        gAcquireNextImage = true;
    }
}

// Takes no lock of its own; CmdRecord_EndFrame calls it with gRenderLock held.
void ForgeRenderer::FlushGPUResources()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ForgeRenderer::FlushGPUResources", __FILE__, __LINE__);
    if (gRenderer)
        flushResourceUpdates(gRenderer);
}

void ForgeRenderer::ReleaseFrameContext()
{
    if (gRenderer && gRenderer->IsRenderContextCurrent())
        gRenderer->ReleaseCurrent();
}

// Only the pointer is queued, not the bytes: the source must stay valid and unchanged until a
// later frame begin copies it. With ownsSource it must come from the VEL_ALLOC family, as it is
// released with VEL_FREE.
void ForgeRenderer::QueueBufferUpdate(GpuBuffer* buffer, uint64_t offset, uint64_t size, void* source,
                                      bool ownsSource)
{
    // After exit no frame begin will drain the list, so an owned source is freed at once.
    if (gExited)
    {
        if (ownsSource)
            VEL_FREE(source);
        return;
    }
    PendingBufferUpdate update;
    update.mOwnsSource = ownsSource;
    update.mSource = source;
    update.mDesc.mBuffer = buffer;
    update.mDesc.mDstOffset = offset;
    update.mDesc.mSize = size;
    MutexLock lock(gBufferUpdateLock);
    gPendingBufferUpdates.push_back(update);
}

void ForgeRenderer::AdvanceUploadTokenSlot()
{
    // Cycles through the frame slots: with three of them 0, 1, 2 and then 0 again.
    gUploadTokenSlot = (gUploadTokenSlot.load() + 1) % kFrameSlots;
}

uint32_t ForgeRenderer::GetUploadTokenSlot()
{
    return gUploadTokenSlot.load();
}

uint32_t ForgeRenderer::GetFrameIndex()
{
    return gFrameIndex.load();
}

uint64_t ForgeRenderer::GetPresentCount()
{
    return pSwapChain ? pSwapChain->GetPresentCount() : 0;
}

}  // namespace vel
