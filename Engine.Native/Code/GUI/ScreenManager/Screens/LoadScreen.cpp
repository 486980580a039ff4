#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Rendering/DrawManager.h"
#include "Linux/Code/WindowsService.h"

#include <algorithm>

namespace vel
{
namespace
{
constexpr int32_t kGameStateLoading = 5;
constexpr int32_t kGameStateLoaded = 6;
// The bar's fade, in opacity per second.
constexpr float kBarFadeSpeed = 4.0f;
// The bar in design units: centred low on the screen.
constexpr float kBarX = 660.0f;
constexpr float kBarY = 900.0f;
constexpr float kBarWidth = 600.0f;
constexpr float kBarHeight = 12.0f;
}  // namespace

LoadScreen::LoadScreen() : GameScreen(kType)
{
    NotifyPlatformGameState(kGameStateLoading);
    if (App::Exists())
        App::Instance()->mDrawInterval = ConfigOptions::LoadingSkipRenderFrames;
    mTransitionOnTime = TimeSpan(0);
    mTransitionOffTime = TimeSpan(0);
}

void LoadScreen::AddTask(uint32_t handle)
{
    ++mJobCount;
    mPendingJobs.push_back(handle);
}

void LoadScreen::UpdateProgressBar(float base, float span)
{
    const float fraction =
        mJobCount == 0 ? 1.0f : 1.0f - static_cast<float>(mPendingJobs.size()) / static_cast<float>(mJobCount);
    const float target = base + fraction * span;
    const float maximum = base + span;
    const float current = mDisplayedProgress;
    if (target >= maximum)
        mDisplayedProgress = std::min(current + 0.02f, maximum);
    else if (target > current)
        mDisplayedProgress = current + (target - current) * 0.01f;
    else
        mDisplayedProgress = current + (maximum - current) * 0.005f;
}

void LoadScreen::Update(float dt, PlayerManager* players)
{
    const bool wasExiting = mIsExiting;
    GameScreen::Update(dt, players);
    std::erase_if(mPendingJobs, [](uint32_t handle) { return LoadTaskScheduler.IsDone(handle); });
    UpdateProgressBar(0.0f, 1.0f);
    mElapsed += dt;
    if (mBarOpacity < mBarTarget)
        mBarOpacity = std::min(mBarTarget, mBarOpacity + kBarFadeSpeed * dt);
    else if (mBarOpacity > mBarTarget)
        mBarOpacity = std::max(mBarTarget, mBarOpacity - kBarFadeSpeed * dt);
    if (mPendingJobs.empty() && mElapsed > ConfigOptions::LoadScreenMinTime)
    {
        mBarTarget = 0.0f;
        // The parts still fading hold the exit back.
        if (mBarOpacity > 0.0f)
            return;
        mExitDelay -= dt;
        if (mExitDelay >= 0.0f)
            return;
        ExitScreen();
        if (!wasExiting && mOnFinished)
        {
            DrawManager::RequestRenderMeshCacheReset();
            Bink::ResetTextureCacheStats();
            const std::function<void()> finished = std::move(mOnFinished);
            mOnFinished = nullptr;
            finished();
        }
        return;
    }
    if (mElapsed >= ConfigOptions::LoadScreenShowComponentsDelay && mBarTarget == 0.0f)
        mBarTarget = 1.0f;
}

void LoadScreen::ExitScreen()
{
    if (App::Exists())
        App::Instance()->mDrawInterval = 0;
    mPendingJobs.clear();
    GameScreen::ExitScreen();
    NotifyPlatformGameState(kGameStateLoaded);
}

void LoadScreen::DrawProgressBar(float fill, float opacity)
{
    if (opacity <= 0.0f)
        return;
    const uint32_t alpha = static_cast<uint32_t>(std::min(opacity, 1.0f) * 255.0f + 0.5f);
    DrawManager::DrawRectangle(RectangleF(kBarX - 2.0f, kBarY - 2.0f, kBarWidth + 4.0f, kBarHeight + 4.0f),
                               Color::FromPacked((alpha << 24) | 0x303030u));
    DrawManager::DrawRectangle(RectangleF(kBarX, kBarY, kBarWidth * std::clamp(fill, 0.0f, 1.0f), kBarHeight),
                               Color::FromPacked((alpha << 24) | 0xA0C8D8u));
}

void LoadScreen::Draw(float)
{
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    DrawManager::DrawRectangle(
        RectangleF(0.0f, 0.0f, 1920.0f * Resolution::sAspectScale.x, 1080.0f * Resolution::sAspectScale.y),
        mBackdropColor);
    DrawProgressBar(mDisplayedProgress, mBarOpacity);
    DrawManager::End();
}

}  // namespace vel
