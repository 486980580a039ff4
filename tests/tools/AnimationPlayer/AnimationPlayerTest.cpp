// The animation player over its fixture records: books of frames 1 to 8 end, loop, turn or hold as
// their records say, and slide shows of 10, 20 and 30 frames keep each slide for its frames.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Plays fixture animations in a separate tool process and checks which frame is printed at each
// step. RunPlayer starts the tool for one named animation and a number of steps, and FramesShown
// condenses the report into a single string, so a whole playback can be compared at once. Tests
// that care about the looped and stopped flags read single step lines instead. The step count must
// reach past the last frame for the destruction to appear.
test::ToolRun RunPlayer(const char* name, int steps)
{
    return test::RunTool("AnimationPlayer",
                         {test::DataPath("AnimationPlayer/Content"), name, "--steps", std::to_string(steps)},
                         test::ToolErrors::Discard);
}

// The frames printed, one per step; "end" for the step that destroyed the animation.
std::string FramesShown(const test::ToolRun& run)
{
    // Frames 7 and 8 followed by the destruction give "7 8 end". A playback still running at the
    // last step ends in a space, which the expected strings must include.
    std::string shown;
    for (const std::string& line : run.LinesStartingWith("step "))
    {
        int step = 0;
        int frame = 0;
        // A line such as "step 9 destroyed" fills only the step number and returns 1, so it falls
        // through to the check below.
        if (sscanf(line.c_str(), "step %d frame %d", &step, &frame) == 2)
            shown += std::to_string(frame) + " ";
        else if (line.find(" destroyed") != std::string::npos)
            shown += "end";
    }
    return shown;
}

TEST(AnimationPlayerToolTest, ABookOfEightFramesShowsEachOnceAndIsDestroyed)
{
    const test::ToolRun run = RunPlayer("Pages", 12);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("step 1 "), "step 1 frame 1 alive 1 looped 0 stopped 0") << run.mOutput;
    EXPECT_EQ(run.Line("step 8 "), "step 8 frame 8 alive 1 looped 0 stopped 0");
    EXPECT_EQ(run.Line("step 9 "), "step 9 destroyed");
    // Twelve steps were requested, but eight frames and one destruction make nine lines.
    EXPECT_EQ(run.LinesStartingWith("step ").size(), 9u) << "nothing is printed after the destruction";
    EXPECT_TRUE(run.LinesStartingWith("assert: ").empty()) << run.mOutput;
}

TEST(AnimationPlayerToolTest, TheEndRulesOfTheRecordDecideWhatFollowsTheLastFrame)
{
    struct Case
    {
        const char* name;
        int steps;
        const char* shown;
        // The first step that began a further cycle; the flag stays set from then on.
        const char* firstLooped;
    };
    // The step counts are chosen around the ends: 18 covers two cycles of 8 and two more frames,
    // 24 runs past the destruction at step 18, and 12 holds the last frame for four further steps.
    const Case cases[] = {
        {"PagesLoop", 18, "1 2 3 4 5 6 7 8 1 2 3 4 5 6 7 8 1 2 ", "step 9 frame 1 alive 1 looped 1 stopped 0"},
        // The turn finds the frame already on 8, so the position past the end plays back into 8.
        {"PagesPingPong", 24, "1 2 3 4 5 6 7 8 8 8 7 6 5 4 3 2 1 end", "step 9 frame 8 alive 1 looped 1 stopped 0"},
        {"PagesHold", 12, "1 2 3 4 5 6 7 8 8 8 8 8 ", ""},
    };
    for (const Case& c : cases)
    {
        const test::ToolRun run = RunPlayer(c.name, c.steps);
        ASSERT_EQ(run.mExitCode, 0) << c.name << "\n" << run.mOutput;
        EXPECT_EQ(FramesShown(run), c.shown) << c.name << "\n" << run.mOutput;
        const std::vector<std::string> looped = run.LinesStartingWith("step ");
        // Stays empty when no line has the flag, which is what the holding record expects.
        std::string first;
        for (const std::string& line : looped)
        {
            if (line.find("looped 1") != std::string::npos)
            {
                first = line;
                break;
            }
        }
        EXPECT_EQ(first, c.firstLooped) << c.name;
        EXPECT_EQ(run.Line("step 8 "), "step 8 frame 8 alive 1 looped 0 stopped 0") << c.name;
    }
    const test::ToolRun hold = RunPlayer("PagesHold", 12);
    EXPECT_EQ(hold.Line("step 12 "), "step 12 frame 8 alive 1 looped 0 stopped 0") << hold.mOutput;
}

TEST(AnimationPlayerToolTest, EachSlideStaysForItsFramesAndTheShowEndsOnTheLast)
{
    // The slides take 10 + 20 + 30 = 60 steps and the destruction comes at step 61, so 70 leaves
    // room for it.
    const test::ToolRun run = RunPlayer("Show", 70);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::string expected;
    for (int slide = 1; slide <= 3; ++slide)
    {
        for (int step = 0; step < slide * 10; ++step)
            expected += std::to_string(slide) + " ";
    }
    EXPECT_EQ(FramesShown(run), expected + "end") << run.mOutput;
}

TEST(AnimationPlayerToolTest, APingPongLoopingShowRunsBackAndForthWithoutRepeatingTheEnds)
{
    const test::ToolRun run = RunPlayer("ShowPingPongLoop", 130);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<int> slides;
    for (const std::string& line : run.LinesStartingWith("step "))
    {
        int step = 0;
        int frame = 0;
        // Equal neighbours are merged, so a repeated end would show as a shorter list, not as a
        // pair: 10 + 20 + 30 + 30 + 20 + 10 + 10 would use up the 130 steps at 1 2 3 2 1.
        if (sscanf(line.c_str(), "step %d frame %d", &step, &frame) == 2 && (slides.empty() || slides.back() != frame))
            slides.push_back(frame);
    }
    EXPECT_EQ(slides, (std::vector<int>{1, 2, 3, 2, 1, 2, 3})) << run.mOutput;
}

TEST(AnimationPlayerToolTest, AnUnknownNameOrBadArgumentsFail)
{
    // An unknown animation gives 1, while a missing name argument gives 2.
    EXPECT_EQ(RunPlayer("Nothing", 1).mExitCode, 1);
    EXPECT_EQ(test::RunTool("AnimationPlayer", {test::DataPath("AnimationPlayer/Content")}, test::ToolErrors::Discard)
                  .mExitCode,
              2);
}

}  // namespace
}  // namespace vel
