// The screen base: the transition's ends, the exit with and without content unload.
#include "Code/GUI/ScreenManager/GameScreen.h"

#include "Code/GUI/ScreenManager/ScreenManager.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Drives a bare screen through UpdateTransition and ExitScreen without pushing it onto a manager's
// stack. The subclass counts UnloadContent calls, so the exit test can tell an unload from a
// blocked one.
class UnloadCountingScreen : public GameScreen
{
public:
    UnloadCountingScreen() : GameScreen(0x9) {}
    const char* GetName() const override { return "UnloadCountingScreen"; }
    void UnloadContent() override { ++mUnloads; }

    int mUnloads = 0;
};

TEST(GameScreenTest, ATransitionThatOvershootsEndsAtExactlyZeroOrOne)
{
    UnloadCountingScreen screen;
    struct Case
    {
        float mStart;
        float mDt;
        int64_t mMilliseconds;
        int32_t mDirection;
        bool mRunning;
        float mEnd;
    };
    // A step moves the position by time over duration: 0.3 s of 500 ms is 0.6, so 0.2 going down
    // overshoots to 0, while 0.5 + 0.1 / 0.5 = 0.7 is still running. A duration of 0 ms goes
    // straight to the end the direction points at.
    for (const Case& row : {Case{0.2f, 0.3f, 500, -1, false, 0.0f}, Case{0.9f, 0.3f, 500, 1, false, 1.0f},
                            Case{0.5f, 0.1f, 500, 1, true, 0.7f}, Case{0.5f, 0.01f, 0, -1, false, 0.0f},
                            Case{0.0f, 0.1f, 0, 1, false, 1.0f}, Case{0.0f, 0.1f, 500, -1, false, 0.0f}})
    {
        screen.mTransitionPosition = row.mStart;
        EXPECT_EQ(screen.UpdateTransition(row.mDt, TimeSpan(row.mMilliseconds), row.mDirection), row.mRunning)
            << row.mStart << " " << row.mDirection;
        EXPECT_FLOAT_EQ(screen.mTransitionPosition, row.mEnd);
    }
}

TEST(GameScreenTest, ExitingWithAZeroOffTimeHidesAndMarksAtOnceAndUnloadsUnlessBlocked)
{
    ScreenManager manager(nullptr, nullptr);
    for (bool block : {false, true})
    {
        UnloadCountingScreen screen;
        screen.mScreenManager = &manager;
        screen.mBlockContentUnload = block;
        // One update makes the screen Active, so the Hidden state below can come from the exit
        // alone.
        screen.Update(1.0f / 60.0f, nullptr);
        EXPECT_EQ(screen.mScreenState, ScreenState::Active);
        screen.ExitScreen();
        EXPECT_EQ(screen.mScreenState, ScreenState::Hidden);
        EXPECT_TRUE(screen.mMarkedForRemoval);
        EXPECT_FALSE(screen.mIsExiting);
        EXPECT_EQ(screen.mUnloads, block ? 0 : 1);
    }
}

}  // namespace
}  // namespace vel
