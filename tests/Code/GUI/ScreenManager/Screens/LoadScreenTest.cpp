#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Support/TestEvent.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr float kStep = 1.0f / 60.0f;

// The load screen over the loading scheduler with its two threads: held tasks stay pending until
// the test lets them go, so the screen sees exactly the finished share the test sets up.
class LoadScreenTest : public testing::Test
{
protected:
    void SetUp() override { LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f); }

    void TearDown() override
    {
        mRelease.Set();
        mReleaseLater.Set();
        LoadTaskScheduler.WaitIdle();
        LoadTaskScheduler.Shutdown();
        test::RestoreEveryOptionDefault();
    }

    // A task that runs until the test releases it.
    static uint32_t HeldTask(test::TestEvent& release)
    {
        test::TestEvent* event = &release;
        return LoadTaskScheduler.Submit([event] { event->Wait(); });
    }

    // A task that has finished.
    static uint32_t FinishedTask()
    {
        const uint32_t handle = LoadTaskScheduler.Submit([] {});
        LoadTaskScheduler.Wait(handle);
        return handle;
    }

    // Without a screen manager a screen that left is hidden.
    static bool HasLeft(const LoadScreen& screen) { return screen.GetScreenState() == ScreenState::Hidden; }

    // Updates until the screen exits or `limit` steps ran; the number of steps taken.
    static int32_t RunUntilExit(LoadScreen& screen, int32_t limit)
    {
        for (int32_t step = 1; step <= limit; ++step)
        {
            screen.Update(kStep, nullptr);
            if (HasLeft(screen))
                return step;
        }
        return limit;
    }

    test::TestEvent mRelease;
    test::TestEvent mReleaseLater;
};

TEST_F(LoadScreenTest, TheBarFollowsTheFinishedShareOfTheTasks)
{
    // Five tasks, two finished: the target is 0.4 and the bar closes 1 % of the gap per step.
    LoadScreen screen;
    for (int i = 0; i < 2; ++i)
        screen.AddTask(FinishedTask());
    for (int i = 0; i < 3; ++i)
        screen.AddTask(HeldTask(mRelease));
    screen.Update(kStep, nullptr);
    EXPECT_EQ(screen.GetPendingTaskCount(), 3u);
    EXPECT_EQ(screen.GetTaskCount(), 5);
    EXPECT_NEAR(screen.GetDisplayedProgress(), 0.4f * 0.01f, 1e-6f);

    mRelease.Set();
    LoadTaskScheduler.WaitIdle();

    // With one of two tasks pending the bar closes in on one half and never passes it.
    LoadScreen half;
    half.AddTask(HeldTask(mReleaseLater));
    half.AddTask(FinishedTask());
    for (int i = 0; i < 600; ++i)
        half.Update(kStep, nullptr);
    EXPECT_GT(half.GetDisplayedProgress(), 0.49f);
    EXPECT_LE(half.GetDisplayedProgress(), 0.5f);
    EXPECT_FALSE(HasLeft(half)) << "a pending task holds the screen";
}

TEST_F(LoadScreenTest, WithoutTasksTheBarRunsToFullAndTheScreenLeavesOnce)
{
    LoadScreen screen;
    int calls = 0;
    bool exitedFirst = false;
    screen.mOnFinished = [&] {
        ++calls;
        exitedFirst = HasLeft(screen);
    };
    screen.Update(kStep, nullptr);
    EXPECT_NEAR(screen.GetDisplayedProgress(), 0.02f, 1e-6f);
    EXPECT_EQ(screen.GetBarTargetOpacity(), 0.0f) << "nothing is shown once the load is over";
    RunUntilExit(screen, 100);
    EXPECT_TRUE(HasLeft(screen));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(exitedFirst) << "the callback runs after the screen left";
    screen.Update(kStep, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadScreenTest, TheMinimumTimeHoldsTheFadeAndTheShowDelayHoldsTheBar)
{
    ConfigOptions::LoadScreenMinTime = 2.0f;
    ConfigOptions::LoadScreenShowComponentsDelay = 1.0f;
    LoadScreen screen;
    int calls = 0;
    screen.mOnFinished = [&] { ++calls; };
    float elapsed = 0.0f;
    while (elapsed + 0.25f < 1.0f)
    {
        screen.Update(0.25f, nullptr);
        elapsed += 0.25f;
        EXPECT_EQ(screen.GetBarTargetOpacity(), 0.0f) << elapsed;
    }
    screen.Update(0.25f, nullptr);
    EXPECT_EQ(screen.GetBarTargetOpacity(), 1.0f) << "shown in the first step at the delay";
    for (elapsed = 1.0f; elapsed + 0.25f <= 2.0f; elapsed += 0.25f)
    {
        screen.Update(0.25f, nullptr);
        EXPECT_EQ(screen.GetBarTargetOpacity(), 1.0f) << elapsed;
    }
    EXPECT_EQ(calls, 0);
    screen.Update(0.25f, nullptr);
    EXPECT_EQ(screen.GetBarTargetOpacity(), 0.0f) << "the fade starts once the minimum time is over";
    RunUntilExit(screen, 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(LoadScreenTest, OnlyTheBackgroundsAndTheBarShowAndAFadingPartHoldsTheExit)
{
    ConfigOptions::LoadScreenShowComponentsDelay = 0.5f;
    LoadScreen screen;
    screen.AddTask(HeldTask(mRelease));
    for (GUIComponent* component : screen.GetComponents())
        EXPECT_EQ(component->mOpacity, 0.0f) << component->mDataName << " starts transparent";
    for (int i = 0; i < 31; ++i)
        screen.Update(kStep, nullptr);
    EXPECT_EQ(screen.mBackground->mTargetOpacity, 1.0f);
    EXPECT_EQ(screen.mAnimatedBackground->mTargetOpacity, 1.0f);
    EXPECT_EQ(screen.mProgressBar->mTargetOpacity, 1.0f);
    EXPECT_EQ(screen.mHintAnimation->mTargetOpacity, 0.0f) << "the hint is never raised";
    EXPECT_EQ(screen.mTitleText->mTargetOpacity, 0.0f);
    EXPECT_EQ(screen.mBack->mTargetOpacity, 0.0f);

    // The bar shows, fading at 2 per second: the load's end waits for it to be gone, while a shown
    // part without a fade speed holds nothing back.
    screen.mProgressBar->mData.FadeSpeed = 2.0f;
    screen.mProgressBar->mOpacity = 1.0f;
    screen.mTitleText->mOpacity = 1.0f;
    int calls = 0;
    screen.mOnFinished = [&] { ++calls; };
    mRelease.Set();
    LoadTaskScheduler.WaitIdle();
    const int32_t steps = RunUntilExit(screen, 200);
    EXPECT_EQ(calls, 1);
    // Half a second of fading (30 steps), then the 0.03 s exit delay (2 steps more).
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 36);
}

TEST_F(LoadScreenTest, ExitingForgetsThePendingTasks)
{
    LoadScreen screen;
    screen.AddTask(HeldTask(mRelease));
    int calls = 0;
    screen.mOnFinished = [&] { ++calls; };
    screen.ExitScreen();
    EXPECT_EQ(screen.GetPendingTaskCount(), 0u);
    EXPECT_TRUE(HasLeft(screen)) << "no off-transition";
    EXPECT_EQ(calls, 0) << "only the screen's own exit calls back";
}

}  // namespace
}  // namespace vel
