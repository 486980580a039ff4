// The PathDump tool, started as a program on the scenes of tests/data/PathDump.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The tests run PathDump on named scene files and check the result word, the path nodes and the
// smoothed points it prints. The helper turns a scene name into its file path and lets the caller
// choose what becomes of the error output: inherited by default, merged where the message is
// judged, discarded where only the exit code counts. Simple scenes compare the whole output, while
// the others check properties that any acceptable path must have.
test::ToolRun RunScene(const std::string& name, test::ToolErrors errors = test::ToolErrors::Inherit)
{
    return test::RunTool("PathDump", {test::DataPath("PathDump/" + name + ".scene")}, errors);
}

TEST(PathDumpTest, AStraightPathKeepsItsEndAndEveryFifthNodeAndSmoothsToOneLeg)
{
    const test::ToolRun run = RunScene("Straight");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Nodes are listed from the goal back, smooth points from the start onwards. The node 1320
    // 1160 lies halfway between 1000 1000 and 1640 1320, so smoothing can drop it.
    EXPECT_EQ(run.mLines, (std::vector<std::string>{"result Found", "node 1640 1320", "node 1320 1160",
                                                    "smooth 1000 1000", "smooth 1640 1320"}));
}

TEST(PathDumpTest, AGoalWithinTheSuccessDistanceIsAlreadyReached)
{
    const test::ToolRun run = RunScene("Near");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.mLines, (std::vector<std::string>{"result AlreadyThere", "smooth 1000 1000"}));
}

TEST(PathDumpTest, APathGoesRoundAWall)
{
    const test::ToolRun run = RunScene("Wall");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("result "), "result Found");
    const std::vector<std::string> nodes = run.LinesStartingWith("node ");
    ASSERT_FALSE(nodes.empty());
    bool detours = false;
    for (const std::string& line : nodes)
    {
        // The 5 skips the word node and its space, leaving the two coordinates.
        std::istringstream in(line.substr(5));
        int x = 0;
        int y = 0;
        in >> x >> y;
        // The wall's half side and the walker's.
        EXPECT_FALSE(std::abs(x - 1200) < 80 && std::abs(y - 1000) < 80) << line;
        // One node at least 80 off the wall's row is enough: y 1080 counts, 1079 does not. Without
        // this, a path that never passed the wall would satisfy the overlap check.
        detours = detours || std::abs(y - 1000) >= 80;
    }
    EXPECT_TRUE(detours);
    // A straight path smooths to two points, so a third one means a bend.
    EXPECT_GE(run.LinesStartingWith("smooth ").size(), 3u);
}

TEST(PathDumpTest, AWalledInGoalStopsWithinTheBudget)
{
    const test::ToolRun run = RunScene("WalledIn");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::string result = run.Line("result ");
    // Which of the two ends the search is left open; what counts is that it finishes normally and
    // still gives nodes to walk.
    EXPECT_TRUE(result == "result Partial" || result == "result BackwardsProgress") << result;
    EXPECT_FALSE(run.LinesStartingWith("node ").empty());
}

TEST(PathDumpTest, AHugeLookAheadStillFindsTheOpenPath)
{
    const test::ToolRun run = RunScene("HugeLookAhead");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("result "), "result Found");
    EXPECT_EQ(run.Line("node "), "node 1640 1320");
}

TEST(PathDumpTest, ASceneItCannotReadFailsWithAMessage)
{
    const test::ToolRun unreadable = RunScene("Unreadable", test::ToolErrors::Merge);
    // Merging puts the error text into mOutput, where the next check looks for the scene's file
    // name and the 2 after it.
    EXPECT_EQ(unreadable.mExitCode, 1);
    EXPECT_NE(unreadable.mOutput.find("Unreadable.scene:2"), std::string::npos) << unreadable.mOutput;
    EXPECT_EQ(RunScene("Missing", test::ToolErrors::Discard).mExitCode, 1);
}

}  // namespace
}  // namespace vel
