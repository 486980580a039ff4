// The App's answers to window changes: the render targets a resize builds, the recorded resolution
// change, the full-screen wish and the cursor clip.
#include "Code/App.h"

#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/World.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Monitors.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Resizes the App and checks what it records, with no GPU target behind it. The fixture brings up
// the render command ring and the App singleton, and each test sets ConfigOptions statics, calls
// the App and reads back its render target table, pending size, log lines or asserts.
// ExpectedTarget rows feed ExpectTargets, which compares them with that table. Options, window
// size and the overlay latch are process-wide, so SetUp saves or clears them and TearDown puts
// them back. The cursor test swaps in a recording cursor factory and a fixed monitor, and must
// unhook both before it returns.
struct ExpectedTarget
{
    RenderTargetType mType;
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mSamples;
    RenderTargetType mResolve;
};

// Records the clip rectangles in place of the system cursor.
class ClipRecordingCursorFactory : public PlatformCursorFactory
{
public:
    // No cursor is made, since the test looks only at the clip calls.
    PlatformCursor* Create(const char* name) override { return nullptr; }
    void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        mClips.push_back({left, top, right, bottom});
    }

    std::vector<std::vector<int32_t>> mClips;
};

// Reports one 2560x1440 monitor, so index 0 is the sole valid display and the full-screen clip has
// known numbers.
class SingleMonitorProvider : public IMonitorProvider
{
public:
    void Collect(std::vector<MonitorDesc>& monitors) override
    {
        monitors = {MonitorDesc{{{2560, 1440}}, {2560, 1440}, ""}};
    }
    void GetDpiScale(float& x, float& y) override
    {
        // The two axes differ so that a clip using one factor for both, or swapping them, gives a
        // wrong rectangle.
        x = 1.5f;
        y = 1.0f;
    }
};

class AppDisplayTest : public testing::Test
{
protected:
    using enum RenderTargetType;

    void SetUp() override
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        // Saved before the App exists, because Resize overwrites these statics.
        mWindowWidth = Resolution::sWindowWidth;
        mWindowHeight = Resolution::sWindowHeight;
        // -1 means not decided yet: the first Resize of a run stores the overlay option here and
        // later ones reuse it. Without this line, a value left by an earlier test would decide
        // which targets are built.
        App::sHalfResolutionOverlays = -1;
        mApp = App::Instance();
    }
    void TearDown() override
    {
        App::sHalfResolutionOverlays = -1;
        // The App goes while the render commands it was created on are still up;
        // RenderCommands::Exit follows.
        test::DestroyTestApp();
        RenderCommands::Exit();
        Resolution::Resize(mWindowWidth, mWindowHeight);
        test::RestoreEveryOptionDefault();
    }

    // The count is compared first because the loop looks up expected types only and would not
    // notice an extra target. A missing target ends this helper through ASSERT_NE, but the calling
    // test goes on.
    void ExpectTargets(const std::vector<ExpectedTarget>& expected)
    {
        const RenderTargetManager& targets = mApp->mRenderTargetManager;
        EXPECT_EQ(targets.GetTargetCount(), expected.size());
        for (const ExpectedTarget& target : expected)
        {
            const char* name = ForgeRenderer::GetRenderTargetTypeName(target.mType);
            const RenderTargetInfo* info = targets.GetTarget(target.mType);
            ASSERT_NE(info, nullptr) << "target " << name;
            EXPECT_EQ(info->mWidth, target.mWidth) << "target " << name;
            EXPECT_EQ(info->mHeight, target.mHeight) << "target " << name;
            EXPECT_EQ(info->mSampleCount, target.mSamples) << "target " << name;
            EXPECT_EQ(info->mResolveType, target.mResolve) << "target " << name;
        }
    }

    App* mApp = nullptr;
    int32_t mWindowWidth = 0;
    int32_t mWindowHeight = 0;
};

