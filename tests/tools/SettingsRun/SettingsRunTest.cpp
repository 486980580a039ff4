// The SettingsRun tool, started as a program over the demo content: the pause screen over the
// courtyard, its exit hint and confirmation, and the settings screen it opens.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class SettingsRunTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& script) const
    {
        mFolder.Write("script.txt", script);
        return test::RunTool("SettingsRun",
                             {test::DataPath("../../Content"), "Courtyard01", "--script", mFolder.File("script.txt"),
                              "--option", "TextDebugShowIds=true", "--option", "ValidCheckpoint=true"},
                             test::ToolErrors::Discard);
    }
    // The index of the first line at or after `from` that starts with `prefix`; npos without one.
    static size_t Find(const test::ToolRun& run, const std::string& prefix, size_t from = 0)
    {
        for (size_t i = from; i < run.mLines.size(); ++i)
            if (run.mLines[i].rfind(prefix, 0) == 0)
                return i;
        return std::string::npos;
    }

    test::TempDir mFolder;
};

TEST_F(SettingsRunTest, ThePauseScreenStopsTheWorldAndItsExitLeavesForTheMainMenu)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "dump\n"
                                  "select mExitButton\n"
                                  "minutes 120\n"
                                  "step 1\n"
                                  "dump\n"
                                  "minutes 0\n"
                                  "press mExitButton\n"
                                  "press mConfirmButton\n"
                                  "step 5\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t pushed = Find(run, "push PauseScreen 0x100003");
    ASSERT_NE(pushed, std::string::npos) << run.mOutput;
    const size_t stopped = Find(run, "world frames ", pushed);
    ASSERT_NE(stopped, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[stopped].find(" running 0 "), std::string::npos) << run.mLines[stopped];
    const size_t hint = Find(run, "comp mLastSaveTimeHint ", stopped);
    ASSERT_NE(hint, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[hint].find("«PauseScreen_ValidCheckpoint2PauseScreen_ExitConfirm_LastSavePluralHours»"),
              std::string::npos)
        << run.mLines[hint];
    const size_t dialog = Find(run, "dialog PauseScreen_ExitConfirm_ValidCheckpoint_Recent", hint);
    ASSERT_NE(dialog, std::string::npos) << run.mOutput;
    const size_t cleared = Find(run, "world-clear", dialog);
    ASSERT_NE(cleared, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "push MainMenuScreen 0x20003", dialog), std::string::npos) << run.mOutput;
}

TEST_F(SettingsRunTest, SettingsOpenOverThePauseAndClosingThemRefreshesTheScripts)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "dump\n"
                                  "press mCancelButton\n"
                                  "step 20\n"
                                  "control Cancel\n"
                                  "step 40\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t settings = Find(run, "push MiscSettingsScreen 0x80040b");
    ASSERT_NE(settings, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "category 1024 rows 0 first 0 visible 10", settings), std::string::npos) << run.mOutput;
    const size_t refreshed = Find(run, "call UpdateConfigOptionCache", settings);
    ASSERT_NE(refreshed, std::string::npos) << run.mOutput;
    const size_t closed = Find(run, "pop MiscSettingsScreen", settings);
    ASSERT_NE(closed, std::string::npos) << run.mOutput;
    const size_t resumed = Find(run, "pop PauseScreen", closed);
    ASSERT_NE(resumed, std::string::npos) << run.mOutput;
    const size_t world = Find(run, "world frames ", resumed);
    ASSERT_NE(world, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[world].find(" running 1 "), std::string::npos) << run.mLines[world];
}

}  // namespace
}  // namespace vel
