// The DialogProbe tool on the demo content, started as a program: errors reported from a worker
// thread and the main thread become dialogs one chain at a time, the save failure's world stop and
// resume, the backup restore, the delete of the failed file, the dropped and large save messages,
// the launch screen's hold, a reset during a chain, and the exit confirmation's countdown.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Feeds small scripts to the DialogProbe program and checks which dialogs its output shows, in
// which order and at which update. Probe runs a script and returns the captured output. UpdateOf
// turns a printed line into the update it belongs to, by following the "update" lines before it,
// and Count tells how many lines share a beginning. A script queues reports and key presses, and
// its "step" lines let the updates pass in which they take effect, so the expected update numbers
// follow from adding up the steps.
test::ToolRun Probe(const std::string& script)
{
    // Lives until RunTool has returned, which is as long as the tool needs the script. The
    // returned run carries the output, so the folder may go.
    const test::TempDir folder;
    folder.Write("script.txt", script);
    return test::RunTool("DialogProbe", {"--script", folder.File("script.txt")}, test::ToolErrors::Discard);
}

// The update in which `line` was first printed; -1 when it never was.
int UpdateOf(const test::ToolRun& run, const std::string& line)
{
    // A line printed before the first "update" line counts as update 0.
    int update = 0;
    for (const std::string& printed : run.mLines)
    {
        // "update " is seven characters long, so the number starts at index 7. The search ends at
        // the first match, so a line printed several times gives its earliest update.
        if (printed.rfind("update ", 0) == 0)
            update = std::stoi(printed.substr(7));
        else if (printed == line)
            return update;
    }
    return -1;
}

int Count(const test::ToolRun& run, const std::string& prefix)
{
    return static_cast<int>(run.LinesStartingWith(prefix).size());
}

