// The render thread on the rendering task scheduler: it takes every frame the App records, whether
// the main thread runs ahead of it or behind it, and when the App stops it ends, logs its exit and
// releases a main thread waiting for a slot.
#include "Code/RenderThread.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommands.h"
#include "Platform/Os/LogCapture.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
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
        test::DestroyTestApp();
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
    uint32_t renderFramesBefore = PerfDash::GetFrameCount(1);

    // The main thread records as fast as it can, then slower than the render thread replays, so
    // the render thread both lags behind and waits for frames.
    struct Phase
    {
        const char* mName;
        uint32_t mFrames;
        uint32_t mPauseMaxUs;
    };
    const Phase phases[] = {{"fast recording", 2000, 0}, {"slow recording", 200, 1500}};
    std::mt19937 random(3);
    uint32_t frames = 0;
    for (const Phase& phase : phases)
    {
        SCOPED_TRACE(phase.mName);
        uint32_t drawsBefore = mApp->GetDrawCount();
        for (uint32_t frame = 0; frame < phase.mFrames; ++frame)
        {
            mApp->UpdateAndDraw(0.016666668f);
            if (phase.mPauseMaxUs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(random() % phase.mPauseMaxUs));
        }
        frames += phase.mFrames;
        EXPECT_EQ(mApp->GetDrawCount() - drawsBefore, phase.mFrames);
        while (!RenderCommands::HasNoPendingFrames())
            std::this_thread::yield();
        EXPECT_EQ(RenderCommands::GetReadCount(), static_cast<int64_t>(frames));
    }

    // A wait for a loading job lets the render thread replay everything recorded before it.
    std::atomic<bool> jobDone{false};
    mApp->UpdateAndDraw(0.016666668f);
    ++frames;
    uint32_t job = LoadTaskScheduler.Submit([&jobDone] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        jobDone = true;
    });
    App::WaitForJob(job, LoadTaskScheduler);
    EXPECT_TRUE(jobDone.load());
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());

    // The render thread now waits for a frame that never comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // It closed its dashboard frame after each replayed frame.
    EXPECT_EQ(PerfDash::GetFrameCount(1) - renderFramesBefore, frames);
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
