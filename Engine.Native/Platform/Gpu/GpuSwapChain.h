#pragma once
// The swap chain: three colour images, blue-green-red-alpha 8 bits each (stored as RGBA8 and
// moved as BGRA), that frames are drawn into in turn, so the frame ring can have three frames in
// flight. The images are render targets, which can also be sampled and copied.
//
// A frame acquires the next image (0, 1, 2, 0, ...), which waits until the GPU has presented the
// frame that last used it; draws into it; and presents it. GL presents through the window's own
// double buffer: Present copies the image into it (turned right side up, since image rows run top
// first) and swaps.
//
// Vertical sync: when the driver cannot wait for the display (a virtual or offscreen display),
// Present paces itself instead, sleeping until one refresh interval of the window's display (60 Hz
// when unknown) has passed since the previous present, so a frame rate is never unbounded.
// Acquiring, binding, clearing and presenting need the device's render context current on the
// calling thread; making, resizing and removing the images work in any context of the device.
#include "Platform/Gpu/GpuFormat.h"
#include "Platform/Gpu/GpuResourceTypes.h"

#include <atomic>
#include <cstdint>

struct SDL_Window;

namespace vel
{

class GpuDevice;
class GpuFence;
class GpuQueue;
struct GpuRenderTarget;
struct GpuSemaphore;

class GpuSwapChain
{
public:
    static constexpr uint32_t kImageCount = 3;

    GpuSwapChain() = default;
    ~GpuSwapChain() { Shutdown(); }
    GpuSwapChain(const GpuSwapChain&) = delete;
    GpuSwapChain& operator=(const GpuSwapChain&) = delete;

    // A width or height of 0 takes the window's drawable size. False, after an error line, when
    // the images cannot be made.
    bool Init(GpuDevice& device, uint32_t width, uint32_t height, bool vsync);
    void Shutdown();
    bool IsInitialised() const { return mDevice != nullptr; }

    // Waits for the GPU to finish with every image and makes them again at the new size (0 takes
    // the window's). The next image to acquire stays the same.
    bool Resize(uint32_t width, uint32_t height);
    // True when the driver syncs; false when it cannot, and then a requested sync is paced by
    // Present (IsPacingPresents). The sync belongs to the render context: on any other thread the
    // request is only recorded (GetVSync), and IsVSyncApplied stays false until a call made with
    // the render context current applies it.
    bool SetVSync(bool vsync);
    bool IsVSyncApplied() const { return mVSyncApplied; }
    bool IsPacingPresents() const { return mPaceIntervalNs != 0; }

    // Takes the next image and waits until the GPU has presented the frame that last used it.
    uint32_t AcquireNextImage();
    // Makes an image the target of direct drawing (Clear), with a viewport covering it.
    void BindImage(uint32_t image);
    // Clears the bound image (within the scissor rectangle when the scissor test is on).
    void Clear(float red, float green, float blue, float alpha);
    // Copies an image into the window and swaps the window's buffers. Leaves the scissor test
    // off. False for an image the chain does not have.
    bool Present(uint32_t image);

    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    // The image acquired last.
    uint32_t GetImageIndex() const { return mImageIndex; }
    // Any thread: the main thread reads it while the render thread presents.
    uint64_t GetPresentCount() const { return mPresentCount.load(std::memory_order_relaxed); }
    // Whether the image's last present still has a fence that acquiring the image waits on.
    bool HasPresentFence(uint32_t image) const { return image < kImageCount && mFences[image] != nullptr; }
    bool GetVSync() const { return mVSync; }
    GpuRenderTarget* GetRenderTarget(uint32_t image) const
    {
        return image < kImageCount ? mRenderTargets[image] : nullptr;
    }

private:
    bool CreateImages(uint32_t width, uint32_t height);
    void DestroyImages();
    void WaitForImage(uint32_t image);
    uint32_t GetFramebuffer(uint32_t image);

    GpuDevice* mDevice = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mVSync = false;
    bool mVSyncApplied = false;
    uint32_t mImageIndex = 0;
    uint32_t mNextImage = 0;
    uint32_t mBoundFramebuffer = 0;
    std::atomic<uint64_t> mPresentCount{0};
    GpuRenderTarget* mRenderTargets[kImageCount] = {};
    void* mFences[kImageCount] = {};  // the GPU's fence for the last present of each image
    uint64_t mPaceIntervalNs = 0;     // non-zero while Present paces a sync the driver refused
    uint64_t mLastPresentNs = 0;
};

struct GpuSwapChainDesc
{
    SDL_Window* mWindow = nullptr;  // the device's window
    // The graphics queue presents; these are accepted for the caller's sake.
    GpuQueue** mPresentQueues = nullptr;
    uint32_t mPresentQueueCount = 0;
    uint32_t mImageCount = GpuSwapChain::kImageCount;
    uint32_t mWidth = 0;   // 0: the window's
    uint32_t mHeight = 0;  // 0: the window's
    GpuImageFormat mColorFormat = GpuImageFormat::B8G8R8A8_UNORM;
    GpuClearValue mColorClearValue;
    bool mEnableVsync = false;
};

// Three images of blue-green-red-alpha 8 bits on the device's window, or null after an error line.
void addSwapChain(GpuDevice* renderer, const GpuSwapChainDesc* desc, GpuSwapChain** swapChain);
void removeSwapChain(GpuDevice* renderer, GpuSwapChain* swapChain);
// The next image's index; the semaphore (when given) records the acquisition, and the fence (when
// given) is placed behind the work submitted so far.
void acquireNextImage(GpuDevice* renderer, GpuSwapChain* swapChain, GpuSemaphore* signalSemaphore,
                      GpuFence* fence, uint32_t* imageIndex);
void toggleVSync(GpuDevice* renderer, GpuSwapChain** swapChain);

}  // namespace vel
