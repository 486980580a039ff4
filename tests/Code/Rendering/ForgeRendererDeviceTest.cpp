// The renderer's device and frame, headless: its lifetime with the log lines and refusals, device
// creation failures, loading and resizing, which frames present, vertical sync, buffer updates,
// the screenshot read-back and the draw manager's textures.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/ScopedEnv.h"

#include "RendererReadBack.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Substrings of the log lines that mark the start and end of loading and unloading. The tests use
// them to see which of the two ran, and the resize test also checks their order.
constexpr const char* kEnterLoad = "Enter vel::ForgeRenderer::Load";
constexpr const char* kExitLoad = "Exit vel::ForgeRenderer::Load";
constexpr const char* kEnterUnload = "Enter vel::ForgeRenderer::Unload";
constexpr const char* kExitUnload = "Exit vel::ForgeRenderer::Unload";

// One frame of the render thread; with `clear` it clears the swap-chain image to that colour.
void RunClearingFrame(float red, float green, float blue, float alpha)
{
    // A fatal assertion here leaves this helper and not the test that called it. The clear has to
    // come between begin and end, and it is what makes the frame present.
    ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
    test::HeadlessRenderer::ClearSwapChain(red, green, blue, alpha);
    ForgeRenderer::CmdRecord_EndFrame();
}

// Holds a renderer that each test starts for itself, so a test can first open a log capture or
// look at the state before the start. TearDown stops it even where the test has stopped it already
// or never started it.
class ForgeRendererDeviceTest : public testing::Test
{
protected:
    void TearDown() override { mRenderer.Stop(); }

    void Start(uint32_t width = test::HeadlessRenderer::kWidth, uint32_t height = test::HeadlessRenderer::kHeight)
    {
        ASSERT_TRUE(mRenderer.Start(width, height));
    }

    SDL_Window* Window() { return mRenderer.GetWindow().GetSdlWindow(); }

    test::HeadlessRenderer mRenderer;
};

TEST_F(ForgeRendererDeviceTest, StartAndShutDownLogTheirLinesAndLeaveNothingBehind)
{
    // Opened before the start because the adapter and load lines are logged during it.
    LogCapture log(kLogInfo);
    Start();
    EXPECT_TRUE(log.Contains("Name of selected gpu: "));
    EXPECT_TRUE(log.Contains(kEnterLoad));
    EXPECT_TRUE(log.Contains(kExitLoad));
    EXPECT_TRUE(ForgeRenderer::IsLoaded());
    ASSERT_NE(ForgeRenderer::GetRenderer(), nullptr);
    RenderTarget2D* blit = ForgeRenderer::GetBlitTarget();
    ASSERT_NE(blit, nullptr);
    EXPECT_EQ(blit->GetRenderTargetType(), RenderTargetType::BLIT);
    EXPECT_EQ(blit->mName, "BLIT");
    EXPECT_EQ(blit->mWidth, test::HeadlessRenderer::kWidth);
    EXPECT_NE(blit->GetTextureResource(), nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::GetBackBufferSize(width, height);
    EXPECT_EQ(width, test::HeadlessRenderer::kWidth);
    EXPECT_EQ(height, test::HeadlessRenderer::kHeight);
    EXPECT_EQ(ForgeRenderer::GetAdapterCount(), 1u);
    const std::string adapter = ForgeRenderer::GetRenderer()->GetAdapterInfo().mName;
    // A search from the back limited to position 0 can match only at the very beginning, so this
    // is a prefix check.
    EXPECT_EQ(ForgeRenderer::GetAdapterDescription().rfind(adapter + " (vendor id: ", 0), 0u);
    char names[2][ForgeRenderer::kAdapterNameLength] = {};
    ForgeRenderer::GetAdapterNames(names);
    // The name is cut to one character less than the array length, which leaves room for the
    // terminating zero.
    EXPECT_EQ(names[0], adapter.substr(0, ForgeRenderer::kAdapterNameLength - 1));
    EXPECT_EQ(names[1][0], '\0') << "one adapter is listed";
    ForgeRenderer::GetAdapterNames(nullptr);

    // Emptied so that the unload lines found below must come from the stop.
    log.Clear();
    mRenderer.Stop();
    EXPECT_TRUE(log.Contains(kEnterUnload));
    EXPECT_TRUE(log.Contains(kExitUnload));
    EXPECT_EQ(ForgeRenderer::GetRenderer(), nullptr);
    EXPECT_EQ(ForgeRenderer::GetBlitTarget(), nullptr);
    EXPECT_EQ(ForgeRenderer::GetAdapterCount(), 0u);
    EXPECT_EQ(ForgeRenderer::GetAdapterDescription(), "uninitialized");
    EXPECT_EQ(ForgeRenderer::GetRenderTargetMemoryUsed(), 0u);
    EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), 0u);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::RenderTarget2D), 0);

    // Stopping has already exited the renderer, so the explicit call below is the second exit. It
    // is reported both as an error line and as an assert.
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    ForgeRenderer::Exit();
    EXPECT_TRUE(errors.Contains("ForgeRenderer exit called twice."));
    EXPECT_TRUE(asserts.Saw("ForgeRenderer exit called twice."));
}

