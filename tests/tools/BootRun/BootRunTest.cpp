// The BootRun tool on the demo content, started as a program: the game boots headless as the game
// program boots it, and the tool's report shows the launch screen's states, the screen stack, the
// load screens and the maps the world starts.
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs the tool on the Content folder that lies beside the test program's folder: a program in
// /b/tests uses /b/Content. The content path comes first and the test's own arguments follow it.
test::ToolRun Boot(const std::vector<std::string>& extra)
{
    const std::filesystem::path content = std::filesystem::path(test::TestProgramFolder()).parent_path() / "Content";
    std::vector<std::string> arguments = {content.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return test::RunTool("BootRun", arguments, test::ToolErrors::Discard);
}

// The indices of the lines, in the order given; npos for a missing one.
std::vector<size_t> Indices(const test::ToolRun& run, const std::vector<std::string>& lines)
{
    std::vector<size_t> indices;
    for (const std::string& line : lines)
        indices.push_back(run.IndexOf(line));
    return indices;
}

// Checks that every line is present and that each comes after the one before it; other lines may
// stand in between. The comparison is strict, so the same text given twice in a row fails. A
// missing line ends only this helper, and the calling test goes on.
void ExpectInOrder(const test::ToolRun& run, const std::vector<std::string>& lines)
{
    const std::vector<size_t> indices = Indices(run, lines);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Presence is checked first because npos is the largest index and would otherwise pass as
        // "later" than any line before it.
        ASSERT_NE(indices[i], std::string::npos) << lines[i] << "\n" << run.mOutput;
        if (i > 0)
        {
            EXPECT_LT(indices[i - 1], indices[i]) << lines[i - 1] << " before " << lines[i] << "\n" << run.mOutput;
        }
    }
}

TEST(BootRunTest, TheDefaultBootRunsThroughTheStatesToTheMainMenu)
{
    // The announcement screen is closed by the tool so that the main menu can follow it.
    const test::ToolRun run = Boot({"--until", "main-menu", "--close-announcement"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ExpectInOrder(run, {"screen push LaunchScreen", "state BootLoad", "screen push GameplayScreen",
                        "screen push InGameUI", "state FirstLoad", "state Outro", "state Exiting",
                        "screen pop LaunchScreen", "screen push AnnouncementScreen", "screen push MainMenuScreen"});
    EXPECT_FALSE(run.Has("world start F_Opening01")) << "the shell loads no map";
    float last = 0.0f;
    const std::vector<std::string> fills = run.LinesStartingWith("progress ");
    // Without a progress line the loop below would prove nothing.
    ASSERT_FALSE(fills.empty());
    for (const std::string& line : fills)
    {
        float fill = -1.0f;
        ASSERT_EQ(sscanf(line.c_str(), "progress %f", &fill), 1) << line;
        // Equal values are allowed, so the bar may stand still. As last starts at 0, the first
        // value cannot be negative either.
        EXPECT_GE(fill, last) << "the bar never falls";
        EXPECT_LE(fill, 1.0f);
        last = fill;
    }
}

TEST(BootRunTest, PlayFromTheMainMenuLoadsTheOpeningMapBehindALoadScreen)
{
    // Needs the main menu first, so the announcement is closed here too. The load screen has to be
    // gone before the world starts.
    const test::ToolRun run = Boot({"--close-announcement", "--play", "--until", "world-start"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ExpectInOrder(run, {"screen push MainMenuScreen", "screen push LoadScreen", "load screen jobs 5", "load finished 1",
                        "screen pop LoadScreen", "world start F_Opening01"});
}

TEST(BootRunTest, ADirectLoadStartsItsMapWithoutTheMainMenuAndFallsBackForAMissingOne)
{
    // Switching off DirectLoadShell makes the boot go to the map named by DirectLoad, and the
    // launch screen is popped before that map starts.
    const test::ToolRun direct =
        Boot({"--option", "DirectLoadShell=false", "--option", "DirectLoad=Courtyard01", "--until", "world-start"});
    ASSERT_EQ(direct.mExitCode, 0) << direct.mOutput;
    ExpectInOrder(direct, {"state FirstLoad", "state Outro", "screen pop LaunchScreen", "world start Courtyard01"});
    EXPECT_FALSE(direct.Has("screen push MainMenuScreen")) << direct.mOutput;
    EXPECT_FALSE(direct.Has("screen push LoadScreen")) << "the launch screen shows the direct load itself";

    // A map that does not exist is not fatal: the tool reports the mismatch, exits with 0 and
    // starts the opening map instead of Nope.
    const test::ToolRun missing =
        Boot({"--option", "DirectLoadShell=false", "--option", "DirectLoad=Nope", "--until", "world-start"});
    ASSERT_EQ(missing.mExitCode, 0) << missing.mOutput;
    ExpectInOrder(missing, {"ASSERT Filename and MapName mismatch F_Opening01 != Nope", "world start F_Opening01"});
}

TEST(BootRunTest, AMapChangeAfterADirectLoadGoesThroughOneLoadScreen)
{
    const test::ToolRun run = Boot({"--option", "DirectLoadShell=false", "--option", "DirectLoad=Courtyard01",
                                    "--change-map", "Crypt01", "--until", "load-finished"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ExpectInOrder(run, {"world start Courtyard01", "screen push LoadScreen", "load screen jobs 5", "load finished 1",
                        "world start Crypt01"});
    // The direct load of Courtyard01 prints no such line, so the single one belongs to the change
    // to Crypt01.
    EXPECT_EQ(run.LinesStartingWith("load finished ").size(), 1u);
}

TEST(BootRunTest, BadArgumentsAreAUsageError)
{
    // Boot always passes a content folder, so the case without any arguments calls the tool
    // directly.
    EXPECT_EQ(test::RunTool("BootRun", {}, test::ToolErrors::Discard).mExitCode, 2);
    EXPECT_EQ(Boot({"--until", "never"}).mExitCode, 2);
    EXPECT_EQ(Boot({"--steps", "0"}).mExitCode, 2);
    // One step is a valid count, so the unknown option is the only error in this command line.
    EXPECT_EQ(Boot({"--option", "NoSuchOption=1", "--steps", "1"}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
