// The ControlsDump tool, started as a program with a per-user folder of its own.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vel
{
namespace
{

// The build puts the tools in tools/ beside this test program's folder.
std::string ControlsDumpPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "tools" / "ControlsDump").string();
}

struct DumpResult
{
    int mExitCode = -1;
    std::vector<std::string> mLines;

    // The first line that starts with `prefix`, or "" without one.
    std::string Line(const std::string& prefix, size_t skip = 0) const
    {
        for (const std::string& line : mLines)
        {
            if (line.rfind(prefix, 0) == 0 && skip-- == 0)
                return line;
        }
        return "";
    }
};

class ControlsDumpTest : public testing::Test
{
protected:
    DumpResult Run(const std::vector<std::string>& arguments)
    {
        const std::string outputPath = mFolder.File("output.txt");
        std::vector<std::string> texts = {ControlsDumpPath()};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        DumpResult result;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return result;
        int status = 0;
        waitpid(pid, &status, 0);
        result.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream output(mFolder.Read("output.txt"));
        for (std::string line; std::getline(output, line);)
            result.mLines.push_back(line);
        return result;
    }

    test::TempDir mFolder;
    test::ScopedEnv mDataHome{"XDG_DATA_HOME", mFolder.Path().c_str()};
};

TEST_F(ControlsDumpTest, TheDefaultsListEveryControlInRegistrationOrder)
{
    const DumpResult run = Run({});
    ASSERT_EQ(run.mExitCode, 0);
    ASSERT_EQ(run.mLines.size(), 34u);
    EXPECT_EQ(run.mLines.front().rfind("control 0 MoveUp ", 0), 0u);
    EXPECT_EQ(run.mLines.back().rfind("control 33 ExorcismRight ", 0), 0u);
    EXPECT_EQ(run.Line("control 23 "),
              "control 23 Attack1 keys 81 mouse -1 pad 51 1 defaults keys 81 mouse -1 pad 51 1 "
              "category World token {A1} share - - nopad 0 enabled 1");
    EXPECT_EQ(run.Line("control 28 "), "control 28 Rush keys 32,129 mouse -1 pad 50 1 defaults keys 32,129 mouse -1 "
                                       "pad 50 1 category World token {RU} share - - nopad 0 enabled 1");
    EXPECT_EQ(run.Line("control 0 "), "control 0 MoveUp keys 87 mouse -1 pad 48 0 defaults keys 87 mouse -1 pad 48 1 "
                                      "category World token {UP} share - - nopad 1 enabled 1");
    EXPECT_EQ(run.Line("control 17 "), "control 17 MenuUp keys - mouse 5 pad 76 0 defaults keys - mouse 5 pad 76 0 "
                                       "category Menu token {MU} share - - nopad 0 enabled 1");
}

TEST_F(ControlsDumpTest, ASwitchProPadSwapsTheFaceButtons)
{
    const DumpResult run = Run({"--switch"});
    ASSERT_EQ(run.mExitCode, 0);
    EXPECT_NE(run.Line("control 23 Attack1 ").find(" pad 50 1 defaults"), std::string::npos);
    EXPECT_NE(run.Line("control 24 Attack2 ").find(" pad 53 1 defaults"), std::string::npos);
    EXPECT_NE(run.Line("control 25 Attack3 ").find(" pad 52 1 defaults"), std::string::npos);
    EXPECT_NE(run.Line("control 28 Rush ").find(" pad 51 1 defaults"), std::string::npos);
}

TEST_F(ControlsDumpTest, SavingRushWritesFortyTwoBytes)
{
    const DumpResult run = Run({"--save", "Profile1", "Rush"});
    ASSERT_EQ(run.mExitCode, 0);
    const std::string path = mFolder.Path() + "/Orvane II/Profile1.ctrls";
    EXPECT_EQ(run.Line("file "), "file " + path +
                                     " 42 564B4231010000000100000004000000527573680200000020000000A0000000001000000000"
                                     "00000100");
    EXPECT_EQ(Run({"--save", "Profile1", "Nobody"}).mExitCode, 1);
    EXPECT_EQ(Run({"--save", "Profile1"}).mExitCode, 2);
}

TEST_F(ControlsDumpTest, AChangedFileAppliesOnlyAtAViewedRevision)
{
    ASSERT_EQ(Run({"--switch", "--save", "Profile1", "Rush"}).mExitCode, 0);
    const DumpResult unviewed = Run({"--load", "Profile1", "--viewed", "0"});
    EXPECT_EQ(unviewed.Line("load "), "load 3");
    EXPECT_NE(unviewed.Line("control 28 Rush ", 1).find(" pad 50 1 defaults"), std::string::npos);
    const DumpResult viewed = Run({"--load", "Profile1", "--viewed", "90279"});
    EXPECT_EQ(viewed.Line("load "), "load 3");
    EXPECT_NE(viewed.Line("control 28 Rush ", 1).find(" pad 51 1 defaults keys 32,129 mouse -1 pad 50 1"),
              std::string::npos);
    EXPECT_EQ(Run({"--load", "Profile2"}).Line("load "), "load 1");
    EXPECT_EQ(Run({"--option", "AllowSaveLoad=false", "--load", "Profile1"}).Line("load "), "load 0");
}

}  // namespace
}  // namespace vel