TEST_F(ForgeRendererDeviceTest, ExitWhileLoadedIsRefused)
{
    Start();
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    // The refusal leaves the renderer loaded and usable, so TearDown can still shut it down in the
    // right order.
    ForgeRenderer::Exit();
    EXPECT_TRUE(errors.Contains("ForgeRenderer::Unload was not called before Exiting."));
    EXPECT_TRUE(asserts.Saw("ForgeRenderer::Unload was not called before Exiting."));
    EXPECT_TRUE(ForgeRenderer::IsLoaded());
    EXPECT_NE(ForgeRenderer::GetRenderer(), nullptr);
}

TEST_F(ForgeRendererDeviceTest, CreationFailuresShowTheirMessageAndANamedAdapterRevertsToAuto)
{
    struct Case
    {
        const char* mName;
        const char* mAdapter;
        bool mApiValidation;
        bool mWindow;
        const char* mText;
        const char* mCaption;
    };
    // The first case passes a real window together with an adapter name, while the other two pass
    // no window. A named adapter selects the revert message; with AUTO the validation option
    // decides between the remaining two.
    const Case cases[] = {
        {"named adapter", "Some other GPU", false, true,
         "Renderer creation failed with the selected GPU, reverting GPU selection back to AUTO. Please restart the "
         "App.",
         "GPU Selection Error"},
        {"validation asked for", "AUTO", true, false,
         "Renderer creation failed, /DebugApiValidation detected, please make sure Graphics Diagnostic Tools are "
         "installed and minimum system requirements are met.",
         "Renderer Creation Error"},
        {"no device", "AUTO", false, false, "Failed to meet minimum system requirements. Cannot run the app.",
         "Fatal Error"},
    };
    // The options are global, so they are put back by hand at the end. Between the first override
    // and that restore there are only EXPECT checks, which do not leave the test.
    const std::string adapter = ConfigOptions::GraphicsAdapter;
    const bool apiValidation = ConfigOptions::DebugApiValidation;
    // Set before the window is created, because SDL picks its video driver when its video part
    // starts.
    test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    test::ScopedEnv threads("LP_NUM_THREADS", "0");
    AppWindow window;
    WindowSettings settings;
    settings.mHidden = true;
    settings.mWidth = 32;
    settings.mHeight = 32;
    ASSERT_TRUE(window.Create(settings));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ConfigOptions::GraphicsAdapter = c.mAdapter;
        ConfigOptions::DebugApiValidation = c.mApiValidation;
        LogCapture log;
        EXPECT_FALSE(ForgeRenderer::InitForgeRenederer("Test", c.mWindow ? window.GetSdlWindow() : nullptr));
        EXPECT_EQ(ForgeRenderer::GetRenderer(), nullptr);
        EXPECT_TRUE(log.Contains(c.mText));
        EXPECT_TRUE(log.Contains(c.mCaption));
        EXPECT_EQ(ConfigOptions::GraphicsAdapter, "AUTO");
        // The right side is true for the first case alone: the other two start from AUTO and have
        // nothing to revert.
        EXPECT_EQ(log.Contains("Reverting GPU adapter to AUTO"), std::string(c.mAdapter) != "AUTO");
    }
    ConfigOptions::GraphicsAdapter = adapter;
    ConfigOptions::DebugApiValidation = apiValidation;
}

