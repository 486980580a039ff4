// The ControlsDump tool, started as a program with a per-user folder of its own.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs in a test share the per-user folder, so a file written with --save can be read by a later
// --load. Another test starts with an empty folder.
class ControlsDumpTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::vector<std::string>& arguments) { return test::RunTool("ControlsDump", arguments); }

    test::TempDir mFolder;
    test::ScopedEnv mDataHome{"XDG_DATA_HOME", mFolder.Path().c_str()};
};

TEST_F(ControlsDumpTest, TheDefaultsListEveryControlInRegistrationOrder)
{
    const test::ToolRun run = Run({});
    ASSERT_EQ(run.mExitCode, 0);
    // 34 controls are numbered from 0 to 33, which fits the first and last line checked below.
    ASSERT_EQ(run.mLines.size(), 34u);
    EXPECT_EQ(run.mLines.front().rfind("control 0 MoveUp ", 0), 0u);
    EXPECT_EQ(run.mLines.back().rfind("control 33 ExorcismRight ", 0), 0u);
    EXPECT_EQ(run.Line("control 23 "),
              "control 23 Attack1 keys 81 mouse -1 pad 51 1 defaults keys 81 mouse -1 pad 51 1 "
              "category World token {A1} share - - nopad 0 enabled 1");
    EXPECT_EQ(run.Line("control 28 "), "control 28 Rush keys 32,129 mouse -1 pad 50 1 defaults keys 32,129 mouse -1 "
                                       "pad 50 1 category World token {RU} share - - nopad 0 enabled 1");
    // The bindings in use come before "defaults" and the built-in ones after it. They need not
    // agree: for MoveUp, which has nopad 1, the second pad number is 0 in use and 1 in the
    // defaults.
    EXPECT_EQ(run.Line("control 0 "), "control 0 MoveUp keys 87 mouse -1 pad 48 0 defaults keys 87 mouse -1 pad 48 1 "
                                      "category World token {UP} share - - nopad 1 enabled 1");
    EXPECT_EQ(run.Line("control 17 "), "control 17 MenuUp keys - mouse 5 pad 76 0 defaults keys - mouse 5 pad 76 0 "
                                       "category Menu token {MU} share - - nopad 0 enabled 1");
}

// Attack1 and Rush trade places: Attack1 goes from pad 51 to 50 and Rush from 50 to 51. The text
// searched for ends at "defaults", so only the binding in use is checked.
TEST_F(ControlsDumpTest, ASwitchProPadSwapsTheFaceButtons)
{
    const test::ToolRun run = Run({"--switch"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_NE(run.Line("control 23 Attack1 ").find(" pad 50 1 defaults"), std::string::npos);
    EXPECT_NE(run.Line("control 24 Attack2 ").find(" pad 53 1 defaults"), std::string::npos);
    EXPECT_NE(run.Line("control 25 Attack3 ").find(" pad 52 1 defaults"), std::string::npos);
    EXPECT_NE(run.Line("control 28 Rush ").find(" pad 51 1 defaults"), std::string::npos);
}

TEST_F(ControlsDumpTest, SavingRushWritesFortyTwoBytes)
{
    const test::ToolRun run = Run({"--save", "Profile1", "Rush"});
    ASSERT_EQ(run.mExitCode, 0);
    const std::string path = mFolder.Path() + "/Orvane II/Profile1.ctrls";
    // The line gives the path, the size and the contents in hex: 84 digits for 42 bytes.
    EXPECT_EQ(run.Line("file "), "file " + path +
                                     " 42 564B4231010000000100000004000000527573680200000020000000A0000000001000000000"
                                     "00000100");
    // A control name that does not exist ends with exit code 1, a missing control name with 2.
    EXPECT_EQ(Run({"--save", "Profile1", "Nobody"}).mExitCode, 1);
    EXPECT_EQ(Run({"--save", "Profile1"}).mExitCode, 2);
}

TEST_F(ControlsDumpTest, AChangedFileAppliesOnlyAtAViewedRevision)
{
    // Saved with the swapped buttons, so the file holds pad 51 for Rush. The runs below start
    // without --switch, where Rush is on 50, so the pad number tells whether the file was applied.
    ASSERT_EQ(Run({"--switch", "--save", "Profile1", "Rush"}).mExitCode, 0);
    const test::ToolRun unviewed = Run({"--load", "Profile1", "--viewed", "0"});
    EXPECT_EQ(unviewed.Line("load "), "load 3");
    // The index 1 takes the second line for Rush in the output. With viewed revision 0 it still
    // shows pad 50, although the load result is 3 just as in the run that applies the file.
    EXPECT_NE(unviewed.Line("control 28 Rush ", 1).find(" pad 50 1 defaults"), std::string::npos);
    const test::ToolRun viewed = Run({"--load", "Profile1", "--viewed", "90279"});
    EXPECT_EQ(viewed.Line("load "), "load 3");
    EXPECT_NE(viewed.Line("control 28 Rush ", 1).find(" pad 51 1 defaults keys 32,129 mouse -1 pad 50 1"),
              std::string::npos);
    // Profile2 was never saved, which gives 1. With AllowSaveLoad off the result is 0 even though
    // the file of Profile1 exists.
    EXPECT_EQ(Run({"--load", "Profile2"}).Line("load "), "load 1");
    EXPECT_EQ(Run({"--option", "AllowSaveLoad=false", "--load", "Profile1"}).Line("load "), "load 0");
}

}  // namespace
}  // namespace vel
