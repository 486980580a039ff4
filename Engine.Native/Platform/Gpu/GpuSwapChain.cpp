#include "Platform/Gpu/GpuSwapChain.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <SDL2/SDL.h>
#include <cstring>

namespace vel
{
namespace
{
// The refresh rate assumed when the display does not give one.
constexpr int kDefaultRefreshRate = 60;
constexpr GLuint64 kFenceWaitStepNs = 100000000;  // one step of the wait; it repeats until the GPU is done

GLsync AsSync(void* fence)
{
    return static_cast<GLsync>(fence);
}
}  // namespace

bool GpuSwapChain::Init(GpuDevice& device, uint32_t width, uint32_t height, bool vsync)
{
    Shutdown();
    if (!device.IsInitialised())
    {
        VEL_LOG(kLogError, "The swap chain needs an initialised GPU device");
        return false;
    }
    mDevice = &device;
    mImageIndex = 0;
    mPresentCount = 0;
    if (!CreateImages(width, height))
    {
        mDevice = nullptr;
        return false;
    }
    SetVSync(vsync);
    return true;
}

void GpuSwapChain::Shutdown()
{
    if (!mDevice)
        return;
    DestroyImages();
    mDevice = nullptr;
}

bool GpuSwapChain::Resize(uint32_t width, uint32_t height)
{
    if (!mDevice)
        return false;
    gl::Finish();
    DestroyImages();
    return CreateImages(width, height);
}

bool GpuSwapChain::SetVSync(bool vsync)
{
    if (!mDevice)
        return false;
    mPaceIntervalNs = 0;
    mVSync = vsync;
    // The offscreen driver has no display to wait for; it is never asked to.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool canSync = !driver || strcmp(driver, "offscreen") != 0;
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
        mPaceIntervalNs = 1000000000ull / static_cast<uint64_t>(refreshRate);
        VEL_LOG(kLogInfo, "Presents are paced at %d Hz", refreshRate);
    }
    return driverSyncs;
}

uint32_t GpuSwapChain::BeginFrame()
{
    WaitForImage(mImageIndex);
    gl::BindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[mImageIndex]);
    gl::Viewport(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight));
    return mImageIndex;
}

void GpuSwapChain::Clear(float red, float green, float blue, float alpha)
{
    const GLfloat colour[4] = {red, green, blue, alpha};
    gl::ClearNamedFramebufferfv(mFramebuffers[mImageIndex], GL_COLOR, 0, colour);
}

bool GpuSwapChain::Present()
{
    if (!mDevice)
        return false;
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    mDevice->GetDrawableSize(windowWidth, windowHeight);
    // The blit honours the scissor rectangle; the whole image must reach the window.
    gl::Disable(GL_SCISSOR_TEST);
    bool sameSize = windowWidth == mWidth && windowHeight == mHeight;
    // Destination rows are given bottom to top: the image's first row is its top, the window's
    // first row its bottom.
    gl::BlitNamedFramebuffer(mFramebuffers[mImageIndex], 0, 0, 0, static_cast<GLint>(mWidth),
                             static_cast<GLint>(mHeight), 0, static_cast<GLint>(windowHeight),
                             static_cast<GLint>(windowWidth), 0, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(mDevice->GetWindow());
    if (mPaceIntervalNs != 0)
    {
        uint64_t now = Clock::GetTimeNs();
        uint64_t due = mLastPresentNs + mPaceIntervalNs;
        if (mLastPresentNs != 0 && now < due)
        {
            Thread::Sleep(static_cast<uint32_t>((due - now) / 1000000));
            now = Clock::GetTimeNs();
        }
        mLastPresentNs = now;
    }
    mFences[mImageIndex] = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    mImageIndex = (mImageIndex + 1) % kImageCount;
    ++mPresentCount;
    return true;
}

bool GpuSwapChain::ReadBack(uint32_t image, uint32_t x, uint32_t y, uint32_t width, uint32_t height, void* rgba) const
{
    if (!mDevice || image >= kImageCount || !rgba || width == 0 || height == 0 || x >= mWidth || y >= mHeight ||
        width > mWidth - x || height > mHeight - y)
        return false;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffers[image]);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                   static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

bool GpuSwapChain::CreateImages(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        mDevice->GetDrawableSize(width, height);
    if (width == 0 || height == 0)
    {
        VEL_LOG(kLogError, "The swap chain cannot be %ux%u", width, height);
        return false;
    }
    mWidth = width;
    mHeight = height;
    gl::CreateTextures(GL_TEXTURE_2D, kImageCount, mTextures);
    gl::CreateFramebuffers(kImageCount, mFramebuffers);
    for (uint32_t i = 0; i < kImageCount; ++i)
    {
        gl::TextureStorage2D(mTextures[i], 1, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        gl::NamedFramebufferTexture(mFramebuffers[i], GL_COLOR_ATTACHMENT0, mTextures[i], 0);
        gl::NamedFramebufferReadBuffer(mFramebuffers[i], GL_COLOR_ATTACHMENT0);
        GLenum status = gl::CheckNamedFramebufferStatus(mFramebuffers[i], GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            VEL_LOG(kLogError, "Swap chain image %u of %ux%u is not usable (status 0x%04x)", i, width, height, status);
            DestroyImages();
            return false;
        }
    }
    return true;
}

void GpuSwapChain::DestroyImages()
{
    for (uint32_t i = 0; i < kImageCount; ++i)
    {
        if (mFences[i])
            gl::DeleteSync(AsSync(mFences[i]));
        mFences[i] = nullptr;
    }
    gl::DeleteFramebuffers(kImageCount, mFramebuffers);
    gl::DeleteTextures(kImageCount, mTextures);
    for (uint32_t i = 0; i < kImageCount; ++i)
    {
        mFramebuffers[i] = 0;
        mTextures[i] = 0;
    }
    mWidth = 0;
    mHeight = 0;
}

void GpuSwapChain::WaitForImage(uint32_t image)
{
    if (!mFences[image])
        return;
    GLsync fence = AsSync(mFences[image]);
    for (;;)
    {
        GLenum result = gl::ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitStepNs);
        if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED)
            break;
        if (result == GL_WAIT_FAILED)
        {
            VEL_LOG(kLogError, "Waiting for swap chain image %u failed", image);
            break;
        }
    }
    gl::DeleteSync(fence);
    mFences[image] = nullptr;
}

}  // namespace vel