TEST_F(ForgeRendererDeviceTest, LoadWhileLoadedUnloadsFirstAndKeepsTheSwapChainWhenAsked)
{
    Start();
    RunClearingFrame(0.0f, 0.0f, 0.0f, 1.0f);
    // The present count serves as the mark of a swap chain: 1 after a reload means the same one
    // survived, 0 means a new one was made.
    ASSERT_EQ(ForgeRenderer::GetPresentCount(), 1u);

    LogCapture log(kLogInfo);
    // The last argument asks for the swap chain to be kept. The blit target is still made again at
    // the new width of 32.
    ASSERT_TRUE(ForgeRenderer::Load(32, 16, false, Window(), 0, 0, true));
    EXPECT_TRUE(log.Contains(kEnterUnload));
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 1u) << "the swap chain was kept";
    EXPECT_EQ(ForgeRenderer::GetBlitTarget()->mWidth, 32u) << "the targets were made again";

    ASSERT_TRUE(ForgeRenderer::Load(32, 16, false, Window(), 0, 0, false));
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 0u) << "a new swap chain";
    EXPECT_EQ(ForgeRenderer::GetSwapChain()->GetWidth(), 32u);
}

TEST_F(ForgeRendererDeviceTest, ResizeRemakesTheSwapChainImagesAndTargets)
{
    Start();
    LogCapture log(kLogInfo);
    // With 0 x 0 for the swap chain's own size, it takes the 40 x 30 of the targets.
    ForgeRenderer::Resize(40, 30, false, Window(), 0, 0);
    std::vector<std::string> lines = log.Lines();
    const char* order[] = {kEnterUnload, kExitUnload, kEnterLoad, kExitLoad};
    size_t at = 0;
    for (const char* expected : order)
    {
        // The cursor moves forward and is not reset between the expected lines. A line that is
        // missing, or that comes before its predecessor, drives the cursor to the end of the log
        // and fails the check below.
        while (at < lines.size() && lines[at].find(expected) == std::string::npos)
            ++at;
        EXPECT_LT(at, lines.size()) << expected << " in order";
    }
    EXPECT_EQ(ForgeRenderer::GetSwapChain()->GetWidth(), 40u);
    EXPECT_EQ(ForgeRenderer::GetSwapChain()->GetHeight(), 30u);
    EXPECT_EQ(ForgeRenderer::GetBlitTarget()->mWidth, 40u);

    // The swap chain may take a size of its own (full screen with the blit).
    ForgeRenderer::Resize(32, 24, false, Window(), 50, 20);
    // The last two arguments, 50 x 20, size the swap chain, while 32 x 24 sizes the blit target.
    // The back buffer size reported below follows the swap chain.
    EXPECT_EQ(ForgeRenderer::GetSwapChain()->GetWidth(), 50u);
    EXPECT_EQ(ForgeRenderer::GetSwapChain()->GetHeight(), 20u);
    EXPECT_EQ(ForgeRenderer::GetBlitTarget()->mWidth, 32u);
    EXPECT_EQ(ForgeRenderer::GetBlitTarget()->mHeight, 24u);
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::GetBackBufferSize(width, height);
    EXPECT_EQ(width, 50u);
    EXPECT_EQ(height, 20u);
    RunClearingFrame(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 1u);
}

TEST_F(ForgeRendererDeviceTest, OnlyAFrameThatDrawsIntoTheSwapChainPresentsAndTheNextOneAcquires)
{
    Start();
    // One frame: whether it draws, the slot expected after its begin, and the total of presents
    // expected after its end.
    struct Step
    {
        bool mDraw;
        uint32_t mSlot;
        uint64_t mPresents;
    };
    // The first frame acquires image 0; frames that draw nothing stay on their slot.
    const Step steps[] = {{false, 0, 0}, {false, 0, 0}, {true, 0, 1}, {true, 1, 2},
                          {false, 2, 2}, {false, 2, 2}, {true, 2, 3}, {true, 0, 4}};
    // Step 3 draws on slot 0 and presents, so step 4 begins on slot 1. Its present moves step 5 to
    // slot 2, where steps 5 to 7 stay because 5 and 6 draw nothing. Step 7 presents from slot 2
    // and step 8 wraps round to slot 0, so there are three slots.
    for (const Step& step : steps)
    {
        ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        // Read after the begin, since that is where the frame moves on to the next image.
        EXPECT_EQ(ForgeRenderer::GetFrameIndex(), step.mSlot);
        if (step.mDraw)
            test::HeadlessRenderer::ClearSwapChain(0.0f, 0.0f, 1.0f, 1.0f);
        ForgeRenderer::CmdRecord_EndFrame();
        EXPECT_EQ(ForgeRenderer::GetPresentCount(), step.mPresents);
    }
    // A clear only becomes pending: with no batch reaching the swap-chain image nothing presents.
    ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
    ForgeRenderer::SetRenderTargets(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
    ForgeRenderer::SetClearActions(1, 1, false, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    ForgeRenderer::CmdRecord_EndFrame();
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 4u);
}

TEST_F(ForgeRendererDeviceTest, FrameBeginRefusesWhileUnloaded)
{
    Start();
    // Unloading without an exit leaves the renderer itself in place, so the Load further down is
    // enough to draw again.
    ForgeRenderer::Unload(false);
    EXPECT_FALSE(ForgeRenderer::IsLoaded());
    EXPECT_FALSE(ForgeRenderer::CmdRecord_BeginFrame());
    // An end after a refused begin has no frame to close, and the present count shows that it
    // presented nothing.
    ForgeRenderer::CmdRecord_EndFrame();
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 0u);
    ASSERT_TRUE(ForgeRenderer::Load(test::HeadlessRenderer::kWidth, test::HeadlessRenderer::kHeight, false, Window(),
                                    0, 0, false));
    RunClearingFrame(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), 1u);
}

