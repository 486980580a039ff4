/*
 * Runs the frame loop on GL: an image is acquired, drawn into, then blitted to the window's back
 * buffer and swapped. The images take turns, and each carries the fence of its last present, which
 * the next acquire of that image waits on and removes. Init, Resize and Shutdown all go through
 * CreateImages and DestroyImages, and a null mDevice marks a chain that is not set up. The free
 * functions at the end wrap the class for callers that hold a pointer and a descriptor.
 */
#include "Platform/Gpu/GpuSwapChain.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFence.h"
#include "Platform/Gpu/GpuPassTimer.h"
#include "Platform/Gpu/GpuRenderContext.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Thread.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <string>

namespace vel
{
namespace
{
// The refresh rate assumed when the display does not give one.
constexpr int kDefaultRefreshRate = 60;

GLsync AsSync(void* fence)
{
    return static_cast<GLsync>(fence);
}
}  // namespace

bool GpuSwapChain::Init(GpuDevice& device, uint32_t width, uint32_t height, bool vsync)
{
    // Init may be called on a live chain; the old images and fences go first, while mDevice still
    // names the device that made them.
    Shutdown();
    if (!device.IsInitialised())
    {
        VEL_LOG(kLogError, "The swap chain needs an initialised GPU device");
        return false;
    }
    mDevice = &device;
    mImageIndex = 0;
    mNextImage = 0;
    mPresentCount.store(0, std::memory_order_relaxed);
    if (!CreateImages(width, height))
    {
        mDevice = nullptr;
        return false;
    }
    // The result is not passed on: a chain whose sync is paced, or only recorded because another
    // thread called Init, still counts as initialised.
    SetVSync(vsync);
    return true;
}

void GpuSwapChain::Shutdown()
{
    // Makes a second call harmless, as when the destructor follows an explicit Shutdown or a
    // failed Init.
    if (!mDevice)
        return;
    DestroyImages();
    mDevice = nullptr;
}

bool GpuSwapChain::Resize(uint32_t width, uint32_t height)
{
    if (!mDevice || !mDevice->EnsureContext())
        return false;
    // The GPU may still be reading or drawing the old images, so all issued work must end before
    // they are destroyed.
    gl::Finish();
    DestroyImages();
    // On failure the chain keeps its device but has no images, so Present returns false until a
    // later Resize succeeds.
    return CreateImages(width, height);
}

bool GpuSwapChain::SetVSync(bool vsync)
{
    if (!mDevice)
        return false;
    // The wish is stored before the context check, so GetVSync reports it even when this thread
    // cannot apply it.
    mVSync = vsync;
    mVSyncApplied = mDevice->IsRenderContextCurrent();
    if (!mVSyncApplied)
        return false;
    // Pacing is switched off first and comes back only if the driver turns out unable to sync, so
    // the two never limit the frame rate together.
    mPaceIntervalNs = 0;
    // The offscreen driver has no display to wait for; it is never asked to.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool canSync = !driver || strcmp(driver, "offscreen") != 0;
    // SDL returns 0 for success. On the offscreen driver the interval asked for is 0 even with
    // vsync on; that call may succeed, which is why canSync is folded into the result afterwards.
    bool driverSyncs = SDL_GL_SetSwapInterval(vsync && canSync ? 1 : 0) == 0;
    if (!driverSyncs)
        VEL_LOG(kLogWarning, "Could not turn vertical sync %s: %s", vsync ? "on" : "off", SDL_GetError());
    driverSyncs = driverSyncs && canSync;
    if (vsync && !driverSyncs)
    {
        SDL_DisplayMode mode = {};
        int refreshRate = SDL_GetWindowDisplayMode(mDevice->GetWindow(), &mode) == 0 ? mode.refresh_rate : 0;
        if (refreshRate <= 0)
            refreshRate = kDefaultRefreshRate;
        // At 60 Hz this is 1000000000 / 60 = 16666666 ns. The check above keeps the divisor
        // positive.
        mPaceIntervalNs = 1000000000ull / static_cast<uint64_t>(refreshRate);
        VEL_LOG(kLogInfo, "Presents are paced at %d Hz", refreshRate);
    }
    return driverSyncs;
}

uint32_t GpuSwapChain::AcquireNextImage()
{
    // mNextImage runs 0, 1, 2, 0 and moves on before the wait, so a failed wait does not hold the
    // chain on one image.
    mImageIndex = mNextImage;
    mNextImage = (mNextImage + 1) % kImageCount;
    WaitForImage(mImageIndex);
    return mImageIndex;
}

void GpuSwapChain::BindImage(uint32_t image)
{
    // An index out of range, or an image without a framebuffer, binds 0, which is the window
    // itself; Clear then does nothing.
    mBoundFramebuffer = image < kImageCount ? GetFramebuffer(image) : 0;
    gl::BindFramebuffer(GL_FRAMEBUFFER, mBoundFramebuffer);
    gl::Viewport(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight));
    gl::CheckErrors("swap chain image binding");
}

