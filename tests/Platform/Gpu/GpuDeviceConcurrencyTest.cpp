// The context made on the main thread is handed to a render thread, which draws and presents.
#include "GpuTestWindow.h"

#include <cstdlib>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
using test::Pixel;

class GpuDeviceConcurrencyTest : public test::GpuTestWindow
{
    // The window rasterises on the drawing thread (GpuTestWindow), which also keeps
    // ThreadSanitizer's checks on our own threads: Mesa's are not instrumented.
};

TEST_F(GpuDeviceConcurrencyTest, RenderThreadTakesTheContextAndGivesItBack)
{
    ASSERT_TRUE(mDevice.ReleaseCurrent());
    std::vector<Pixel> seen;
    std::vector<uint32_t> images;
    bool madeCurrent = false;
    std::thread render([&] {
        madeCurrent = mDevice.MakeCurrent();
        if (!madeCurrent)
            return;
        for (int frame = 0; frame < 5; ++frame)
        {
            images.push_back(mSwapChain.AcquireNextImage());
            mSwapChain.BindImage(images.back());
            mSwapChain.Clear(0.0f, static_cast<float>(frame) * 0.2f, 1.0f, 1.0f);
            seen.push_back(ReadPixel(images.back(), kWidth / 2, kHeight / 2));
            mSwapChain.Present(images.back());
        }
        mDevice.ReleaseCurrent();
    });
    render.join();
    ASSERT_TRUE(madeCurrent);
    EXPECT_EQ(images, (std::vector<uint32_t>{0, 1, 2, 0, 1}));
    ASSERT_EQ(seen.size(), 5u);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(seen[frame], (Pixel{0, static_cast<uint8_t>(frame * 51), 255, 255}));
    ASSERT_TRUE(mDevice.MakeCurrent());
    EXPECT_EQ(mSwapChain.GetPresentCount(), 5u);
}
}  // namespace
}  // namespace vel
