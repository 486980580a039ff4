#include "GpuTestWindow.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/SystemInfo.h"

#include <vector>

namespace vel
{
namespace
{
using test::Pixel;

class GpuSwapChainTest : public test::GpuTestWindow
{
};

TEST_F(GpuSwapChainTest, DeviceDescribesTheAdapter)
{
    const GpuAdapterInfo& adapter = mDevice.GetAdapterInfo();
    EXPECT_FALSE(adapter.mName.empty());
    EXPECT_NE(adapter.mVersion.find("Core Profile"), std::string::npos) << adapter.mVersion;
    EXPECT_EQ(adapter.mSharedSystemMemory, SystemInfo::GetTotalPhysicalMemory());
    EXPECT_GT(adapter.mDedicatedVideoMemory, 0u);
    if (adapter.mSoftware)
    {
        // The software rasteriser may take all of the system's memory, and nothing more.
        EXPECT_TRUE(adapter.mUnifiedMemory);
        EXPECT_LE(adapter.mDedicatedVideoMemory, adapter.mSharedSystemMemory);
        EXPECT_GT(adapter.mDedicatedVideoMemory, adapter.mSharedSystemMemory / 2);
    }
}

TEST_F(GpuSwapChainTest, ClearedFrameReadsBackExactly)
{
    EXPECT_EQ(mSwapChain.GetWidth(), kWidth);
    EXPECT_EQ(mSwapChain.GetHeight(), kHeight);
    uint32_t image = mSwapChain.BeginFrame();
    EXPECT_EQ(image, 0u);
    mSwapChain.Clear(0.2f, 0.4f, 0.6f, 1.0f);
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    ASSERT_TRUE(mSwapChain.ReadBack(image, 0, 0, kWidth, kHeight, pixels.data()));
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ((Pixel{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}), (Pixel{51, 102, 153, 255})) << i;
    EXPECT_TRUE(mSwapChain.Present());
    EXPECT_EQ(mSwapChain.GetPresentCount(), 1u);
    EXPECT_EQ(mSwapChain.GetImageIndex(), 1u);
}

TEST_F(GpuSwapChainTest, SyncTheDriverRefusesIsPacedByPresent)
{
    // The offscreen driver cannot wait for a display, so a requested sync paces the presents.
    if (mSwapChain.SetVSync(true))
        GTEST_SKIP() << "the driver syncs by itself";
    EXPECT_TRUE(mSwapChain.GetVSync());
    ASSERT_TRUE(mSwapChain.IsPacingPresents());
    constexpr int kFrames = 6;
    uint64_t start = Clock::GetTimeNs();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        mSwapChain.BeginFrame();
        ASSERT_TRUE(mSwapChain.Present());
    }
    // At least one refresh interval (at most 1/240 s here) lies between consecutive presents.
    EXPECT_GE(Clock::GetTimeNs() - start, (kFrames - 1) * 1000000000ull / 240);

    mSwapChain.SetVSync(false);
    EXPECT_FALSE(mSwapChain.GetVSync());
    EXPECT_FALSE(mSwapChain.IsPacingPresents());
}

TEST_F(GpuSwapChainTest, FramesCycleThroughThreeImages)
{
    const float shades[4] = {0.0f, 0.2f, 0.6f, 1.0f};
    std::vector<uint32_t> images;
    for (float shade : shades)
    {
        images.push_back(mSwapChain.BeginFrame());
        mSwapChain.Clear(shade, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(mSwapChain.Present());
    }
    EXPECT_EQ(images, (std::vector<uint32_t>{0, 1, 2, 0}));
    // Each image keeps the last frame drawn into it.
    EXPECT_EQ(ReadPixel(0, 5, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(1, 5, 5), (Pixel{51, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(2, 5, 5), (Pixel{153, 0, 0, 255}));
}

TEST_F(GpuSwapChainTest, ImageRowsRunTopFirstAndPresentTurnsThemUpright)
{
    mSwapChain.BeginFrame();
    mSwapChain.Clear(1.0f, 0.0f, 0.0f, 1.0f);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(0, 0, kWidth, kHeight / 2);  // the image's first rows: its top half
    mSwapChain.Clear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(ReadPixel(0, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(ReadPixel(0, 0, kHeight - 1), (Pixel{255, 0, 0, 255}));
    ASSERT_TRUE(mSwapChain.Present());

    // The window's buffer counts rows from the bottom: its last row is the top of the picture.
    Pixel top = {};
    Pixel bottom = {};
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, kHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top.data());
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom.data());
    EXPECT_EQ(top, (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(bottom, (Pixel{255, 0, 0, 255}));
}

TEST_F(GpuSwapChainTest, ResizeRemakesTheImages)
{
    mSwapChain.BeginFrame();
    mSwapChain.Clear(0.0f, 0.0f, 0.0f, 1.0f);
    mSwapChain.Present();
    ASSERT_TRUE(mSwapChain.Resize(40, 30));
    EXPECT_EQ(mSwapChain.GetWidth(), 40u);
    EXPECT_EQ(mSwapChain.GetHeight(), 30u);
    uint32_t image = mSwapChain.BeginFrame();
    EXPECT_EQ(image, 1u);
    mSwapChain.Clear(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(ReadPixel(image, 39, 29), (Pixel{0, 255, 0, 255}));
    Pixel outside = {};
    EXPECT_FALSE(mSwapChain.ReadBack(image, 40, 0, 1, 1, outside.data()));
    EXPECT_TRUE(mSwapChain.Present());  // a smaller image is stretched over the window

    mWindow.SetSize(80, 60);
    ASSERT_TRUE(mSwapChain.Resize(0, 0));
    EXPECT_EQ(mSwapChain.GetWidth(), 80u);
    EXPECT_EQ(mSwapChain.GetHeight(), 60u);
}

TEST_F(GpuSwapChainTest, ReadBackRefusesRectanglesOutsideTheChain)
{
    Pixel pixel = {};
    EXPECT_FALSE(mSwapChain.ReadBack(GpuSwapChain::kImageCount, 0, 0, 1, 1, pixel.data()));
    EXPECT_FALSE(mSwapChain.ReadBack(0, kWidth - 1, 0, 2, 1, pixel.data()));
    EXPECT_FALSE(mSwapChain.ReadBack(0, 0, kHeight, 1, 1, pixel.data()));
    EXPECT_FALSE(mSwapChain.ReadBack(0, 0, 0, 0, 1, pixel.data()));
    EXPECT_FALSE(mSwapChain.ReadBack(0, 0, 0, 1, 1, nullptr));
}

TEST(GpuDeviceTest, RefusesToStartWithoutAWindowOrDevice)
{
    LogCapture capture;
    GpuDevice device;
    EXPECT_FALSE(device.Init(nullptr));
    EXPECT_FALSE(device.MakeCurrent());
    GpuSwapChain swapChain;
    EXPECT_FALSE(swapChain.Init(device, 0, 0, false));
    EXPECT_FALSE(swapChain.Present());
    EXPECT_TRUE(capture.Contains("The GPU device needs a window"));
    EXPECT_TRUE(capture.Contains("The swap chain needs an initialised GPU device"));
}
}  // namespace
}  // namespace vel
