// The application's frame: how elapsed time becomes simulation steps and recorded frames.
#include "Code/App.h"

#include "Code/AppTestSupport.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/PerfDash.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Platform/Os/LogCapture.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Drives App frame by frame without a window loop or a render thread: SetUp puts the App's timing
// fields into a known state, a test then runs frames, and RunFrame also plays the reader of the
// recorded commands. Tests write the App's fields directly, so a case depends on what the previous
// frame left in the accumulator and the draw counter.
class AppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        // The ring has to exist before any frame is recorded, so it is set up ahead of the App and
        // released after it in TearDown.
        RenderCommands::Initialize(test::SmallRingCapacities());
        // The dashboard's counts outlive an App: each test starts them from zero, on the history the
        // application gives it.
        PerfDash::Initialize(128);
        mApp = App::Instance();
        // Set by hand in place of the real start-up. While it is false UpdateAndDraw neither
        // updates nor draws, and every frame test would count zero.
        mApp->mInitialized = true;
        mApp->mFixedStep = true;
        mApp->mTimeScale = 1.0f;
        mApp->mAccumulator = 0.0f;
        // An interval of 0 draws on each frame that simulates; tests that want skipped draws set
        // their own.
        mApp->mDrawInterval = 0;
        mApp->mDrawFrameCounter = 0;
        mApp->mScreenshotFlash = false;
    }
    // The fixture's members outlive this call, so the input system is still there while the App is
    // destroyed.
    void TearDown() override
    {
        mApp->mInitialized = false;
        test::DestroyTestApp();
        RenderCommands::Exit();
    }

    // Updates and draws made by a single frame, as differences and not running totals.
    struct Frame
    {
        uint32_t mUpdates = 0;
        uint32_t mDraws = 0;
    };

    // One frame of the main loop, with the render side taking whatever was recorded.
    Frame RunFrame(float elapsed)
    {
        // The App's counters keep growing across frames, so both are read before the call and
        // subtracted afterwards.
        uint32_t updates = mApp->GetUpdateCount();
        uint32_t draws = mApp->GetDrawCount();
        mApp->UpdateAndDraw(elapsed);
        // Empties the ring, so that a later frame starts with nothing left to read. A frame that
        // drew nothing skips the loop.
        while (RenderCommands::CanRead())
        {
            DrawManager::Finish();
            RenderCommands::FinishRead(false);
        }
        return {mApp->GetUpdateCount() - updates, mApp->GetDrawCount() - draws};
    }

    // The application's update rolls the input system forward, which the platform starts first.
    test::InputSystemScope mInputSystem;
    App* mApp = nullptr;
};

