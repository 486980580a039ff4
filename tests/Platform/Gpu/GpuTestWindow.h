#pragma once
// A small hidden window with a GPU device and swap chain on it, for the GPU layer's tests. Under
// SDL's offscreen driver this is a real OpenGL context on Mesa's software rasteriser.
#include "Linux/Code/AppWindow.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuSwapChain.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>

namespace vel::test
{

using Pixel = std::array<uint8_t, 4>;

class GpuTestWindow : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 48;

    void SetUp() override
    {
        // Mesa's rasteriser threads can leave the process in a state that crashes LeakSanitizer's
        // exit scan; these small frames rasterise as well on the drawing thread.
        setenv("LP_NUM_THREADS", "0", 1);
        WindowSettings settings;
        settings.mTitle = "GPU test";
        settings.mWidth = kWidth;
        settings.mHeight = kHeight;
        settings.mHidden = true;
        ASSERT_TRUE(mWindow.Create(settings));
        ASSERT_TRUE(mDevice.Init(mWindow.GetSdlWindow()));
        ASSERT_TRUE(mSwapChain.Init(mDevice, 0, 0, false));
    }
    void TearDown() override
    {
        mSwapChain.Shutdown();
        mDevice.Shutdown();
        mWindow.Destroy();
    }

    Pixel ReadPixel(uint32_t image, uint32_t x, uint32_t y) const
    {
        Pixel pixel = {};
        EXPECT_TRUE(mSwapChain.ReadBack(image, x, y, 1, 1, pixel.data()));
        return pixel;
    }

    AppWindow mWindow;
    GpuDevice mDevice;
    GpuSwapChain mSwapChain;
};

}  // namespace vel::test