TEST_F(ForgeRendererDeviceTest, AVSyncToggleReachesTheSwapChainAtTheNextFrameBegin)
{
    Start();
    // The pointer is fetched once and used after both frames: the setting changes on the existing
    // swap chain, without a reload.
    GpuSwapChain* swapChain = ForgeRenderer::GetSwapChain();
    EXPECT_FALSE(ForgeRenderer::GetVSync());
    // The return value is the new setting, so the first toggle gives true and the second false.
    // The renderer's own getter follows at once, the swap chain's getter after a frame has begun.
    EXPECT_TRUE(ForgeRenderer::ToggleVSync());
    EXPECT_TRUE(ForgeRenderer::GetVSync());
    EXPECT_FALSE(swapChain->GetVSync()) << "nothing changes before the frame";
    mRenderer.RunFrame();
    EXPECT_TRUE(swapChain->GetVSync());
    EXPECT_TRUE(swapChain->IsVSyncApplied());
    EXPECT_FALSE(ForgeRenderer::ToggleVSync());
    mRenderer.RunFrame();
    EXPECT_FALSE(swapChain->GetVSync());
}

TEST_F(ForgeRendererDeviceTest, BufferUpdatesRunAtFrameBeginAndAnUnmappableOneFreesItsSource)
{
    Start();
    // Mapped, so the test reads what the updates wrote.
    GpuBuffer* target =
        test::AddBuffer(ForgeRenderer::GetRenderer(), 16, GpuMemoryUsage::CpuToGpu, kGpuBufferFlagPersistentMap);
    GpuBuffer* readBack = test::AddReadBackBuffer(ForgeRenderer::GetRenderer(), 16);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(readBack, nullptr);
    // Zeroed so that the bytes outside the two updates have known values when all 16 are compared.
    memset(target->mCpuMappedAddress, 0, 16);
    // Queued with the flag set to true, this block passes to the update list, which frees it after
    // use. The test must not free it as well.
    auto* owned = static_cast<uint8_t*>(VEL_ALLOC(4));
    memcpy(owned, "\x01\x02\x03\x04", 4);
    // Queued with false, so the memory stays the test's own. It is copied at the frame begin and
    // not when queued, so it has to live until the frame has run.
    const uint8_t kept[2] = {9, 8};
    ForgeRenderer::QueueBufferUpdate(target, 4, 4, owned, true);
    ForgeRenderer::QueueBufferUpdate(target, 12, 2, const_cast<uint8_t*>(kept), false);
    // A read-back buffer cannot be written: the update is reported and its source freed.
    auto* refused = static_cast<uint8_t*>(VEL_ALLOC(4));
    ForgeRenderer::QueueBufferUpdate(readBack, 0, 4, refused, true);
    EXPECT_EQ(static_cast<uint8_t*>(target->mCpuMappedAddress)[4], 0) << "nothing before the frame";

    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    mRenderer.RunFrame();
    const auto* bytes = static_cast<const uint8_t*>(target->mCpuMappedAddress);
    // Four bytes at offset 4 fill 4 to 7 and two bytes at offset 12 fill 12 and 13. The remaining
    // bytes keep their zeros.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16),
              (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 9, 8, 0, 0}));
    EXPECT_TRUE(errors.Contains("ForgeRenderer: Buffer data update failure!"));
    EXPECT_TRUE(asserts.Saw("ForgeRenderer: Buffer data update failure!"));
    // One report for three updates: the refused one does not stop the other two from being
    // written.
    EXPECT_EQ(asserts.Count(), 1u);

    asserts.Clear();
    mRenderer.RunFrame();
    EXPECT_EQ(asserts.Count(), 0u) << "the list was emptied";
    // The buffers belong to the renderer, so they go before TearDown stops it.
    removeBuffer(ForgeRenderer::GetRenderer(), target);
    removeBuffer(ForgeRenderer::GetRenderer(), readBack);
}

