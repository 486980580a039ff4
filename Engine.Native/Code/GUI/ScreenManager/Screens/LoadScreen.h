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
// Its parts are a menu screen's: the standard back panel, background, animated background and
// title, a hint animation and the progress bar (an image cut to the fill), configured by
// "GUI/LoadScreen.sjson" and all transparent at the start. The background, animated background and
// bar fade in once LoadScreenShowComponentsDelay seconds have passed while the load still runs;
// once it is over every part fades out at its own FadeSpeed (a part without one does not hold the
// exit back). Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/Color.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vel
{

class LoadScreen : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x4003;
    static constexpr const char* kLayout = "GUI/LoadScreen.sjson";

    explicit LoadScreen(ScreenManager* manager = nullptr);
    const char* GetName() const override { return "LoadScreen"; }
    void Update(float dt, PlayerManager* players) override;
    void UpdateWithoutInput() override {}
    // The backdrop over the whole window, then the parts, in one batch.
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
    float GetBarTargetOpacity() const;

    GUIComponentAnimation* mHintAnimation = nullptr;
    GUIComponentImage* mProgressBar = nullptr;
    Color mBackdropColor = Color(0u);
    std::function<void()> mOnFinished;
    float mExitDelay = 0.03f;

private:
    float mElapsed = 0.0f;
    std::vector<uint32_t> mPendingJobs;
    int32_t mJobCount = 0;
    float mDisplayedProgress = 0.0f;
};

}  // namespace vel