TEST(DialogProbeTest, ErrorsBecomeDialogsOneChainAtATime)
{
    // The three steps are updates 1 to 3, with the first dialog up since update 1. The cancel is
    // handled at update 4, which ends the chain and restarts the world, and update 5 opens the
    // dialog for the second report.
    const test::ToolRun run = Probe("report SaveErrorGeneric thread\n"
                                    "report DataFileCorrupt\n"
                                    "step 3\n"
                                    "press cancel\n"
                                    "step 2\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(UpdateOf(run, "dialog ExitConfirmDialog key SaveErrorGeneric layout GUI/ExitConfirmDialog.sjson"), 1)
        << run.mOutput;
    EXPECT_EQ(UpdateOf(run, "world running 0"), 1);
    EXPECT_EQ(UpdateOf(run, "world running 1"), 4) << "the cancel resumes the world";
    EXPECT_EQ(UpdateOf(run, "chain ended"), 4);
    EXPECT_EQ(UpdateOf(run, "dialog MessageDialog key DataFileCorrupt layout GUI/MessageDialogLarge.sjson"), 5)
        << "the second error of the frame waits for the first chain";
    EXPECT_EQ(Count(run, "dialog "), 2);
    EXPECT_TRUE(run.Has("ASSERT SaveLoad Error: Code: SaveErrorGeneric, Message: , FileName: , Container: , "
                        "Directory: "));
}

TEST(DialogProbeTest, TheCodesTableOnTheDemoContent)
{
    // Six reports lead to six dialogs, but not one to one: the three SaveErrorPC reports show two,
    // and the last report shows two in a row, the offer to restore the backup and then the warning
    // that the restore failed. The 30 steps after a confirm leave time for a dialog to close and
    // the next to open.
    const test::ToolRun run =
        Probe("report SaveErrorCorrupt container Profiles device backup\n"
              "step\n"
              "press confirm\n"
              "step 30\n"
              "report SaveErrorPC file Profile1.v.sav\n"
              "report SaveErrorPC file Profile1.sav\n"
              "report SaveErrorPC file Controls.sjson\n"
              "step 2\n"
              "press confirm\n"
              "step 30\n"
              "press confirm\n"
              "step 30\n"
              "report SaveErrorNoSpace container Profile1 dir Saves file Run_Temp.sav device none\n"
              "step\n"
              "press confirm\n"
              "step 30\n"
              "report SaveErrorCorrupt container Profile1 file Run.sav device backup\n"
              "step\n"
              "press confirm\n"
              "step 30\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Comparing the complete list checks the order and also that no further dialog appeared.
    const std::vector<std::string> dialogs = run.LinesStartingWith("dialog ");
    EXPECT_EQ(dialogs, (std::vector<std::string>{
                           "dialog MessageDialog key ProfileErrorCorrupt layout GUI/MessageDialog.sjson",
                           "dialog MessageDialog key SaveErrorPC layout GUI/MessageDialogLarge.sjson",
                           "dialog MessageDialog key SaveErrorPC layout GUI/MessageDialogLarge.sjson",
                           "dialog ExitConfirmDialog key SaveErrorNoSpace layout GUI/ExitConfirmDialog.sjson",
                           "dialog ExitConfirmDialog key SaveFileRestoreBackup layout GUI/ExitConfirmDialog.sjson",
                           "dialog ExitConfirmDialog key SaveFileOverwriteWarningRestoreFailed layout "
                           "GUI/ExitConfirmDialog.sjson",
                       }))
        << run.mOutput;
    // Again the complete list, so a second delete of anything else would fail the test.
    EXPECT_EQ(run.LinesStartingWith("call device Delete"),
              std::vector<std::string>{"call device Delete Profile1 Saves Run_Temp.sav"})
        << "only the failed file of the record";
    // The two spaces surround an empty directory: this report names a container and a file but no
    // "dir".
    EXPECT_TRUE(run.Has("call device RestoreBackup Profile1  Run.sav"));
    // An index below the number of lines means that the line was printed at all.
    EXPECT_LT(run.IndexOf("closed MessageDialog"), run.mLines.size());
}

TEST(DialogProbeTest, ErrorsDuringTheLaunchShowOneByOneAfterItAndAResetEndsAChain)
{
    // Updates 1 and 2 pass with the launch screen up and show nothing; update 3 opens the first
    // dialog. The reset ends that chain without a key press, so the next step brings the second
    // error, and the confirm makes way for the third. The dialogs keep the order of the reports.
    const test::ToolRun run = Probe("launch on\n"
                                    "report UnsupportedControllerPC\n"
                                    "report SaveErrorGeneric\n"
                                    "report Other\n"
                                    "step 2\n"
                                    "launch off\n"
                                    "step 2\n"
                                    "reset\n"
                                    "step\n"
                                    "press confirm\n"
                                    "step\n"
                                    "step\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("dialog "),
              (std::vector<std::string>{
                  "dialog MessageDialog key UnsupportedControllerPC layout GUI/MessageDialogLarge.sjson",
                  "dialog ExitConfirmDialog key SaveErrorGeneric layout GUI/ExitConfirmDialog.sjson",
                  "dialog MessageDialog key Other layout GUI/MessageDialog.sjson",
              }))
        << run.mOutput;
    EXPECT_EQ(UpdateOf(run, "dialog MessageDialog key UnsupportedControllerPC layout GUI/MessageDialogLarge.sjson"), 3)
        << "none while the launch screen is up";
}

TEST(DialogProbeTest, AFifteenSecondCountdownCancelsOnUpdate938)
{
    // The expected updates fit 16 ms each. After update 1, 14984 ms remain, shown as 14. Update
    // 875 leaves exactly 1000, so 0 first shows at 876 with 984 left. 15000 / 16 is 937.5, so time
    // runs out at update 938. The second countdown of 100 ms is over after 7 updates, well within
    // its 30 steps.
    const test::ToolRun run = Probe("push exit-confirm ConfirmResolution countdown 15000 cancel-bound\n"
                                    "step 940\n"
                                    "push exit-confirm ConfirmResolution countdown 100\n"
                                    "step 30\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(UpdateOf(run, "countdown Reverting in 14"), 1);
    EXPECT_EQ(UpdateOf(run, "countdown Reverting in 0"), 876);
    EXPECT_EQ(UpdateOf(run, "cancel actions"), 938);
    // The second dialog is pushed without "cancel-bound", so its end must not add another of these
    // lines.
    EXPECT_EQ(Count(run, "cancel actions"), 1);
    EXPECT_EQ(Count(run, "closed ExitConfirmDialog"), 1) << "unbound, the second closes itself: " << run.mOutput;
}

TEST(DialogProbeTest, BadArgumentsAndLines)
{
    // Exit code 2 covers the three kinds of misuse: no script given, an unknown command, and a
    // known command with a word it does not take.
    EXPECT_EQ(test::RunTool("DialogProbe", {}, test::ToolErrors::Discard).mExitCode, 2);
    EXPECT_EQ(Probe("frobnicate\n").mExitCode, 2);
    EXPECT_EQ(Probe("press sideways\n").mExitCode, 2);
}

}  // namespace
}  // namespace vel