// Scaled time goes into the accumulator and comes out in steps of 0.016666668. A remainder after a
// full step is carried over, while a frame holding less than one step but at least a tenth of it
// runs as a single short step and leaves 0.
TEST_F(AppTest, FixedStepFrames)
{
    struct Case
    {
        const char* mName;
        float mElapsed;
        float mTimeScale;
        uint32_t mUpdates;
        uint32_t mDraws;
        float mAccumulator;
    };
    // Three steps need slightly more than 0.05, so that case runs two and keeps 0.0166666638, just
    // under a step. The stall drops the time beyond five steps and leaves only a rounding residue.
    // Half time turns 0.02 into 0.01, which is a short step; double time turns 0.0125 into 0.025,
    // a full step with about 0.0083 left.
    const Case cases[] = {
        {"one step", 0.016666668f, 1.0f, 1, 1, 0.0f},
        {"below a tenth of a step: no update, no draw", 0.001f, 1.0f, 0, 0, 0.001f},
        {"short frame: one short step", 0.01f, 1.0f, 1, 1, 0.0f},
        {"step and remainder", 0.02f, 1.0f, 1, 1, 0.02f - 0.016666668f},
        {"0.05 runs two steps", 0.05f, 1.0f, 2, 1, 0.0166666638f},
        {"stall: five steps", 1.0f, 1.0f, 5, 1, 0x1p-28f},
        {"double time", 0.0125f, 2.0f, 1, 1, 0.025f - 0.016666668f},
        {"half time", 0.02f, 0.5f, 1, 1, 0.0f},
        {"nothing elapsed", 0.0f, 1.0f, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Without this reset the remainder of the previous case would add to this one's elapsed
        // time.
        mApp->mAccumulator = 0.0f;
        mApp->mTimeScale = c.mTimeScale;
        Frame frame = RunFrame(c.mElapsed);
        EXPECT_EQ(frame.mUpdates, c.mUpdates);
        EXPECT_EQ(frame.mDraws, c.mDraws);
        // The comparison is exact, so a change in the order of the float operations can fail it
        // even when the step counts still match.
        EXPECT_EQ(mApp->mAccumulator, c.mAccumulator);
        if (c.mUpdates > 0)
        {
            EXPECT_TRUE(mApp->mIsLastStep);
        }
    }
}

TEST_F(AppTest, FrameTooShortToSimulateRunsTheQueuedJobs)
{
    // No workers: only the main thread can run what it queued.
    JobSystem::Initialize(0, 1);
    int ran = 0;
    // The job's data holds the address of the counter, not the counter, hence the double
    // dereference.
    JobFunction count = [](Job* job) { ++**static_cast<int**>(JobSystem::GetData(job)); };
    Job* jobs[3];
    for (Job*& job : jobs)
    {
        job = JobSystem::CreateJob(count, "count");
        int* target = &ran;
        JobSystem::SetData(job, &target, sizeof(target));
        JobSystem::Run(job);
    }

    // As the bug-reporter launch calls it: nothing elapsed.
    Frame frame = RunFrame(0.0f);
    EXPECT_EQ(frame.mUpdates, 0u);
    EXPECT_EQ(frame.mDraws, 0u);
    EXPECT_EQ(ran, 3);
    // Completion is checked before Cleanup, while the job system is still up.
    for (Job* job : jobs)
        EXPECT_TRUE(JobSystem::HasJobCompleted(job));
    JobSystem::Cleanup();
}

// The three times would give zero, two and five updates with the fixed step. Here each gives
// exactly one, and the accumulator is left alone.
TEST_F(AppTest, VariableStepRunsOneUpdatePerFrame)
{
    mApp->mFixedStep = false;
    for (float elapsed : {0.001f, 0.05f, 0.3f})
    {
        Frame frame = RunFrame(elapsed);
        EXPECT_EQ(frame.mUpdates, 1u);
        EXPECT_EQ(frame.mDraws, 1u);
        EXPECT_TRUE(mApp->mIsLastStep);
    }
    EXPECT_EQ(mApp->mAccumulator, 0.0f);
}

TEST_F(AppTest, DrawIntervalDrawsEveryTenthFrame)
{
    mApp->mDrawInterval = 10;
    uint32_t draws = 0;
    // The draw counter starts at 0, so frames one to nine only update, the tenth draws and the
    // eleventh starts the next round.
    for (int i = 0; i < 9; ++i)
    {
        Frame frame = RunFrame(0.016666668f);
        EXPECT_EQ(frame.mUpdates, 1u);
        draws += frame.mDraws;
    }
    EXPECT_EQ(draws, 0u);
    EXPECT_EQ(RunFrame(0.016666668f).mDraws, 1u);
    EXPECT_EQ(RunFrame(0.016666668f).mDraws, 0u);
}

TEST_F(AppTest, FrameAfterAScreenshotIsOneCyanClear)
{
    mApp->mScreenshotFlash = true;
    // Called directly, since RunFrame would consume the commands before they can be inspected.
    mApp->UpdateAndDraw(0.016666668f);
    ASSERT_TRUE(RenderCommands::CanRead());
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandClear>(), 1u);
    const RenderCommandClear* flash = RenderCommands::GetReadCommand<RenderCommandClear>(0);
    EXPECT_EQ(flash->mColor, Color(App::kFlashColor));
    EXPECT_TRUE(flash->mClearColor);
    EXPECT_TRUE(flash->mClearDepth);
    // The flag lasts for one frame: drawing the flash clears it, and the next frame goes back to
    // the usual colour.
    EXPECT_FALSE(mApp->mScreenshotFlash.load());
    DrawManager::Finish();
    RenderCommands::FinishRead(false);

    mApp->UpdateAndDraw(0.016666668f);
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandClear>(), 1u);
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandClear>(0)->mColor, Color(App::kClearColor));
    EXPECT_FALSE(RenderCommands::GetReadCommand<RenderCommandClear>(0)->mClearDepth);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
}

