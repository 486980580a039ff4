// The GPU layer on a real X display (a virtual X server of the test's own), where SDL draws
// through GLX: a presented frame shows in the window, and a loading thread's context works without
// the window's surface there too. Skipped when Xvfb is not installed.
#include "GpuTestWindow.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Support/VirtualDisplay.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <optional>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
class GpuXvfbTest : public test::GpuTestWindow
{
protected:
    void SetUp() override
    {
        if (!mDisplay.Start())
            GTEST_SKIP() << "no Xvfb";
        mDisplayName.emplace("DISPLAY", mDisplay.GetName().c_str());
        mDriver.emplace("SDL_VIDEODRIVER", "x11");
        mHidden = false;
        GpuTestWindow::SetUp();
    }

    void TearDown() override
    {
        GpuTestWindow::TearDown();
        mDisplay.Stop();
    }

    // A pixel of the window as 0xRRGGBB, through the X library SDL has loaded; declared here by
    // its C signatures, so no X header comes into the tests.
    uint32_t ReadWindowPixel(int x, int y)
    {
        using CurrentDisplay = void* (*)();
        using CurrentDrawable = unsigned long (*)();
        using Sync = int (*)(void* display, int discard);
        using GetImage = void* (*)(void* display, unsigned long drawable, int x, int y, unsigned width,
                                   unsigned height, unsigned long planes, int format);
        using GetPixel = unsigned long (*)(void* image, int x, int y);
        using DestroyImage = int (*)(void* image);
        constexpr int kZPixmap = 2;
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"))();
        auto window = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"))();
        if (!x11 || !display || !window)
            return 0xFFFFFFFFu;
        reinterpret_cast<Sync>(dlsym(x11, "XSync"))(display, 0);
        void* image = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"))(display, window, x, y, 1, 1, ~0ul, kZPixmap);
        uint32_t pixel = 0xFFFFFFFFu;
        if (image)
        {
            pixel = static_cast<uint32_t>(reinterpret_cast<GetPixel>(dlsym(x11, "XGetPixel"))(image, 0, 0) & 0xFFFFFF);
            reinterpret_cast<DestroyImage>(dlsym(x11, "XDestroyImage"))(image);
        }
        dlclose(x11);
        return pixel;
    }

    test::VirtualDisplay mDisplay;
    std::optional<test::ScopedEnv> mDisplayName;
    std::optional<test::ScopedEnv> mDriver;
};

TEST_F(GpuXvfbTest, TheWindowShowsThePresentedColour)
{
    ASSERT_TRUE(gl::UsesGlx());
    uint32_t image = 0;
    GpuSwapChain* chain = &mSwapChain;
    acquireNextImage(&mDevice, chain, nullptr, nullptr, &image);
    GpuRenderTarget* target = mSwapChain.GetRenderTarget(image);
    beginCmd(mCmd);
    GpuLoadActionsDesc clear;
    clear.mLoadActionsColor[0] = GpuLoadAction::Clear;
    clear.mClearColorValues[0].mColor[0] = 0.2f;
    clear.mClearColorValues[0].mColor[1] = 0.4f;
    clear.mClearColorValues[0].mColor[2] = 0.6f;
    clear.mClearColorValues[0].mColor[3] = 1.0f;
    cmdBindRenderTargets(mCmd, 1, &target, nullptr, &clear);
    endCmd(mCmd);
    SubmitAndWait(mCmd);
    GpuQueuePresentDesc present;
    present.mSwapChain = chain;
    present.mIndex = image;
    ASSERT_TRUE(queuePresent(mQueue, &present));

    // What the window shows, as the X server has it.
    EXPECT_EQ(ReadWindowPixel(0, 0), 0x336699u);
    EXPECT_EQ(ReadWindowPixel(kWidth - 1, kHeight - 1), 0x336699u);
}

TEST_F(GpuXvfbTest, ALoadingThreadsContextWorksWithoutTheWindowsSurface)
{
    ASSERT_GT(mDevice.GetThreadContextCapacity(), 0u);
    std::vector<uint8_t> texels(4 * 4 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(255 - i);
    GpuTexture* texture = nullptr;
    std::thread loader(
        [&] { texture = test::AddFilledTexture(&mDevice, GpuImageFormat::R8G8B8A8_UNORM, 4, 4, texels); });
    loader.join();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(ReadTexture(texture), texels);
    removeResource(texture);
}
}  // namespace
}  // namespace vel
