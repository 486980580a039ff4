/*
 * Takes one load from the opening state report to the exit callback: the constructor reports
 * loading and thins out drawing, and ExitScreen ends both. In between, AddTask fills the list of
 * handles, and Update empties it, feeds the bar from it and then works through fade, delay and
 * exit in that order over several calls. The bar's steps count updates, while the waits add up dt.
 */
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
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
}  // namespace

LoadScreen::LoadScreen(ScreenManager* manager) : MenuScreen(kType, manager)
{
    NotifyPlatformGameState(kGameStateLoading);
    if (App::Exists())
        App::Instance()->mDrawInterval = ConfigOptions::LoadingSkipRenderFrames;
    mTransitionOnTime = TimeSpan(0);
    mTransitionOffTime = TimeSpan(0);
    CreateStandardComponents();
    AddMemberComponent(mHintAnimation, new GUIComponentAnimation(), "mHintAnimation", TYPE_GUI_ANIMATION);
    AddMemberComponent(mProgressBar, new GUIComponentImage(), "mProgressBar", TYPE_GUI_IMAGE);
    UseLaunchAnimations();
    LoadDataFile(kLayout);
    ClearAllComponentsOpacity();
}

void LoadScreen::AddTask(uint32_t handle)
{
    // The total does not shrink when a task finishes, only the pending list does;
    // UpdateProgressBar needs both to get the finished share.
    ++mJobCount;
    mPendingJobs.push_back(handle);
}

void LoadScreen::UpdateProgressBar(float base, float span)
{
    // With 4 tasks and 1 pending the share is 0.75; with no task it counts as 1, which also avoids
    // dividing by zero. For base 0 and span 1, a shown 0.25 then becomes 0.25 + 0.5 * 0.01 =
    // 0.255. A bar that has caught up creeps by 0.5% of the rest, so it still moves during a long
    // task.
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
    mProgressBar->SetFillFraction(mDisplayedProgress);
}

void LoadScreen::Update(float dt, PlayerManager* players)
{
    // Read before the base update and before the ExitScreen call below, so it holds the state from
    // before this update's own exit.
    const bool wasExiting = mIsExiting;
    MenuScreen::Update(dt, players);
    std::erase_if(mPendingJobs, [](uint32_t handle) { return LoadTaskScheduler.IsDone(handle); });
    UpdateProgressBar(0.0f, 1.0f);
    mElapsed += dt;
    if (mPendingJobs.empty() && mElapsed > ConfigOptions::LoadScreenMinTime)
    {
        SetAllComponentsTransparent();
        // The parts still fading hold the exit back.
        if (!IsDoneFading())
            return;
        // Counts only once the fade is over. With the default 0.03 and a dt of 0.016 it goes to
        // 0.014 and then -0.002, so the second such update exits.
        mExitDelay -= dt;
        if (mExitDelay >= 0.0f)
            return;
        ExitScreen();
        if (!wasExiting && mOnFinished)
        {
            DrawManager::RequestRenderMeshCacheReset();
            Bink::ResetTextureCacheStats();
            // Moved to a local so the callable stays alive for its whole run, even if it sets
            // mOnFinished again; no member is touched after the call.
            const std::function<void()> finished = std::move(mOnFinished);
            mOnFinished = nullptr;
            finished();
        }
        return;
    }
    // Only the background, the animated background and the bar ever show.
    if (mElapsed >= ConfigOptions::LoadScreenShowComponentsDelay && mBackground->mTargetOpacity == 0.0f)
    {
        mBackground->SetTargetOpacityFull();
        mAnimatedBackground->SetTargetOpacityFull();
        mProgressBar->SetTargetOpacityFull();
    }
}

float LoadScreen::GetBarTargetOpacity() const
{
    return mProgressBar->mTargetOpacity;
}

void LoadScreen::ExitScreen()
{
    if (App::Exists())
        App::Instance()->mDrawInterval = 0;
    mPendingJobs.clear();
    MenuScreen::ExitScreen();
    NotifyPlatformGameState(kGameStateLoaded);
}

void LoadScreen::Draw(float)
{
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    DrawManager::DrawRectangle(
        RectangleF(0.0f, 0.0f, 1920.0f * Resolution::sAspectScale.x, 1080.0f * Resolution::sAspectScale.y),
        mBackdropColor);
    for (GUIComponent* component : mComponents)
        component->Draw();
    DrawManager::End();
}

}  // namespace vel
