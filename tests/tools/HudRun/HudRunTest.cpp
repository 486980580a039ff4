// The HudRun tool, started as a program over the demo content: the HUD's timers, build text and
// subtitle lines as a map shows them.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs the HudRun tool on the demo map Courtyard01 with a script written for each test, then
// checks the lines it dumps. Run stores the script in the fixture's folder, starts the program and
// returns its exit code and output. The tests then pick a component's line by its prefix, and a
// skip count of 1 selects the second dump. The checks are on text, so they depend on the exact
// format of the dumped numbers.
class HudRunTest : public testing::Test
{
protected:
    // Options come last, after the fixed content, map and script arguments, so a test without any
    // passes just those four.
    test::ToolRun Run(const std::string& script, const std::vector<std::string>& extra = {}) const
    {
        mFolder.Write("script.txt", script);
        std::vector<std::string> arguments = {test::DataPath("../../Content"), "Courtyard01", "--script",
                                              mFolder.File("script.txt")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::RunTool("HudRun", arguments, test::ToolErrors::Discard);
    }

    // Each test has its own fixture object, so scripts of different tests cannot overwrite each
    // other.
    test::TempDir mFolder;
};

TEST_F(HudRunTest, TheTimersShowTheRunsTimesAndTheBuildTextFollowsTheMargin)
{
    // 75.5 seconds is one minute and 15.5 seconds, hence 01:15.50 in the first dump.
    const test::ToolRun run =
        Run("lua CurrentRun = { GameplayTime = 75.5, BiomeTime = 12.25, ActiveBiomeTimer = true }\n"
            "step 1\n"
            "dump\n"
            "lua CurrentRun.GameplayTime = 0\n"
            "lua CurrentRun.BiomeTime = 3\n"
            "step 1\n"
            "resize 2560 1080\n"
            "dump\n",
            {"--option", "ShowGameplayTimer=true", "--option", "HUDOpacity=0.75"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string runTimer = run.Line("comp mElapsedRunTimeText ");
    // The timer takes the HUDOpacity option, while the build text below keeps its own 0.3.
    EXPECT_NE(runTimer.find("opacity 0.75 "), std::string::npos) << runTimer;
    EXPECT_NE(runTimer.find("text «01:15.50»"), std::string::npos) << runTimer;
    EXPECT_NE(run.Line("comp mElapsedBiomeTimeText ").find("text «00:12.25»"), std::string::npos) << run.mOutput;
    const std::string build = run.Line("comp mBuildNumberText ");
    EXPECT_NE(build.find("opacity 0.3 target 0.3 pos 1900 30 "), std::string::npos) << build;
    EXPECT_NE(build.find("v0.90279»"), std::string::npos) << build;
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(run.Line("comp ").rfind("comp mSubtitlesABacking ", 0), 0u) << "declaration order";

    // A run time of 0 leaves the text; the wider window moves the build text by twice its margin.
    EXPECT_NE(run.Line("comp mElapsedRunTimeText ", 1).find("text «01:15.50»"), std::string::npos) << run.mOutput;
    EXPECT_NE(run.Line("comp mElapsedBiomeTimeText ", 1).find("text «00:03.00»"), std::string::npos);
    // 2540 is 20 short of the new width of 2560, and 640 more than the first dump's 1900.
    EXPECT_NE(run.Line("comp mBuildNumberText ", 1).find(" pos 2540 30 "), std::string::npos) << run.mOutput;
}

TEST_F(HudRunTest, TheStorytellersLineShowsOnLineBAndFadesAfterItEnds)
{
    // The first dump catches the line being spoken, the second comes 120 steps later.
    const test::ToolRun run = Run("speak /VO/Storyteller_0001\n"
                                  "step 1\n"
                                  "dump\n"
                                  "step 120\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string shown = run.Line("comp mSubtitlesB ");
    EXPECT_NE(shown.find("target 1 "), std::string::npos) << shown;
    EXPECT_NE(shown.find("text «The road was long, and she walked it alone.»"), std::string::npos) << shown;
    const std::string ended = run.Line("comp mSubtitlesB ", 1);
    EXPECT_NE(ended.find("target 0 "), std::string::npos) << ended;
    EXPECT_NE(run.Line("comp mSubtitlesA ").find("text «»"), std::string::npos) << "line A is the hero's";
}

// The music starts by the event's path, as the help names it, or by its cue; an unknown one says so.
TEST_F(HudRunTest, MusicStartsByItsEventPathOrItsCue)
{
    const test::ToolRun run = Run("music event:/Music/Theme\n"
                                  "step 1\n"
                                  "music /Music/Theme\n"
                                  "step 1\n"
                                  "music event:/Music/Nowhere\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Exactly one refusal means that both spellings of the known event were accepted.
    EXPECT_EQ(run.LinesStartingWith("no music "), (std::vector<std::string>{"no music event:/Music/Nowhere"}))
        << run.mOutput;
}

}  // namespace
}  // namespace vel
