// The App's answers to window changes: recorded resolution changes, the resize that rebuilds the
// render targets and the game area, the full-screen wish and the cursor clip.
#include "Code/App.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShadowMapComponent.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Monitors.h"


namespace vel
{
using enum RenderTargetType;

namespace
{
constexpr uint32_t kAssetSwatchSize = 1920;
constexpr uint32_t kMsaaSampleCount = 4;
constexpr const char* kBadResolutionFormat = "Trying to set a bad resolution: %dx%d";

// The targets at window size, in the order they are made.
constexpr RenderTargetType kFullSizeTargets[] = {
    BLOOM_TARGET1,      BLOOM_TARGET2,      BLOOM_TARGET3,      FULLSCREEN_TARGET1, BACKBUFFER,
    FULLSCREEN_TARGET2, FULLSCREEN_TARGET3, FULLSCREEN_TARGET4, FULLSCREEN_DEPTH,   FULLSCREEN_DEPTH_3,
};
// The half-size overlay targets.
constexpr RenderTargetType kHalfSizeTargets[] = {HALFSCREEN_2, HALFSCREEN_DEPTH, HALFSCREEN_1};

// A model sheet, its single-sample resolve target and its depth target, by sheet.
struct ModelSheetTargets
{
    // Drawn into with 4 samples when the MSAA option is on, otherwise with 1.
    RenderTargetType mColor;
    // Always created with 1 sample, although its enumerators are the ones with MSAA in their
    // names.
    RenderTargetType mResolve;
    RenderTargetType mDepth;
};
// The index must match kModelSheetDesignSizes: entry 0 belongs to the 1280 sheet, 1 to 1600 and 2
// to 1920. FULLSCREEN_DEPTH_3 is absent because it is one of the window-size targets above.
constexpr ModelSheetTargets kModelSheetTargets[App::kModelSheetCount] = {
    {RENDER_3D, RENDER_3D_MSAA, FULLSCREEN_DEPTH_2},
    {RENDER_3D_2, RENDER_3D_MSAA_2, FULLSCREEN_DEPTH_4},
    {RENDER_3D_3, RENDER_3D_MSAA_3, FULLSCREEN_DEPTH_5},
};
}  // namespace

float App::sRenderScale = 0.0f;
uint32_t App::sModelSheetSizes[App::kModelSheetCount] = {};
// Negative means not decided yet; RecreateRenderTargets turns it into 0 or 1 once.
int8_t App::sHalfResolutionOverlays = -1;

void App::SetResolution(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
    {
        VEL_LOG(kLogError, kBadResolutionFormat, width, height);
        return;
    }
    // Nothing is resized here. A second call before the platform application picks the change up
    // overwrites the size, so the last one wins.
    mResolutionChangePending = true;
    mPendingWidth = width;
    mPendingHeight = height;
}

void App::Resize(int32_t width, int32_t height)
{
    VEL_LOG(kLogInfo, "App.resize %dx%d %s", width, height, ConfigOptions::FullScreen ? "Fullscreen" : "Windowed");
    if (width < 1 || height < 1)
    {
        VEL_LOG(kLogError, kBadResolutionFormat, width, height);
        VEL_ASSERT_FAIL_MSG(kBadResolutionFormat, width, height);
        return;
    }
    // The option decides the mode on each resize and replaces whatever SetFullscreen recorded
    // before.
    mFullscreen = ConfigOptions::FullScreen;
    RecreateRenderTargets(width, height);
    Resolution::Resize(width, height);
    // Ends here for an unchanged size, after the targets were rebuilt all the same. This spares a
    // profile save when the caller passes the options' own values, as Initialize does.
    if (width == ConfigOptions::X && height == ConfigOptions::Y)
        return;
    // The options take the new size before the save, so the profile is written with it.
    ConfigOptions::X = width;
    ConfigOptions::Y = height;
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
}

// Expects both sizes to be at least 1, which Resize checks. They are cast to unsigned below, where
// -1 would become 4294967295.
void App::RecreateRenderTargets(int32_t width, int32_t height)
{
    RenderTargetManager& targets = mRenderTargetManager;
    // The replay must never start a frame with targets that are about to go.
    RenderCommands::SetDefaultTargets(nullptr, nullptr, nullptr);
    targets.ReleaseRenderTargets();
    const uint32_t fullWidth = static_cast<uint32_t>(width);
    const uint32_t fullHeight = static_cast<uint32_t>(height);
    // Integer division drops an odd pixel: a width of 1367 gives 683.
    const uint32_t halfWidth = fullWidth / 2;
    const uint32_t halfHeight = fullHeight / 2;

    for (RenderTargetType type : kFullSizeTargets)
        targets.CreateRenderTarget(fullWidth, fullHeight, type, 1, RenderTargetType::NONE);
    targets.CreateRenderTarget(BloomComponent::GetMaskSize(fullWidth), BloomComponent::GetMaskSize(fullHeight),
                               BLOOM_MASK, 1, RenderTargetType::NONE);
    targets.CreateRenderTarget(BloomComponent::GetTileCount(fullWidth), BloomComponent::GetTileCount(fullHeight),
                               BLOOM_TILES, 1, RenderTargetType::NONE);

    // The option needs a restart: the first value seen stays for the rest of the run.
    if (sHalfResolutionOverlays < 0)
        sHalfResolutionOverlays = ConfigOptions::UseHalfResolutionOverlays ? 1 : 0;
    // With the overlays at full resolution, the null default targets set at the top stay in place.
    if (sHalfResolutionOverlays == 1)
    {
        for (RenderTargetType type : kHalfSizeTargets)
            targets.CreateRenderTarget(halfWidth, halfHeight, type, 1, RenderTargetType::NONE);
        RenderTarget2D* depthTarget = nullptr;
        RenderTarget2D* colorTarget = nullptr;
        RenderTarget2D* depthSource = nullptr;
        // The three targets are acquired just to learn their pointers and given back at once.
        // RenderCommands goes on using the pointers until the next rebuild clears them, which is
        // why that happens before the release of the old set.
        targets.AcquireRenderTarget(depthTarget, HALFSCREEN_DEPTH);
        targets.AcquireRenderTarget(colorTarget, HALFSCREEN_2);
        targets.AcquireRenderTarget(depthSource, FULLSCREEN_DEPTH);
        RenderCommands::SetDefaultTargets(colorTarget, depthSource, depthTarget);
        targets.ReleaseRenderTarget(HALFSCREEN_DEPTH);
        targets.ReleaseRenderTarget(HALFSCREEN_2);
        targets.ReleaseRenderTarget(FULLSCREEN_DEPTH);
    }

    targets.CreateRenderTarget(fullWidth, fullHeight, ANIMATION_DEBUG, 1, RenderTargetType::NONE);
    targets.CreateRenderTarget(kAssetSwatchSize, kAssetSwatchSize, ASSET_SWATCH, 1, RenderTargetType::NONE);
    targets.CreateRenderTarget(kAssetSwatchSize, kAssetSwatchSize, ASSET_SWATCH_DEPTH, 1, RenderTargetType::NONE);

    // The sheet sizes are rounded up from the exact product: the float scale times the design size
    // can land just above a whole number (1920 x 241 / 1920 as 241.00002) and round one too high.
    sRenderScale = static_cast<float>(width) / static_cast<float>(kAppDesignWidth);
    for (uint32_t sheet = 0; sheet < kModelSheetCount; ++sheet)
    {
        // Adding 1919 before dividing by 1920 rounds up in whole numbers. For a window 1280 wide,
        // the 1280 sheet gives 1638400 + 1919 = 1640319, divided to 854 (exactly 853.33); the
        // others become 1067 and 1280. The 64-bit product cannot wrap for any window width. Only
        // the width counts, so the height does not affect the sheets.
        const uint64_t product = static_cast<uint64_t>(kModelSheetDesignSizes[sheet]) * fullWidth;
        sModelSheetSizes[sheet] = static_cast<uint32_t>((product + kAppDesignWidth - 1) / kAppDesignWidth);
    }

    for (uint32_t sheet = 0; sheet < kModelSheetCount; ++sheet)
    {
        const uint32_t size = sModelSheetSizes[sheet];
        // The resolve targets are made ahead of the color and depth targets, whose creation below
        // names them as the last argument.
        targets.CreateRenderTarget(size, size, kModelSheetTargets[sheet].mResolve, 1, RenderTargetType::NONE);
    }
    targets.CreateRenderTarget(halfWidth, halfHeight, SHADOW_3D_MSAA, 1, RenderTargetType::NONE);

    const uint32_t samples = ConfigOptions::MSAA ? kMsaaSampleCount : 1;
    for (uint32_t sheet = 0; sheet < kModelSheetCount; ++sheet)
    {
        const uint32_t size = sModelSheetSizes[sheet];
        targets.CreateRenderTarget(size, size, kModelSheetTargets[sheet].mColor, samples,
                                   kModelSheetTargets[sheet].mResolve);
    }
    // Every sheet's depth resolves into the first sheet's resolve target.
    for (uint32_t sheet = 0; sheet < kModelSheetCount; ++sheet)
    {
        const uint32_t size = sModelSheetSizes[sheet];
        targets.CreateRenderTarget(size, size, kModelSheetTargets[sheet].mDepth, samples, RENDER_3D_MSAA);
    }
    targets.CreateRenderTarget(halfWidth, halfHeight, SHADOW_3D, samples, SHADOW_3D_MSAA);
    // The component is null until OnStart makes it. Later rebuilds renew its targets together with
    // the rest.
    if (mShadowMapComponent)
        mShadowMapComponent->CreateRenderTargets();

    // Leaves no target from the old set bound; Draw makes the same call before it draws into the
    // window.
    DrawManager::SetRenderTarget(nullptr, nullptr, 0);
}

void App::SetFullscreen(bool fullscreen)
{
    VEL_LOG(kLogInfo, "Changing FullScreen to: %s", ConfigOptions::FullScreen ? "true" : "false");
    // LockCursorToWindow reads this flag to choose between the monitor's size and the window's
    // size for the clip.
    mFullscreen = fullscreen;
}

void App::LockCursorToWindow()
{
    // Stays null when DisplayIndex is negative or past the last monitor, and a null monitor rules
    // the clip out below.
    const MonitorDesc* monitor = nullptr;
    if (ConfigOptions::DisplayIndex >= 0 &&
        static_cast<uint32_t>(ConfigOptions::DisplayIndex) < Monitors::GetMonitorCount())
        monitor = Monitors::GetMonitor(static_cast<uint32_t>(ConfigOptions::DisplayIndex));
    const World* world = World::Instance();
    // All conditions must hold together, and they are judged afresh on each call. The monitor is
    // required in windowed mode too, although only the full-screen branch reads its size. A world
    // that has not yet counted a frame leaves the cursor free.
    bool allowed = mHasFocus && ConfigOptions::LockInputToWindow && monitor != nullptr && world != nullptr &&
                   world->mIsRunning && world->mFrameCount > 0;
    if (!allowed)
    {
        ReleaseCursorClip();
        return;
    }
    const int32_t left = ConfigOptions::RealWindowX;
    const int32_t top = ConfigOptions::RealWindowY;
    if (mFullscreen)
    {
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        Monitors::GetDpiScale(scaleX, scaleY);
        // The monitor's default size is scaled by the DPI factor and cut to whole pixels: 1366 at
        // 1.25 is 1707.5 and becomes 1707.
        const int32_t width = static_cast<int32_t>(static_cast<float>(monitor->mDefaultResolution.mWidth) * scaleX);
        const int32_t height = static_cast<int32_t>(static_cast<float>(monitor->mDefaultResolution.mHeight) * scaleY);
        CursorManager::ClipCursor(left, top, left + width, top + height);
    }
    else if (ConfigOptions::X > 0 && ConfigOptions::Y > 0)
    {
        // The last two arguments are the right and bottom edges, not a size: a window at left 100
        // with X = 1280 clips up to 1380.
        CursorManager::ClipCursor(left, top, left + ConfigOptions::X, top + ConfigOptions::Y);
    }
    else
    {
        ReleaseCursorClip();
    }
}

void App::ReleaseCursorClip()
{
    // An empty rectangle at the origin stands for no clip. It is harmless to repeat, so
    // LockCursorToWindow calls this whenever clipping is not allowed.
    CursorManager::ClipCursor(0, 0, 0, 0);
}

}  // namespace vel