void GpuSwapChain::Clear(float red, float green, float blue, float alpha)
{
    if (mBoundFramebuffer == 0)
        return;
    const GLfloat colour[4] = {red, green, blue, alpha};
    // Names the framebuffer directly, so it clears the image chosen by BindImage even if other
    // code has bound something else since.
    gl::ClearNamedFramebufferfv(mBoundFramebuffer, GL_COLOR, 0, colour);
    gl::CheckErrors("swap chain clear");
}

bool GpuSwapChain::Present(uint32_t image)
{
    if (!mDevice || image >= kImageCount)
        return false;
    uint32_t framebuffer = GetFramebuffer(image);
    // Framebuffer 0 would make the window the source of its own blit.
    if (framebuffer == 0)
        return false;
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    mDevice->GetDrawableSize(windowWidth, windowHeight);
    const bool timed = GpuPassTimer::IsEnabled();
    if (timed)
        GpuPassTimer::Section(GpuPassTimer::kPresentName, std::string());
    // The blit honours the scissor rectangle; the whole image must reach the window.
    gl::Disable(GL_SCISSOR_TEST);
    // Equal sizes copy texel for texel, so no filtering is needed; a window resized before the
    // chain is gets a linearly scaled picture.
    bool sameSize = windowWidth == mWidth && windowHeight == mHeight;
    // Destination rows are given bottom to top: the image's first row is its top, the window's
    // first row its bottom.
    gl::BlitNamedFramebuffer(framebuffer, 0, 0, 0, static_cast<GLint>(mWidth), static_cast<GLint>(mHeight), 0,
                             static_cast<GLint>(windowHeight), static_cast<GLint>(windowWidth), 0, GL_COLOR_BUFFER_BIT,
                             sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(mDevice->GetWindow());
    if (timed)
    {
        GpuPassTimer::EndSection();
        GpuPassTimer::EndFrame();
    }
    // Pacing comes after the swap, so the finished frame is shown before this thread sleeps.
    if (mPaceIntervalNs != 0)
    {
        uint64_t now = Clock::GetTimeNs();
        uint64_t due = mLastPresentNs + mPaceIntervalNs;
        // The first paced present has no predecessor and does not wait. With an interval of
        // 16666666 ns, a present 5 ms after the last one leaves 11666666 ns, which is cut to a
        // sleep of 11 ms.
        if (mLastPresentNs != 0 && now < due)
        {
            Thread::Sleep(static_cast<uint32_t>((due - now) / 1000000));
            now = Clock::GetTimeNs();
        }
        // The time after the sleep becomes the new base, so a late frame is not made up for by
        // shortening later intervals.
        mLastPresentNs = now;
    }
    // A fence is still here when the image is presented again without being acquired in between;
    // the newer one replaces it.
    if (mFences[image])
        gl::DeleteSync(AsSync(mFences[image]));
    // Placed after the blit and the swap, so it signals only once the GPU has finished reading the
    // image.
    mFences[image] = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    mPresentCount.fetch_add(1, std::memory_order_relaxed);
    return gl::CheckErrors("queuePresent");
}

bool GpuSwapChain::CreateImages(uint32_t width, uint32_t height)
{
    // One zero is enough to replace both measures: 0x720 takes the window's width and height, not
    // its width with 720.
    if (width == 0 || height == 0)
        mDevice->GetDrawableSize(width, height);
    if (width == 0 || height == 0)
    {
        VEL_LOG(kLogError, "The swap chain cannot be %ux%u", width, height);
        return false;
    }
    mWidth = width;
    mHeight = height;
    static constexpr const char* kImageNames[kImageCount] = {"Swap chain image 0", "Swap chain image 1",
                                                             "Swap chain image 2"};
    GpuRenderTargetDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mFormat = GpuImageFormat::B8G8R8A8_UNORM;
    desc.mStartState = GpuResourceState::Present;
    for (uint32_t i = 0; i < kImageCount; ++i)
    {
        desc.mName = kImageNames[i];
        // The storage is not made here: addRenderTarget leaves it pending, so a non-null target
        // does not yet prove that the driver has room for it.
        addRenderTarget(mDevice, &desc, &mRenderTargets[i]);
        if (!mRenderTargets[i])
        {
            VEL_LOG(kLogError, "Swap chain image %u of %ux%u could not be made", i, width, height);
            // Also clears a partly built set; slots not reached are null, which removeRenderTarget
            // accepts.
            DestroyImages();
            return false;
        }
    }
    return true;
}

void GpuSwapChain::DestroyImages()
{
    // The present fences are deleted in whichever context of the device this thread has.
    const bool hasContext = mDevice->EnsureContext();
    for (uint32_t i = 0; i < kImageCount; ++i)
    {
        if (mFences[i] && hasContext)
            gl::DeleteSync(AsSync(mFences[i]));
        mFences[i] = nullptr;
        removeRenderTarget(mDevice, mRenderTargets[i]);
        mRenderTargets[i] = nullptr;
    }
    mBoundFramebuffer = 0;
    mWidth = 0;
    mHeight = 0;
}

void GpuSwapChain::WaitForImage(uint32_t image)
{
    // No fence means the image has not been presented since it was made or last waited for.
    if (!mFences[image])
        return;
    if (!gl::WaitForSync(AsSync(mFences[image])))
        VEL_LOG(kLogError, "Waiting for swap chain image %u failed", image);
    // Deleted even after a failed wait, so the same fence is not waited on again a round later.
    gl::DeleteSync(AsSync(mFences[image]));
    mFences[image] = nullptr;
}

uint32_t GpuSwapChain::GetFramebuffer(uint32_t image)
{
    GpuTexture* texture = mRenderTargets[image] ? mRenderTargets[image]->mTexture : nullptr;
    if (!texture)
        return 0;
    texture->mFence.Await();
    return mDevice->GetRenderContext().GetFramebuffer(&texture, 1, nullptr);
}

void addSwapChain(GpuDevice* renderer, const GpuSwapChainDesc* desc, GpuSwapChain** swapChain)
{
    // Without a place for the result nothing is made; otherwise the result is nulled first, so
    // every early return below leaves null.
    if (!swapChain)
        return;
    *swapChain = nullptr;
    if (!renderer || !desc || desc->mWindow != renderer->GetWindow() || desc->mImageCount != GpuSwapChain::kImageCount ||
        desc->mColorFormat != GpuImageFormat::B8G8R8A8_UNORM)
    {
        VEL_LOG(kLogError, "addSwapChain makes %u blue-green-red-alpha images on the device's window, and nothing else",
                GpuSwapChain::kImageCount);
        return;
    }
    GpuSwapChain* made = VEL_NEW(GpuSwapChain);
    if (!made)
        return;
    if (!made->Init(*renderer, desc->mWidth, desc->mHeight, desc->mEnableVsync))
    {
        VEL_DELETE(made);
        return;
    }
    for (uint32_t i = 0; i < GpuSwapChain::kImageCount; ++i)
        made->GetRenderTarget(i)->mClearValue = desc->mColorClearValue;
    *swapChain = made;
}

void removeSwapChain(GpuDevice*, GpuSwapChain* swapChain)
{
    VEL_DELETE(swapChain);
}

void acquireNextImage(GpuDevice*, GpuSwapChain* swapChain, GpuSemaphore* signalSemaphore, GpuFence* fence,
                      uint32_t* imageIndex)
{
    if (!swapChain || !imageIndex)
        return;
    *imageIndex = swapChain->AcquireNextImage();
    // AcquireNextImage has already waited on the CPU, so the semaphore only needs its flag set.
    if (signalSemaphore)
        signalSemaphore->mSignaled = true;
    if (fence)
        fence->Place();
}

void toggleVSync(GpuDevice*, GpuSwapChain** swapChain)
{
    // Flips the recorded wish, not the applied state, so two toggles cancel out even on a thread
    // that cannot apply them.
    if (swapChain && *swapChain)
        (*swapChain)->SetVSync(!(*swapChain)->GetVSync());
}

}  // namespace vel
