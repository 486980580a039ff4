// The MenuProbe tool on the menus of tests/data/Menus: a layout's title and list, the vertical
// cycle after the interact delay, the first free-form push after mouse use, the close triggers in
// both orders and a missing layout.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Plays a scripted input sequence against one menu layout and checks the lines that the tool
// prints for each update. RunMenu writes the script to a temporary file, one entry per line, puts
// the fixed arguments in front of the caller's options and runs the tool while the folder still
// exists. Script entries begin with the number of the update they act in, and AtUpdate reads a
// value back from the block of such an update. Checks on order compare line positions instead.
test::ToolRun RunMenu(const std::string& layout, const std::vector<std::string>& script,
                      std::vector<std::string> arguments = {})
{
    test::TempDir folder;
    std::string text;
    for (const std::string& line : script)
        text += line + "\n";
    folder.Write("script.txt", text);
    arguments.insert(arguments.begin(), {test::DataPath("Menus"), layout, "--script", folder.File("script.txt")});
    return test::RunTool("MenuProbe", arguments, test::ToolErrors::Discard);
}

// The value of `prefix` (e.g. "mouseover ") in the block of update `update`.
std::string AtUpdate(const test::ToolRun& run, int update, const std::string& prefix)
{
    const size_t start = run.IndexOf("update " + std::to_string(update));
    // The block ends at the next line that starts with "update ". Searching backwards from
    // position 0 can match only at the start of a line, so this is a prefix test: "mouseover
    // Button0" with the prefix "mouseover " gives "Button0". The first match wins, and "(none)"
    // stays distinct from the "-" that the tool itself prints.
    for (size_t i = start + 1; i < run.mLines.size() && run.mLines[i].rfind("update ", 0) != 0; ++i)
        if (run.mLines[i].rfind(prefix, 0) == 0)
            return run.mLines[i].substr(prefix.size());
    return "(none)";
}

TEST(MenuProbeTest, ALayoutStylesTheTitleAndAddsItsListAfterTheCodeMadeComponents)
{
    const test::ToolRun run = RunMenu("BarMenu", {});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("title «Bar Title» font MonospaceTypewriterBold colour 255 0 0 255")) << run.mOutput;
    EXPECT_TRUE(run.Has("component 4 TitleText type 129")) << run.mOutput;
    // The list follows the title at index 4, so Items[0] to Items[2] are components 5 to 7.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(run.Has("component " + std::to_string(5 + i) + " Items[" + std::to_string(i) + "] type 129"))
            << run.mOutput;
}

TEST(MenuProbeTest, TheVerticalCycleWaitsOutTheDelayThenWalksAndWraps)
{
    // Each key goes up one update after it went down, so the later presses count as separate
    // pushes.
    const test::ToolRun run =
        RunMenu("CycleMenu",
                {"5 key down Down", "6 key up Down", "40 key down Down", "41 key up Down", "45 key down Down",
                 "46 key up Down", "50 key down Up", "51 key up Up", "55 key down Up", "56 key up Up"},
                {"--buttons", "3", "--updates", "60"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The push at update 5 is dropped, not kept for later: nothing is selected right up to update
    // 39.
    EXPECT_EQ(AtUpdate(run, 39, "mouseover "), "-") << "Down within the first 0.5 s changes nothing";
    // With nothing selected, the first accepted Down lands on the first button instead of stepping
    // past it. From there the pushes at 45, 50 and 55 go to Button1, back to Button0 and round to
    // Button2.
    EXPECT_EQ(AtUpdate(run, 40, "mouseover "), "Button0");
    EXPECT_EQ(AtUpdate(run, 40, "cursor "), "960 300");
    EXPECT_EQ(AtUpdate(run, 45, "mouseover "), "Button1");
    EXPECT_EQ(AtUpdate(run, 50, "mouseover "), "Button0");
    EXPECT_EQ(AtUpdate(run, 55, "mouseover "), "Button2") << "Up from the first wraps to the last";
}

TEST(MenuProbeTest, AfterMouseUseTheFirstPushOnlyFindsTheDefaultSelection)
{
    const test::ToolRun run = RunMenu(
        "GridMenu", {"5 key down Right", "6 key up Right", "10 key down Right", "11 key up Right"}, {"--buttons", "6"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The cursor is still at the origin just before the first push, so the move checked next comes
    // from that push.
    EXPECT_EQ(AtUpdate(run, 4, "cursor "), "0 0");
    EXPECT_EQ(AtUpdate(run, 5, "cursor "), "480 400") << "onto Button0, the default selection";
    EXPECT_EQ(AtUpdate(run, 10, "selected "), "Button1") << "then the next button of the row";
}

TEST(MenuProbeTest, CloseTriggersFollowTheOffTransition)
{
    const test::ToolRun slow = RunMenu("BarMenu", {"2 exit"}, {"--updates", "30"});
    ASSERT_EQ(slow.mExitCode, 0) << slow.mOutput;
    // A smaller line index means printed earlier, so the menu reports itself open before the first
    // update.
    EXPECT_LT(slow.IndexOf("trigger OnMenuOpened BarMenu"), slow.IndexOf("update 0"));
    const size_t closed = slow.IndexOf("trigger OnMenuClosed BarMenu");
    const size_t finished = slow.IndexOf("trigger OnMenuCloseFinished BarMenu");
    // The exit is scripted for update 2, so the closed trigger must come before the block of
    // update 3 begins, without waiting for the transition.
    EXPECT_LT(closed, slow.IndexOf("update 3"));
    EXPECT_LT(closed, finished);
    EXPECT_GT(finished, slow.IndexOf("update 16")) << "after the quarter second";
    // An index past the last line would also satisfy the two comparisons above; this one proves
    // that the line was printed.
    EXPECT_LT(finished, slow.mLines.size());

    // This layout gives the opposite order: the finish is reported before the close, and the menu
    // is hidden in the very update of the exit.
    const test::ToolRun quick = RunMenu("CycleMenu", {"1 exit"}, {"--updates", "3"});
    EXPECT_LT(quick.IndexOf("trigger OnMenuCloseFinished CycleMenu"), quick.IndexOf("trigger OnMenuClosed CycleMenu"))
        << quick.mOutput;
    EXPECT_EQ(AtUpdate(quick, 1, "state "), "Hidden");
}

TEST(MenuProbeTest, AMissingLayoutOnlyLogs)
{
    const test::ToolRun run = RunMenu("Nope", {});
    // A missing layout is no failure of the tool: it still exits with 0, but no menu trigger is
    // printed.
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("log Unable to find :GUI/Nope.sjson")) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("trigger").empty()) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
}

}  // namespace
}  // namespace vel