TEST_F(ForgeRendererDeviceTest, AScreenshotOfAnOddSizedSwapChainReadsBackExactBytes)
{
    // Filled with stale values, so the checks can tell a call that empties its outputs from one
    // that leaves them alone.
    std::vector<uint8_t> pixels = {1, 2, 3};
    uint32_t width = 7;
    uint32_t height = 7;
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    EXPECT_TRUE(pixels.empty()) << "no renderer, no screenshot";
    EXPECT_EQ(width, 0u);

    // A row takes 33 * 4 = 132 bytes, so any padding the GPU copy adds at the end of a row would
    // show up as a shifted picture.
    Start(33, 17);
    EXPECT_TRUE(ForgeRenderer::CanCaptureScreenshot());
    // Channels in steps of 1/255, so they store exactly; the alpha read back is always opaque.
    RunClearingFrame(51.0f / 255.0f, 102.0f / 255.0f, 1.0f, 0.0f);
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    EXPECT_EQ(width, 33u);
    EXPECT_EQ(height, 17u);
    // The bytes are in the order red, green, blue, alpha: 51, 102 and 255 from the clear, then 255
    // although the clear asked for alpha 0.
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < 33 * 17; ++i)
        expected.insert(expected.end(), {51, 102, 255, 255});
    EXPECT_EQ(pixels, expected);

    // The image of the frame just presented, not the next one.
    RunClearingFrame(1.0f, 0.0f, 0.0f, 1.0f);
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    // A fatal check, because the next line reads the first four bytes. The full size must match
    // again, but only the first pixel's colour is compared.
    ASSERT_EQ(pixels.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(ForgeRendererDeviceTest, TheDrawManagersTexturesLiveFromLoadToExit)
{
    Start();
    const ForgeTexture* white = DrawManager::GetWhiteTexture();
    Texture2D* blank = ForgeRenderer::BLANK_TEXTURE_PTR;
    ASSERT_NE(white, nullptr);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(white->mName, "whiteTexture");
    EXPECT_EQ(blank->mName, "blankTexture");
    EXPECT_EQ(white->mWidth, 4u);
    // 4 x 4 texels of 4 bytes make 64. The white and the blank texture together give the 128
    // counted below.
    EXPECT_EQ(white->mSize, 64u);
    EXPECT_EQ(ForgeRenderer::GetTextureMemoryUsed(), 128u);
    mRenderer.RunFrame();
    {
        // The inner scope ends the reader before the draw manager's exit takes away the renderer
        // it reads through.
        test::RendererReadBack readBack;
        EXPECT_EQ(readBack.Read(white), std::vector<uint8_t>(64, 255));
        EXPECT_EQ(readBack.Read(blank), std::vector<uint8_t>(64, 0));
    }

    DrawManager::Exit();
    EXPECT_EQ(DrawManager::GetWhiteTexture(), nullptr);
    EXPECT_EQ(ForgeRenderer::BLANK_TEXTURE_PTR, nullptr);
    EXPECT_EQ(ForgeRenderer::GetRenderer(), nullptr) << "the draw manager's exit ends the renderer";
}

// Runs without the fixture, since the argument checks need no renderer. The call goes on after the
// first missing argument and reports them in parameter order, so two calls with two nulls apiece
// cover all four parameters.
TEST(ForgeRendererForwarderTest, AddingAShaderReportsEachMissingArgument)
{
    test::AssertRecorder asserts;
    ForgeRenderer::AddShader(nullptr, "Sprite.vert", nullptr, "main");
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "shader");
    EXPECT_EQ(asserts.Records()[1].mExpression, "frag");
    asserts.Clear();
    ForgeRenderer::AddShader("Default", nullptr, "Sprite.frag", nullptr);
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "vert");
    EXPECT_EQ(asserts.Records()[1].mExpression, "entryPointName");
}

}  // namespace
}  // namespace vel