TEST_F(AppTest, FrameDrawsTheDepthQuadThenBlitsToTheWindowWhenAsked)
{
    std::vector<DrawRequest> requests;
    // Other kinds of draw are left out, so the counts below cover full-screen quads only. The
    // recorder refers to the local vector and is removed before the test ends.
    DrawManager::sRecorder = [&requests](const DrawRequest& request) {
        if (request.mKind == DrawRequest::Kind::FullscreenTexture)
            requests.push_back(request);
    };
    bool blit = ConfigOptions::UseSwapchainBlit;
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::GetBackBufferSize(width, height);

    ConfigOptions::UseSwapchainBlit = true;
    RunFrame(0.016666668f);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mKind, DrawRequest::Kind::FullscreenTexture);
    EXPECT_EQ(requests[0].mEffect, 15u);
    EXPECT_EQ(requests[0].mRectangle, RectangleF(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(requests[0].mTexture, DrawManager::GetWhiteTexture());
    EXPECT_EQ(requests[1].mKind, DrawRequest::Kind::FullscreenTexture);
    EXPECT_EQ(requests[1].mEffect, 4u);
    // The blit's rectangle is in back buffer pixels, unlike the unit rectangle of the first quad.
    EXPECT_EQ(requests[1].mRectangle, RectangleF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    EXPECT_EQ(requests[1].mTexture, ForgeRenderer::GetBlitTarget());
    EXPECT_FALSE(DrawManager::IsInBegin());

    requests.clear();
    ConfigOptions::UseSwapchainBlit = false;
    RunFrame(0.016666668f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mEffect, 15u);

    ConfigOptions::UseSwapchainBlit = blit;
    DrawManager::sRecorder = nullptr;
}

TEST_F(AppTest, DashboardClosesEachDrawnFrameWithItsUpdates)
{
    uint32_t frames = PerfDash::GetFrameCount(0);
    RunFrame(0.05f);
    EXPECT_EQ(PerfDash::GetFrameCount(0), frames + 1);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::AppUpdates), 2u);

    // A frame too short to simulate draws nothing and closes no dashboard frame.
    mApp->mAccumulator = 0.0f;
    // The first frame left nearly a whole step behind; had it not been zeroed, adding 0.001 would
    // have completed a step and drawn a frame.
    RunFrame(0.001f);
    EXPECT_EQ(PerfDash::GetFrameCount(0), frames + 1);

    // Updates of frames that were not drawn count towards the next drawn one.
    mApp->mAccumulator = 0.0f;
    mApp->mDrawInterval = 2;
    RunFrame(0.016666668f);
    RunFrame(0.016666668f);
    EXPECT_EQ(PerfDash::GetFrameCount(0), frames + 2);
    // One update from each of the two frames. A count of 1 would mean the undrawn frame's update
    // was lost.
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::AppUpdates), 2u);
}

TEST_F(AppTest, SkippedDrawRecordsNoFrame)
{
    mApp->mSkipDraw = true;
    // The write count moves by one for each recorded frame, so an unchanged value shows that not
    // even an empty frame was submitted.
    int64_t written = RenderCommands::GetWriteCount();
    mApp->Draw(0.016666668f);
    EXPECT_EQ(RenderCommands::GetWriteCount(), written);
    mApp->mSkipDraw = false;
    mApp->Draw(0.016666668f);
    EXPECT_EQ(RenderCommands::GetWriteCount(), written + 1);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
}

TEST_F(AppTest, NothingRunsBeforeInitialize)
{
    mApp->mInitialized = false;
    Frame frame = RunFrame(0.05f);
    EXPECT_EQ(frame.mUpdates, 0u);
    EXPECT_EQ(frame.mDraws, 0u);
    // The 0.05 is discarded, not saved up for the first frame after initialization.
    EXPECT_EQ(mApp->mAccumulator, 0.0f);
}

TEST_F(AppTest, GameplayLayerPutsTheGameplayScreenBelowTheInGameUI)
{
    ScreenManager* screens = mApp->GetScreenManager();
    size_t before = screens->GetScreenCount();
    mApp->CreateGameplayScreen();
    ASSERT_EQ(screens->GetScreenCount(), before + 2);
    // Index 0 is the bottom of the stack and the last index is the top.
    EXPECT_STREQ(screens->GetScreenAt(0)->GetName(), "GameplayScreen");
    EXPECT_STREQ(screens->GetScreenAt(screens->GetScreenCount() - 1)->GetName(), "InGameUI");
    EXPECT_EQ(screens->GetInGameUI(), screens->GetScreenAt(screens->GetScreenCount() - 1));

    // 216 plain projectiles fit (slot 0 is never handed out); the next one does not.
    test::AssertRecorder recorder;
    for (int i = 0; i < 216; ++i)
        ASSERT_NE(ProjectileManager::sProjectilePool.Allocate(), nullptr);
    EXPECT_EQ(ProjectileManager::sProjectilePool.Allocate(), nullptr);
    EXPECT_TRUE(recorder.Saw("Projectile Pool overflow, out of items (217)"));

    LogCapture capture;
    mApp->ClearGameplayPools();
    EXPECT_TRUE(capture.Contains("Effect 0 / 256"));
    // The total includes the reserved slot, so a full pool reads 216 of 217.
    EXPECT_TRUE(capture.Contains("Projectile 216 / 217"));
    // Emptied pools start again when the next gameplay layer is made.
    InitProjectilePools();
    EXPECT_NE(ProjectileManager::sProjectilePool.Allocate(), nullptr);
    // The pools are static and would otherwise carry this allocation into later tests.
    ProjectileManager::CleanUpProjectilePools();
}

TEST_F(AppTest, VersionStringStartsWithTheCodeVersion)
{
    // Made once per process; BuildLabel is empty by default.
    const std::string& version = App::GetVersionString();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(version.rfind("Code90279_Data", 0), 0u) << version;
    EXPECT_NE(version.find("_Audio"), std::string::npos);
    // Compares addresses, not text: both calls must return the same string object.
    EXPECT_EQ(&App::GetVersionString(), &version);
}

TEST_F(AppTest, InstanceIsOneObject)
{
    EXPECT_EQ(App::Instance(), mApp);
    EXPECT_TRUE(App::Exists());
    EXPECT_FALSE(IsPlatformStartBlocked());
}
}  // namespace
}  // namespace vel
