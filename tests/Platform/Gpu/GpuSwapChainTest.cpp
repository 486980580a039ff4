/*
 * Drives a swap chain on a hidden 64 x 48 window, through its own methods and through the free
 * functions that take a device or a queue, and checks pixels, counters and sync objects. A frame
 * goes through acquire, bind, clear and present. The present leaves a fence on the image, and the
 * next acquire of that same image waits for it and drops it. Colours are mostly read from the
 * image's own texture, and from the window's back buffer where the flip made by the present
 * matters. The last test does without the fixture, since it needs a device that was never started.
 */
#include "GpuTestWindow.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/LogCapture.h"

#include <vector>

namespace vel
{
namespace
{
using test::Pixel;

// The base fixture makes a new device and chain for each test, so a test can count on image 0
// coming first and on a present count that starts at 0.
class GpuSwapChainTest : public test::GpuTestWindow
{
protected:
    // Acquires the next image, clears it through the swap chain's own drawing and presents it.
    uint32_t PresentFrame(float red, float green, float blue)
    {
        // The index must come from the acquire: it picks the image to bind, and the clear lands in
        // whatever is bound.
        uint32_t image = mSwapChain.AcquireNextImage();
        mSwapChain.BindImage(image);
        mSwapChain.Clear(red, green, blue, 1.0f);
        EXPECT_TRUE(mSwapChain.Present(image));
        return image;
    }
};

TEST_F(GpuSwapChainTest, ImagesAreSampleableBlueGreenRedAlphaRenderTargets)
{
    EXPECT_EQ(mSwapChain.GetWidth(), kWidth);
    EXPECT_EQ(mSwapChain.GetHeight(), kHeight);
    for (uint32_t image = 0; image < GpuSwapChain::kImageCount; ++image)
    {
        GpuRenderTarget* target = mSwapChain.GetRenderTarget(image);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->mFormat, GpuImageFormat::B8G8R8A8_UNORM);
        EXPECT_EQ(target->mWidth, kWidth);
        EXPECT_EQ(target->mHeight, kHeight);
        EXPECT_EQ(target->mSampleCount, 1u);
        EXPECT_TRUE(target->mTexture->mDescriptors & kGpuDescriptorTexture);
    }
    EXPECT_EQ(mSwapChain.GetRenderTarget(GpuSwapChain::kImageCount), nullptr);
}

TEST_F(GpuSwapChainTest, AcquireCyclesTheImagesAndWaitsForEachOnesPresent)
{
    // Four frames over three images: the fourth wraps to image 0 and replaces its black with 1.0 x
    // 255 = 255. Images 1 and 2 keep 0.2 x 255 = 51 and 0.6 x 255 = 153.
    const float shades[4] = {0.0f, 0.2f, 0.6f, 1.0f};
    std::vector<uint32_t> images;
    for (float shade : shades)
    {
        images.push_back(PresentFrame(shade, 0.0f, 0.0f));
        EXPECT_TRUE(mSwapChain.HasPresentFence(images.back()));
    }
    EXPECT_EQ(images, (std::vector<uint32_t>{0, 1, 2, 0}));
    EXPECT_EQ(mSwapChain.GetPresentCount(), 4u);
    // Each image keeps the last frame drawn into it.
    EXPECT_EQ(ReadPixel(0, 5, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(1, 5, 5), (Pixel{51, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(2, 5, 5), (Pixel{153, 0, 0, 255}));

    // Acquiring an image waits for its last present, and only for that one.
    EXPECT_EQ(mSwapChain.AcquireNextImage(), 1u);
    // Image 1 came up because the fourth frame used image 0. Its fence is gone after the wait,
    // while image 2, not acquired again, still has the fence of its own present.
    EXPECT_FALSE(mSwapChain.HasPresentFence(1));
    EXPECT_TRUE(mSwapChain.HasPresentFence(2));
    EXPECT_EQ(mSwapChain.GetImageIndex(), 1u);
}

TEST_F(GpuSwapChainTest, AcquireThroughTheEntryPointRecordsItsSemaphoreAndFence)
{
    GpuSemaphore* acquired = nullptr;
    addSemaphore(&mDevice, &acquired);
    ASSERT_NE(acquired, nullptr);
    // Starts at a value the first check must not find, so a status call that writes nothing fails
    // the test.
    GpuFenceStatus status = GpuFenceStatus::Complete;
    getFenceStatus(&mDevice, mFence, &status);
    EXPECT_EQ(status, GpuFenceStatus::NotSubmitted);

    // 7 is no valid index, so reading 0 afterwards shows that the call wrote the result.
    uint32_t image = 7;
    GpuSwapChain* chain = &mSwapChain;
    acquireNextImage(&mDevice, chain, acquired, mFence, &image);
    EXPECT_EQ(image, 0u);
    // The acquire signals the semaphore and the present that waits on it takes the signal back, so
    // the flag must read true here and false after queuePresent.
    EXPECT_TRUE(acquired->mSignaled);
    waitForFences(&mDevice, 1, &mFence);
    getFenceStatus(&mDevice, mFence, &status);
    EXPECT_EQ(status, GpuFenceStatus::Complete);

    GpuQueuePresentDesc present;
    present.mSwapChain = chain;
    present.mIndex = image;
    present.mWaitSemaphoreCount = 1;
    present.mWaitSemaphores = &acquired;
    EXPECT_TRUE(queuePresent(mQueue, &present));
    EXPECT_FALSE(acquired->mSignaled);
    EXPECT_EQ(mSwapChain.GetPresentCount(), 1u);
    removeSemaphore(&mDevice, acquired);
}

TEST_F(GpuSwapChainTest, SyncTheDriverRefusesIsPacedByPresent)
{
    // The offscreen driver cannot wait for a display, so a requested sync paces the presents.
    if (mSwapChain.SetVSync(true))
        GTEST_SKIP() << "the driver syncs by itself";
    // SetVSync returned false, yet the request is kept: GetVSync tells what was asked for,
    // IsPacingPresents that the chain itself carries it out.
    EXPECT_TRUE(mSwapChain.GetVSync());
    ASSERT_TRUE(mSwapChain.IsPacingPresents());
    // Six presents have five gaps, so the lower bound is 5 x 1000000000 / 240 = 20833333 ns, about
    // 20.8 ms. There is no upper bound, so a slow machine cannot fail the test.
    constexpr int kFrames = 6;
    uint64_t start = Clock::GetTimeNs();
    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_TRUE(mSwapChain.Present(mSwapChain.AcquireNextImage()));
    // At least one refresh interval (at most 1/240 s here) lies between consecutive presents.
    EXPECT_GE(Clock::GetTimeNs() - start, (kFrames - 1) * 1000000000ull / 240);

    GpuSwapChain* chain = &mSwapChain;
    toggleVSync(&mDevice, &chain);
    EXPECT_FALSE(mSwapChain.GetVSync());
    EXPECT_FALSE(mSwapChain.IsPacingPresents());
}

TEST_F(GpuSwapChainTest, ImageRowsRunTopFirstAndPresentTurnsThemUpright)
{
    uint32_t image = mSwapChain.AcquireNextImage();
    mSwapChain.BindImage(image);
    mSwapChain.Clear(1.0f, 0.0f, 0.0f, 1.0f);
    // The scissor limits the second clear to image rows 0 to 23. It is still on when Present runs;
    // if it also limited the copy to the window, window row 47 would not be written and the check
    // of the top would fail.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(0, 0, kWidth, kHeight / 2);  // the image's first rows: its top half
    mSwapChain.Clear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(ReadPixel(image, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(ReadPixel(image, 0, kHeight - 1), (Pixel{255, 0, 0, 255}));
    ASSERT_TRUE(mSwapChain.Present(image));

    // The window's buffer counts rows from the bottom: its last row is the top of the picture.
    Pixel top = {};
    Pixel bottom = {};
    // Framebuffer 0 is the window's own. ReadPixel would show a swap-chain image instead, where
    // the rows have not been turned.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, kHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top.data());
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom.data());
    EXPECT_EQ(top, (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(bottom, (Pixel{255, 0, 0, 255}));
}

TEST_F(GpuSwapChainTest, ResizeRemakesTheImagesAndKeepsTheNextImage)
{
    // One frame uses up image 0, so the acquire after the resize must give 1; a resize that
    // started the cycle again would give 0.
    PresentFrame(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(mSwapChain.Resize(40, 30));
    EXPECT_EQ(mSwapChain.GetWidth(), 40u);
    EXPECT_EQ(mSwapChain.GetHeight(), 30u);
    EXPECT_EQ(mSwapChain.GetRenderTarget(0)->mWidth, 40u);
    uint32_t image = mSwapChain.AcquireNextImage();
    EXPECT_EQ(image, 1u);
    mSwapChain.BindImage(image);
    mSwapChain.Clear(0.0f, 1.0f, 0.0f, 1.0f);
    // (39, 29) is the last pixel of a 40 x 30 image, so the clear must have covered the whole new
    // size.
    EXPECT_EQ(ReadPixel(image, 39, 29), (Pixel{0, 255, 0, 255}));
    EXPECT_TRUE(mSwapChain.Present(image));  // a smaller image is stretched over the window

    mWindow.SetSize(80, 60);
    // Zero for both sizes means the window's current size, here 80 x 60.
    ASSERT_TRUE(mSwapChain.Resize(0, 0));
    EXPECT_EQ(mSwapChain.GetWidth(), 80u);
    EXPECT_EQ(mSwapChain.GetHeight(), 60u);
}

TEST_F(GpuSwapChainTest, PresentRefusesAnImageTheChainDoesNotHave)
{
    // kImageCount is the first index past the last image. A refused present must not be counted
    // either.
    EXPECT_FALSE(mSwapChain.Present(GpuSwapChain::kImageCount));
    EXPECT_EQ(mSwapChain.GetPresentCount(), 0u);
}

TEST_F(GpuSwapChainTest, AddSwapChainMakesThreeBgraImagesOnTheDevicesWindowOnly)
{
    LogCapture capture;
    GpuSwapChainDesc desc;
    desc.mWindow = mWindow.GetSdlWindow();
    desc.mPresentQueues = &mQueue;
    desc.mPresentQueueCount = 1;
    desc.mColorClearValue.mColor[3] = 1.0f;
    GpuSwapChain* chain = nullptr;
    addSwapChain(&mDevice, &desc, &chain);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetWidth(), kWidth);
    EXPECT_EQ(chain->GetRenderTarget(2)->mClearValue.mColor[3], 1.0f);
    removeSwapChain(&mDevice, chain);

    // Each copy differs from the accepted description in one field, so each refusal has a single
    // cause. A refusal sets the result to null and logs the message once, which makes three in
    // all.
    GpuSwapChainDesc twoImages = desc;
    twoImages.mImageCount = 2;
    GpuSwapChainDesc rgba = desc;
    rgba.mColorFormat = GpuImageFormat::R8G8B8A8_UNORM;
    GpuSwapChainDesc noWindow = desc;
    noWindow.mWindow = nullptr;
    for (const GpuSwapChainDesc* bad : {&twoImages, &rgba, &noWindow})
    {
        addSwapChain(&mDevice, bad, &chain);
        EXPECT_EQ(chain, nullptr);
    }
    EXPECT_EQ(capture.Count("addSwapChain makes 3 blue-green-red-alpha images"), 3u);
}

TEST(GpuDeviceTest, RefusesToStartWithoutAWindowOrDevice)
{
    LogCapture capture;
    GpuDevice device;
    EXPECT_FALSE(device.Init(nullptr));
    EXPECT_FALSE(device.MakeCurrent());
    GpuSwapChain swapChain;
    // The device failed to start above, so the chain refuses it, and presenting on that chain
    // returns false.
    EXPECT_FALSE(swapChain.Init(device, 0, 0, false));
    EXPECT_FALSE(swapChain.Present(0));
    EXPECT_TRUE(capture.Contains("The GPU device needs a window"));
    EXPECT_TRUE(capture.Contains("The swap chain needs an initialised GPU device"));
}
}  // namespace
}  // namespace vel
