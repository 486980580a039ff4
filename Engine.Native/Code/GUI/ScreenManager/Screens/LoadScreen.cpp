#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"

#include <algorithm>

namespace vel
{

void LoadScreen::AddTask(uint32_t handle)
{
    ++mJobCount;
    mPendingJobs.push_back(handle);
}

void LoadScreen::Update(float dt, PlayerManager* players)
{
    GameScreen::Update(dt, players);
    const bool wasExiting = mIsExiting;
    std::erase_if(mPendingJobs, [](uint32_t handle) { return LoadTaskScheduler.IsDone(handle); });
    mElapsed += dt;
    if (!mPendingJobs.empty() || mElapsed <= ConfigOptions::LoadScreenMinTime || wasExiting)
        return;
    ExitScreen();
    if (mOnFinished)
        mOnFinished();
}

}  // namespace vel