TEST_F(AppDisplayTest, ResizeBuildsEveryTargetWithItsSizeSamplesAndPartner)
{
    ConfigOptions::MSAA = true;
    ConfigOptions::UseHalfResolutionOverlays = true;
    // Odd sides make the rounding visible. Half-size targets round down (2561 / 2 gives 1280),
    // while the bloom mask fits an eighth rounded up (320.1 gives 321). The model sheets scale
    // with the width: at 2561 / 1920, about 1.334, a base of 1280 gives 1707.3 and so 1708, and a
    // base of 1600 gives 2134.2 and so 2135.
    mApp->Resize(2561, 1441);

    constexpr RenderTargetType kNone = RenderTargetType::NONE;
    ExpectTargets({
        {BLOOM_TARGET1, 2561, 1441, 1, kNone},
        {BLOOM_TARGET2, 2561, 1441, 1, kNone},
        {BLOOM_TARGET3, 2561, 1441, 1, kNone},
        {FULLSCREEN_TARGET1, 2561, 1441, 1, kNone},
        {BACKBUFFER, 2561, 1441, 1, kNone},
        {FULLSCREEN_TARGET2, 2561, 1441, 1, kNone},
        {FULLSCREEN_TARGET3, 2561, 1441, 1, kNone},
        {FULLSCREEN_TARGET4, 2561, 1441, 1, kNone},
        {FULLSCREEN_DEPTH, 2561, 1441, 1, kNone},
        {FULLSCREEN_DEPTH_3, 2561, 1441, 1, kNone},
        {BLOOM_MASK, 321, 181, 1, kNone},
        {BLOOM_TILES, 81, 46, 1, kNone},
        {HALFSCREEN_1, 1280, 720, 1, kNone},
        {HALFSCREEN_2, 1280, 720, 1, kNone},
        {HALFSCREEN_DEPTH, 1280, 720, 1, kNone},
        {ANIMATION_DEBUG, 2561, 1441, 1, kNone},
        {ASSET_SWATCH, 1920, 1920, 1, kNone},
        {ASSET_SWATCH_DEPTH, 1920, 1920, 1, kNone},
        {RENDER_3D_MSAA, 1708, 1708, 1, kNone},
        {RENDER_3D_MSAA_2, 2135, 2135, 1, kNone},
        {RENDER_3D_MSAA_3, 2561, 2561, 1, kNone},
        {SHADOW_3D_MSAA, 1280, 720, 1, kNone},
        {RENDER_3D, 1708, 1708, 4, RENDER_3D_MSAA},
        {RENDER_3D_2, 2135, 2135, 4, RENDER_3D_MSAA_2},
        {RENDER_3D_3, 2561, 2561, 4, RENDER_3D_MSAA_3},
        {FULLSCREEN_DEPTH_2, 1708, 1708, 4, RENDER_3D_MSAA},
        {FULLSCREEN_DEPTH_4, 2135, 2135, 4, RENDER_3D_MSAA},
        {FULLSCREEN_DEPTH_5, 2561, 2561, 4, RENDER_3D_MSAA},
        {SHADOW_3D, 1280, 720, 4, SHADOW_3D_MSAA},
    });
    EXPECT_FLOAT_EQ(App::sRenderScale, 2561.0f / 1920.0f);
    EXPECT_FALSE(mApp->mRenderTargetManager.IsLocked(HALFSCREEN_2));
    // Without a loaded renderer no GPU target exists, so the replay's default targets stay unset.
    EXPECT_EQ(RenderCommands::GetDefaultColorTarget(), nullptr);
    EXPECT_EQ(RenderCommands::GetDefaultDepthTarget(), nullptr);
    // Resize writes the new size back to the options and to Resolution, not just to the targets.
    EXPECT_EQ(ConfigOptions::X, 2561);
    EXPECT_EQ(ConfigOptions::Y, 1441);
    EXPECT_EQ(Resolution::sWindowWidth, 2561);
}

TEST_F(AppDisplayTest, WithoutMsaaTheModelSheetsHaveOneSample)
{
    ConfigOptions::MSAA = false;
    ConfigOptions::UseHalfResolutionOverlays = false;
    mApp->Resize(1920, 1080);
    const RenderTargetInfo* sheet = mApp->mRenderTargetManager.GetTarget(RENDER_3D);
    ASSERT_NE(sheet, nullptr);
    // At a width of 1920 the scale is 1, so this is the unscaled sheet size.
    EXPECT_EQ(sheet->mWidth, 1280u);
    EXPECT_EQ(sheet->mHeight, 1280u);
    EXPECT_EQ(sheet->mSampleCount, 1u);
    EXPECT_EQ(mApp->mRenderTargetManager.GetTarget(HALFSCREEN_2), nullptr);
    // The full table has 29 entries; leaving out the three HALFSCREEN targets gives 26. The
    // resolve partners are therefore still built when MSAA is off.
    EXPECT_EQ(mApp->mRenderTargetManager.GetTargetCount(), 26u);
    // The sheet sizes are the exact products rounded up, never one above.
    mApp->Resize(241, 136);
    // The scale here is 241 / 1920, and this sheet is 1920 times that. A product a hair above 241
    // would be rounded up to 242.
    EXPECT_EQ(mApp->mRenderTargetManager.GetTarget(RENDER_3D_3)->mWidth, 241u);
}

TEST_F(AppDisplayTest, HalfResolutionOverlaysFollowTheFirstValueOfTheRun)
{
    ConfigOptions::UseHalfResolutionOverlays = false;
    mApp->Resize(1280, 720);
    ConfigOptions::UseHalfResolutionOverlays = true;
    // The first Resize has already latched the option as off, so turning it on in between has no
    // effect on this rebuild.
    mApp->Resize(1600, 900);
    EXPECT_EQ(mApp->mRenderTargetManager.GetTarget(HALFSCREEN_1), nullptr);
}

