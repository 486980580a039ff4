// The render thread on the rendering task scheduler: it takes every frame the App records, whether
// the main thread runs ahead of it or behind it, and when the App stops it ends, logs its exit and
// releases a main thread waiting for a slot. A lost device ends it too, and only the main thread
// acts on it.
#include "Code/RenderThread.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderCommands.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include "Code/GUI/Input/InputFrames.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t kDrainBoundMs = 10000;

class RenderThreadConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The render thread closes its dashboard frames on the history the application gives it.
        PerfDash::Initialize(128);
        GameAssetManager::sPackagePath = kResourcePackages1080;
        PlatformService::Initialize();
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mSavedProfileName = ProfileManager::sCurrentProfileName;
        mApp = App::Instance();
        mApp->mInitialized = true;
        mApp->mFixedStep = true;
        mApp->mAccumulator = 0.0f;
    }
    void TearDown() override
    {
        StopRenderThread();
        PerfDash::Shutdown();
        SetFrameRenderer(nullptr);
        HandleRenderThreadEvents();
        ProfileManager::sCurrentProfileName = mSavedProfileName;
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

    // The application's update rolls the input system forward, which the platform starts first.
    test::InputSystemScope mInputSystem;
    App* mApp = nullptr;
    std::string mSavedProfileName;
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
        ASSERT_TRUE(RenderCommands::WaitUntilDrained(kDrainBoundMs));
        EXPECT_EQ(RenderCommands::GetReadCount(), static_cast<int64_t>(frames));
    }

    // A wait for a loading job lets the render thread replay everything recorded before and during it.
    std::atomic<bool> jobDone{false};
    mApp->UpdateAndDraw(0.016666668f);
    ++frames;
    // The job takes a while (its work is a pause), so the wait for it really blocks.
    uint32_t job = LoadTaskScheduler.Submit([&jobDone] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        jobDone = true;
    });
    const uint32_t drawsBeforeWait = mApp->GetDrawCount();
    App::WaitForJob(job, LoadTaskScheduler);
    EXPECT_TRUE(jobDone.load());
    // The frames it drew while it waited are replayed as well.
    frames += mApp->GetDrawCount() - drawsBeforeWait;
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());

    // It closes its dashboard frame after each replayed frame, then waits for a frame that never
    // comes.
    ASSERT_TRUE(test::WaitFor([&] { return PerfDash::GetFrameCount(1) - renderFramesBefore >= frames; }));
    EXPECT_EQ(PerfDash::GetFrameCount(1) - renderFramesBefore, frames);
    auto start = std::chrono::steady_clock::now();
    StopRenderThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(mApp->IsRunning());
    EXPECT_TRUE(capture.Contains("renderThread exit"));
    EXPECT_EQ(RenderCommands::GetReadCount(), RenderCommands::GetWriteCount() + 1);
    EXPECT_TRUE(RenderCommands::CanWrite());
}
// The render thread writes no option and starts no save: it posts the lost device and ends, and
// the main thread marks the checkpoint, logs and tells the player.
TEST_F(RenderThreadConcurrencyTest, ALostDeviceIsPostedToTheMainThreadWhichActsOnIt)
{
    ProfileManager::sCurrentProfileName = "Player1";
    // The profile's run is in play, continued from the menus.
    EndedRuns::EndDirectRun();
    ConfigOptions::ValidCheckpoint = false;
    test::SaveFolder saves;
    SetFrameRenderer([] { throw "device hung"; });
    LogCapture capture;
    test::AssertRecorder asserts;

    StartRenderThread();
    mApp->UpdateAndDraw(0.016666668f);
    ASSERT_TRUE(test::WaitFor([&] { return !mApp->IsRunning(); })) << "the lost device quits the App";
    RenderTaskScheduler.WaitIdle();
    EXPECT_TRUE(capture.Contains("renderThread exit"));
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames()) << "its exit read releases the main thread";
    // The render thread logged what the renderer knows of the fault.
    EXPECT_TRUE(capture.Contains("DebugApiValidation is not enabled."));
    EXPECT_TRUE(asserts.Saw("Rendering Validation Error: No rendering validation error detected!"));
    EXPECT_FALSE(ForgeRenderer::CanCaptureScreenshot());
    EXPECT_FALSE(ConfigOptions::ValidCheckpoint);
    EXPECT_EQ(saves.Read("Player1.v.sav"), "") << "the render thread marks nothing itself";
    EXPECT_FALSE(capture.Contains("Connection from your graphics device was lost!"));

    EXPECT_TRUE(HandleRenderThreadEvents());
    EXPECT_TRUE(ConfigOptions::ValidCheckpoint);
    EXPECT_EQ(saves.Read("Player1.v.sav"), std::string("VKB1\x11\0\0\0\x01", 9));
    EXPECT_TRUE(capture.Contains("Connection from your graphics device was lost! Crash Details: device hung\n"
                                 "If the issue persists, please visit please see our Technical Support FAQ at: "
                                 "https://support.orvane.example/faq."));
    EXPECT_FALSE(HandleRenderThreadEvents()) << "a post is acted on once";
    // The failure mark outlives the renderer until the next one starts; the next test starts clean.
    gGpuFailureSeen = false;
    EndedRuns::Forget();
}

// A bug report's screenshot: the main thread asks, the render thread captures after the frame it
// replays (here nothing can be read back, so the capture fails) and signals, and the main thread's
// bug-report check goes on once it saw the signal.
TEST_F(RenderThreadConcurrencyTest, AReportWaitsForTheRenderThreadsCapture)
{
    test::TempDir folder;
    const std::string savedDebug = FileSystem::GetResourceDirectory(kResourceDebug);
    const std::string savedUserData = FileSystem::GetResourceDirectory(kResourceSaveRoot);
    FileSystem::SetResourceDirectory(kResourceDebug, folder.Path());
    FileSystem::SetResourceDirectory(kResourceSaveRoot, folder.Path());
    StartRenderThread();
    LogCapture capture;
    mApp->ReportBug("Title", "Description", true, false);
    EXPECT_TRUE(mApp->IsScreenshotRequested());
    mApp->UpdateAndDraw(0.016666668f);
    EXPECT_TRUE(capture.Contains("Could not save the screenshot."));
    EXPECT_TRUE(capture.Contains("Screenshot marked ready: "));
    EXPECT_TRUE(capture.Contains("============ Reporting bug"));
    EXPECT_FALSE(mApp->IsScreenshotRequested());
    EXPECT_FALSE(mApp->mBugReport.pending);
    StopRenderThread();
    FileSystem::SetResourceDirectory(kResourceDebug, savedDebug);
    FileSystem::SetResourceDirectory(kResourceSaveRoot, savedUserData);
}
}  // namespace
}  // namespace vel
