#pragma once
// The screen that covers the game while the world loads the next map. The opener (the world's map
// load) gives it the backdrop colour, the handles of the loading tasks it waits for and the exit
// callback, all on the main thread before its first update. Each update it drops the handles that
// LoadTaskScheduler reports done; once none is left and more than LoadScreenMinTime seconds have
// passed it leaves the stack and, in the same update, calls the exit callback once. It never
// waits for a task.
//
// Least form: the progress bar, the hint animation, the fading components and the drawing come
// with the screens; the screen only counts its tasks and leaves. Main thread only.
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

    LoadScreen() : GameScreen(kType) {}
    const char* GetName() const override { return "LoadScreen"; }
    void Update(float dt, PlayerManager* players) override;

    // One more task to wait for: the task total grows by one and the handle joins the list.
    void AddTask(uint32_t handle);
    size_t GetPendingTaskCount() const { return mPendingJobs.size(); }
    int32_t GetTaskCount() const { return mJobCount; }

    Color mBackdropColor = Color(0u);
    std::function<void()> mOnFinished;

private:
    float mElapsed = 0.0f;
    std::vector<uint32_t> mPendingJobs;
    int32_t mJobCount = 0;
};

}  // namespace vel