TEST_F(AppDisplayTest, ResizeSavesTheProfileOnlyForANewSize)
{
    mApp->Resize(1280, 720);
    // Capture starts after the first Resize, so the save that call may log does not count against
    // the repeat.
    LogCapture capture;
    mApp->Resize(1280, 720);
    EXPECT_FALSE(capture.Contains("saveProfile()"));
    EXPECT_EQ(mApp->mRenderTargetManager.GetTargetCount(), 29u) << "the targets are rebuilt all the same";
    mApp->Resize(1600, 900);
    EXPECT_TRUE(capture.Contains("saveProfile()"));
    EXPECT_TRUE(capture.Contains("App.resize 1600x900 Windowed"));
}

TEST_F(AppDisplayTest, BadSizesChangeNothing)
{
    LogCapture capture;
    mApp->SetResolution(0, 720);
    // SetResolution refuses a zero side with a log line and leaves nothing pending. A good size is
    // only recorded as pending here.
    EXPECT_TRUE(capture.Contains("Trying to set a bad resolution: 0x720"));
    EXPECT_FALSE(mApp->mResolutionChangePending);
    mApp->SetResolution(1600, 900);
    EXPECT_TRUE(mApp->mResolutionChangePending);
    EXPECT_EQ(mApp->mPendingWidth, 1600);
    EXPECT_EQ(mApp->mPendingHeight, 900);

    // A known good size goes in first, so the checks after the refused call can tell unchanged
    // targets and options from ones that were never set.
    mApp->Resize(1280, 720);
    test::AssertRecorder recorder;
    mApp->Resize(1920, -1);
    EXPECT_TRUE(recorder.Saw("Trying to set a bad resolution: 1920x-1"));
    EXPECT_EQ(mApp->mRenderTargetManager.GetTarget(BLOOM_TARGET1)->mWidth, 1280u);
    EXPECT_EQ(ConfigOptions::X, 1280);
}

TEST_F(AppDisplayTest, SetFullscreenLogsTheOptionAndKeepsTheWish)
{
    ConfigOptions::FullScreen = false;
    LogCapture capture;
    mApp->SetFullscreen(true);
    EXPECT_TRUE(mApp->mFullscreen);
    // The logged value is the option's, which is still false, and not the argument. The request
    // itself is held in mFullscreen.
    EXPECT_TRUE(capture.Contains("Changing FullScreen to: false"));
}

TEST_F(AppDisplayTest, CursorIsClippedOnlyWhileTheGameRunsWithTheFocus)
{
    ClipRecordingCursorFactory factory;
    CursorManager::Initialize(&factory);
    SingleMonitorProvider monitors;
    Monitors::SetProvider(&monitors);
    Monitors::CollectMonitorInfo();
    World::Init();
    World* world = World::Instance();
    world->mIsRunning = true;
    // The clip needs a running world past frame 0, the focus and a display that exists. The calls
    // below start from a state that meets these and then break one condition at a time.
    world->mFrameCount = 1;
    ConfigOptions::RealWindowX = 100;
    ConfigOptions::RealWindowY = 50;
    ConfigOptions::X = 1280;
    ConfigOptions::Y = 720;
    mApp->mHasFocus = true;
    mApp->mFullscreen = false;

    mApp->LockCursorToWindow();
    mApp->mFullscreen = true;
    mApp->LockCursorToWindow();
    mApp->mHasFocus = false;
    mApp->LockCursorToWindow();
    mApp->mHasFocus = true;
    world->mFrameCount = 0;
    mApp->LockCursorToWindow();
    world->mFrameCount = 1;
    // Only one monitor is known, so index 3 names none and the full-screen clip is released.
    ConfigOptions::DisplayIndex = 3;
    mApp->LockCursorToWindow();

    // One rectangle per call, in call order. Windowed, it is the window's corner plus its size:
    // 100 + 1280 = 1380 and 50 + 720 = 770. Full screen, it keeps that corner but takes the
    // monitor size times the DPI scale: 2560 * 1.5 = 3840 and 1440 * 1 = 1440. All zeros stand for
    // no clip, given for lost focus, frame 0 and the unknown display.
    EXPECT_EQ(factory.mClips, (std::vector<std::vector<int32_t>>{
                                  {100, 50, 1380, 770},
                                  {100, 50, 100 + 3840, 50 + 1440},
                                  {0, 0, 0, 0},
                                  {0, 0, 0, 0},
                                  {0, 0, 0, 0},
                              }));
    World::Exit();
    // Both the provider and the factory are locals of this test, so the static pointers to them
    // must be cleared before it returns.
    Monitors::SetProvider(nullptr);
    CursorManager::Initialize(nullptr);
}
}  // namespace
}  // namespace vel
