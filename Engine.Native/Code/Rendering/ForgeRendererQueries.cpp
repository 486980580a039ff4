// What other subsystems ask of the renderer: the adapter, memory figures, vertical sync, the
// targets it keeps, and the screenshot read-back.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuQueue.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/SystemInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vel
{
namespace
{
// Answers questions about the renderer from its global state and copies the current swap chain
// image back to the CPU. Several getters have an answer ready for when no device exists, such as a
// placeholder text, a count of zero or the machine's physical memory. ReadBackScreenshot is the
// one long path: under the render lock it has CopyImageToScreenshotBuffer bring the image into a
// mapped buffer, then it converts the rows into tightly packed pixels.
constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint32_t kBytesPerPixel = 4;
constexpr uint8_t kOpaque = 255;

// Copies `image` into the screenshot buffer and waits until the copy is done; the GPU works
// through everything submitted before it first.
bool CopyImageToScreenshotBuffer(GpuRenderTarget* image)
{
    if (!gRenderer->IsRenderContextCurrent() && !gRenderer->MakeCurrent())
        return false;
    waitQueueIdle(gGraphicsQueue);
    beginCmd(gScreenshotCmd);
    // The state is remembered so the image can go back to it after the copy; the swap chain image
    // is left as the rest of the frame code had it.
    const GpuResourceState previous = image->mTexture->mCurrentState;
    TransitionRenderTarget(gScreenshotCmd, image, GpuResourceState::CopySource);
    GpuSubresourceDataDesc copy;
    copy.mRowPitch = gScreenshotRowPitch;
    cmdCopySubresource(gScreenshotCmd, gScreenshotBuffer, image->mTexture, &copy);
    TransitionRenderTarget(gScreenshotCmd, image, previous);
    endCmd(gScreenshotCmd);
    GpuQueueSubmitDesc submit;
    submit.mCmdCount = 1;
    submit.mCmds = &gScreenshotCmd;
    queueSubmit(gGraphicsQueue, &submit);
    // The buffer is read by the CPU right after this function returns, so the copy has to be
    // finished, not just submitted.
    waitQueueIdle(gGraphicsQueue);
    return true;
}
}  // namespace

GpuDevice* ForgeRenderer::GetRenderer()
{
    return gRenderer;
}

GpuSwapChain* ForgeRenderer::GetSwapChain()
{
    return pSwapChain;
}

RenderTarget2D* ForgeRenderer::GetSwapChainTarget()
{
    return gSwapChainTarget;
}

RenderTarget2D* ForgeRenderer::GetBlitTarget()
{
    return gBlitTarget;
}

void ForgeRenderer::GetBackBufferSize(uint32_t& width, uint32_t& height)
{
    width = gBackBufferWidth;
    height = gBackBufferHeight;
}

std::string ForgeRenderer::GetAdapterDescription()
{
    if (!gRenderer)
        return "uninitialized";
    const GpuAdapterInfo& adapter = gRenderer->GetAdapterInfo();
    char vendorId[16];
    char modelId[16];
    // Pads to at least four hex digits: an id of 0x2b is printed as 0x002b.
    snprintf(vendorId, sizeof(vendorId), "0x%04x", adapter.mVendorId);
    snprintf(modelId, sizeof(modelId), "0x%04x", adapter.mModelId);
    char text[512];
    snprintf(text, sizeof(text), "%s (vendor id: %s   model id: %s   rev: %s)", adapter.mName.c_str(), vendorId,
             modelId, adapter.mVersion.c_str());
    return text;
}

uint32_t ForgeRenderer::GetAdapterCount()
{
    return gRenderer ? gRenderer->GetAdapterCount() : 0;
}

// The caller's array needs at least GetAdapterCount() rows. Without a device the count is zero and
// no row is written.
void ForgeRenderer::GetAdapterNames(char names[][kAdapterNameLength])
{
    if (!names)
        return;
    for (uint32_t i = 0; i < GetAdapterCount(); ++i)
    {
        const std::string& name = gRenderer->GetAdapterInfo().mName;
        // One byte is kept back for the terminator, so a long name is cut and still ends properly.
        const size_t length = std::min<size_t>(name.size(), kAdapterNameLength - 1);
        memcpy(names[i], name.data(), length);
        names[i][length] = '\0';
    }
}

uint64_t ForgeRenderer::GetDedicatedVideoMemory()
{
    if (gRenderer)
        return gRenderer->GetAdapterInfo().mDedicatedVideoMemory;
    return SystemInfo::GetTotalPhysicalMemory();
}

uint64_t ForgeRenderer::GetSharedSystemMemory()
{
    const uint64_t shared =
        gRenderer ? gRenderer->GetAdapterInfo().mSharedSystemMemory : SystemInfo::GetTotalPhysicalMemory();
    VEL_LOG(kLogInfo, "Shared system graphics memory %llu MB", static_cast<unsigned long long>(shared / kMiB));
    return shared;
}

// Returns the setting after the flip: if it was on, false is stored and returned.
bool ForgeRenderer::ToggleVSync()
{
    const bool vsync = !gVSync.load();
    gVSync = vsync;
    return vsync;
}

bool ForgeRenderer::GetVSync()
{
    return gVSync.load();
}

uint64_t ForgeRenderer::GetUniformBufferMemoryUsed()
{
    return gUniformBufferMemory.load();
}

bool ForgeRenderer::CanCaptureScreenshot()
{
    // After a fault the swap chain may hold anything: no caller gets it as a screenshot.
    return !gGpuFailureSeen;
}

void ForgeRenderer::ReadBackScreenshot(std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height)
{
    // The outputs are emptied first, so each early return below leaves no pixels and a size of 0
    // by 0, which is how a caller recognizes failure.
    pixels.clear();
    width = 0;
    height = 0;
    if (gGpuFailureSeen)
    {
        VEL_LOG(kLogError, "No screenshot is read back: the GPU failed in an earlier frame");
        return;
    }
    if (gExited)
        return;
    GpuRenderTarget* image = nullptr;
    {
        // Held while the image is chosen and copied, so gFrameIndex and the screenshot command
        // buffer are used under the same lock.
        MutexLock lock(gRenderLock);
        image = pSwapChain && gScreenshotBuffer ? pSwapChain->GetRenderTarget(gFrameIndex) : nullptr;
        if (!image || !CopyImageToScreenshotBuffer(image))
            return;
    }
    const auto* mapped = static_cast<const uint8_t*>(gScreenshotBuffer->mCpuMappedAddress);
    if (!mapped)
        return;
    width = image->mWidth;
    height = image->mHeight;
    // Widened before multiplying, so the byte count is not computed in 32 bits.
    pixels.resize(static_cast<size_t>(width) * height * kBytesPerPixel);
    for (uint32_t row = 0; row < height; ++row)
    {
        // Source rows are gScreenshotRowPitch apart, which may be more than the pixels need, while
        // destination rows are packed. With a width of 100 and a pitch of 512, row 2 is read at
        // 1024 and written at 800.
        const uint8_t* source = mapped + static_cast<size_t>(row) * gScreenshotRowPitch;
        uint8_t* destination = pixels.data() + static_cast<size_t>(row) * width * kBytesPerPixel;
        for (uint32_t x = 0; x < width; ++x, source += kBytesPerPixel, destination += kBytesPerPixel)
        {
            // Swaps the first and third channel and ignores the stored alpha: bytes 10, 20, 30, 0
            // become 30, 20, 10, 255. This relies on the image being in B, G, R, A order.
            destination[0] = source[2];
            destination[1] = source[1];
            destination[2] = source[0];
            destination[3] = kOpaque;
        }
    }
}

}  // namespace vel
