#pragma once
// The screen that covers the game while the world loads the next map. The opener (the world's map
// load) gives it the backdrop colour, the handles of the loading tasks it waits for and the exit
// callback, all on the main thread before its first update. Each update it drops the handles that
// LoadTaskScheduler reports done and moves its progress bar toward the share of finished tasks;
// once none is left and more than LoadScreenMinTime seconds have passed it lets its parts fade,
// waits mExitDelay seconds more, leaves the stack and, in the same update, calls the exit callback
// once. It never waits for a task. While it exists the application draws one frame in
// LoadingSkipRenderFrames.
//
// Until the menu screens and their components exist the screen draws its backdrop and its bar
// itself; the bar shows once LoadScreenShowComponentsDelay seconds have passed while the load still
// runs, and fades at the end. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/Helpers/Color.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vel
{

class LoadScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x4003;

    LoadScreen();
    const char* GetName() const override { return "LoadScreen"; }
    void Update(float dt, PlayerManager* players) override;
    void Draw(float dt) override;
    // Ends the loading frame skip, forgets the pending tasks and leaves at once.
    void ExitScreen() override;

    // One more task to wait for: the task total grows by one and the handle joins the list.
    void AddTask(uint32_t handle);
    size_t GetPendingTaskCount() const { return mPendingJobs.size(); }
    int32_t GetTaskCount() const { return mJobCount; }
    // Moves the shown fill toward base + span * the finished share of the tasks.
    void UpdateProgressBar(float base, float span);
    float GetDisplayedProgress() const { return mDisplayedProgress; }
    // The bar's target opacity: 1 once shown, 0 before and while the screen fades out.
    float GetBarTargetOpacity() const { return mBarTarget; }
    // The progress bar of the launch and load screens at `fill` (0 to 1) and `opacity`, in the open
    // draw batch.
    static void DrawProgressBar(float fill, float opacity);

    Color mBackdropColor = Color(0u);
    std::function<void()> mOnFinished;
    float mExitDelay = 0.03f;

private:
    float mElapsed = 0.0f;
    std::vector<uint32_t> mPendingJobs;
    int32_t mJobCount = 0;
    float mDisplayedProgress = 0.0f;
    float mBarOpacity = 0.0f;
    float mBarTarget = 0.0f;
};

}  // namespace vel
