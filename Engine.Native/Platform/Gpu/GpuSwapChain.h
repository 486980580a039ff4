#pragma once
// The swap chain: three colour images (RGBA, 8 bits per channel) that frames are drawn into in
// turn, so the frame ring can have three frames in flight. GL presents through the window's own
// double buffer: Present copies the frame's image into it (turned right side up, since image
// rows run top first) and swaps. Before an image is drawn into again, BeginFrame waits until the
// GPU has finished the frame that last used it.
// Vertical sync: when the driver cannot wait for the display (a virtual or offscreen display),
// Present paces itself instead, sleeping until one refresh interval of the window's display (60 Hz
// when unknown) has passed since the previous present, so a frame rate is never unbounded.
// Every call needs the device's context current on the calling thread.
#include <cstdint>

namespace vel
{

class GpuDevice;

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
    // the window's). The image index is kept.
    bool Resize(uint32_t width, uint32_t height);
    // True when the driver syncs; false when it cannot, and then a requested sync is paced by
    // Present (IsPacingPresents).
    bool SetVSync(bool vsync);
    bool IsPacingPresents() const { return mPaceIntervalNs != 0; }

    // Starts a frame in the current image: waits until the GPU is done with that image's previous
    // frame, binds it as the render target with a viewport covering it, and returns its index.
    uint32_t BeginFrame();
    // Clears the current image (within the scissor rectangle when the scissor test is on).
    void Clear(float red, float green, float blue, float alpha);
    // Copies the current image into the window, swaps the window's buffers and moves on to the
    // next image. Leaves the scissor test off.
    bool Present();

    // Copies a rectangle of an image into `rgba` (4 bytes per pixel, rows top first, no padding).
    // False when the image index or the rectangle lies outside the chain.
    bool ReadBack(uint32_t image, uint32_t x, uint32_t y, uint32_t width, uint32_t height, void* rgba) const;

    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    uint32_t GetImageIndex() const { return mImageIndex; }
    uint64_t GetPresentCount() const { return mPresentCount; }
    bool GetVSync() const { return mVSync; }
    // GL names of an image's texture and framebuffer, for the renderer to draw into or sample.
    uint32_t GetImageTexture(uint32_t image) const { return image < kImageCount ? mTextures[image] : 0; }
    uint32_t GetImageFramebuffer(uint32_t image) const { return image < kImageCount ? mFramebuffers[image] : 0; }

private:
    bool CreateImages(uint32_t width, uint32_t height);
    void DestroyImages();
    void WaitForImage(uint32_t image);

    GpuDevice* mDevice = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mVSync = false;
    uint32_t mImageIndex = 0;
    uint64_t mPresentCount = 0;
    uint32_t mTextures[kImageCount] = {};
    uint32_t mFramebuffers[kImageCount] = {};
    void* mFences[kImageCount] = {};  // the GPU's fence for the last frame drawn in each image
    uint64_t mPaceIntervalNs = 0;     // non-zero while Present paces a sync the driver refused
    uint64_t mLastPresentNs = 0;
};

}  // namespace vel
