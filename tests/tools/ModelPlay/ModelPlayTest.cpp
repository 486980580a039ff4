// The model play tool over the demo content: the demo figure's records transition, trigger their
// frame events and blend their locomotion as the printed steps show.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Each test runs the ModelPlay program as a separate process and compares its printed lines with
// exact text. The helper puts the content folder and the model ahead of the scenario's own
// options, so a test names only what it varies. The exit code is asserted before the lines are
// read, with the whole output as the failure message. Where a line kind repeats once per step, a
// second argument to Line picks which one, counted from 0.
test::ToolRun RunModelPlay(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all = {test::DataPath("../../Content"), "--model", "DemoFigure"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::RunTool("ModelPlay", all, test::ToolErrors::Discard);
}

TEST(ModelPlayToolTest, ATransitionFadesOverTwoStepsAndIsReleasedOnTheThird)
{
    // A fade of 0.2 at 0.1 per step gains half the weight each step: the walk goes 0.00, 0.50,
    // 1.00 while the idle goes 1.00, 0.50 and is gone at step 2.
    const test::ToolRun run = RunModelPlay({"--play", "DemoFigure_Idle", "--transition", "DemoFigure_Walk", "0.2",
                                            "--steps", "3", "--dt", "0.1", "--move", "1,0", "--amount", "1"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("step 0 "), "step 0 root DemoFigure_Walk 0.00 frame 0 transition DemoFigure_Idle 1.00 vmask 0.00")
        << run.mOutput;
    // Frame 6 after 0.1 and frame 12 after 0.2 show the walk advancing during the fade. The vmask
    // value is not the fade weight: it is 0.60 here against 0.50.
    EXPECT_EQ(run.Line("step 1 "), "step 1 root DemoFigure_Walk 0.50 frame 6 transition DemoFigure_Idle 0.50 vmask 0.60");
    EXPECT_EQ(run.Line("step 2 "), "step 2 root DemoFigure_Walk 1.00 frame 12 transition - 0.00 vmask 1.00");
    // Index 2 is the loco line of the third step, when the fade is complete. A move of 1,0 gives
    // North the whole weight.
    EXPECT_EQ(run.Line("loco ", 2), "loco North=1.00 South=0.00 East=0.00 West=0.00 NorthWest=0.00 NorthEast=0.00 "
                                    "SouthEast=0.00 SouthWest=0.00 Center=0.00");
    EXPECT_TRUE(run.Has("  LOCOMOTION BLEND  ")) << run.mOutput;
    EXPECT_TRUE(run.Has("slots in use 0")) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("assert: Invalid Cue").empty()) << run.mOutput;
}

TEST(ModelPlayToolTest, TheWalkTriggersItsFrameEvents)
{
    // The walk runs at its own speed throughout: frame 20 comes with the 21st step.
    const test::ToolRun run = RunModelPlay({"--play", "DemoFigure_Walk", "--steps", "21"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The whole list is compared, so a repeated, extra or misordered event fails as well as an
    // absent one.
    EXPECT_EQ(run.LinesStartingWith("event frame "),
              (std::vector<std::string>{"event frame 0", "event frame 10", "event frame 20"}))
        << run.mOutput;
}

TEST(ModelPlayToolTest, SpeedAndLeanLocomotionsWeighTheirEntries)
{
    const test::ToolRun jog = RunModelPlay({"--play", "DemoFigure_Jog", "--steps", "1", "--amount", "0.25"});
    ASSERT_EQ(jog.mExitCode, 0) << jog.mOutput;
    // The amount goes to Moving and the remainder to Standing, so the two add up to 1: 0.25 and
    // 0.75.
    EXPECT_EQ(jog.Line("loco "), "loco Moving=0.25 Standing=0.75") << jog.mOutput;

    const test::ToolRun run = RunModelPlay({"--play", "DemoFigure_Run", "--steps", "2", "--turn", "30"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("loco "), "loco Center=1.00 Left=0.00 Right=0.00") << run.mOutput;
    // The lean is not there on the first step, which is why two steps are run; on the second, 0.02
    // has moved from Center to Left.
    EXPECT_EQ(run.Line("loco ", 1), "loco Center=0.98 Left=0.02 Right=0.00");
}

TEST(ModelPlayToolTest, APausedRunBuildsEveryStepAndFreesItsSlots)
{
    const test::ToolRun run = RunModelPlay({"--play", "DemoFigure_Walk", "--steps", "3", "--paused"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("step ").size(), 3u);
    EXPECT_TRUE(run.Has("slots in use 0")) << run.mOutput;
}

}  // namespace
}  // namespace vel
