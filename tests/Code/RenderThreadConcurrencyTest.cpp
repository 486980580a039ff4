// The render thread on the rendering task scheduler: it takes every frame the App records, and
// when the App stops it ends, logs its exit and releases a main thread waiting for a slot.
#include "RenderThread.h"

#include "App.h"
#include "Helpers/GameAssetManager.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/PlatformService.h"
#include "Platform/ResourceDirectories.h"
#include "Rendering/RenderCommands.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace vel
{
namespace
{
class RenderThreadConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        PlatformService::Initialize();
        RenderCommands::CreateSyncObjects();
        mApp = App::Instance();
        mApp->mInitialized = true;
        mApp->mFixedStep = true;
        mApp->mAccumulator = 0.0f;
    }
    void TearDown() override
    {
        mApp->mInitialized = false;
        PlatformService::CleanUp();
        RenderCommands::Exit();
    }

    void StartRenderThread()
    {
        App* app = mApp;
        RenderTaskScheduler.Submit([app] { RenderThreadMain(app); });
    }

    // What the platform application's exit does: stop the App and wait for the render thread.
    void StopRenderThread()
    {
        mApp->Quit();
        RenderTaskScheduler.WaitIdle();
    }

    App* mApp = nullptr;
};

// One test: the App's running flag cannot be set again once it is cleared.
TEST_F(RenderThreadConcurrencyTest, ReplaysThousandsOfFramesThenEndsPromptlyOnQuit)
{
    LogCapture capture;
    StartRenderThread();
    constexpr uint32_t kFrames = 2000;
    uint32_t drawsBefore = mApp->GetDrawCount();
    for (uint32_t frame = 0; frame < kFrames; ++frame)
        mApp->UpdateAndDraw(0.016666668f);
    EXPECT_EQ(mApp->GetDrawCount() - drawsBefore, kFrames);
    while (!RenderCommands::HasNoPendingFrames())
        std::this_thread::yield();
    EXPECT_EQ(RenderCommands::GetReadCount(), static_cast<int64_t>(kFrames));

    // The render thread now waits for a frame that never comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    auto start = std::chrono::steady_clock::now();
    StopRenderThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(mApp->IsRunning());
    EXPECT_TRUE(capture.Contains("renderThread exit"));
    EXPECT_EQ(RenderCommands::GetReadCount(), RenderCommands::GetWriteCount() + 1);
    EXPECT_TRUE(RenderCommands::CanWrite());
}
}  // namespace
}  // namespace vel
