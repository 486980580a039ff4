/*
 * Starts real command line programs and checks their exit codes, captured output and argument
 * passing, then the search for a program along PATH.
 */
#include "Platform/Os/Process.h"

#include "Platform/Os/LogCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(ProcessTest, RunProcessReturnsTheExitCodeAndCapturesOutput)
{
    test::TempDir dir;
    std::string output = dir.File("out.txt");
    // Both output streams go to the one file, in the order they were written.
    const char* arguments[] = {"-c", "echo out; echo err >&2; exit 3"};
    EXPECT_EQ(Process::RunProcess("sh", arguments, 2, output.c_str()), 3);
    EXPECT_EQ(dir.Read("out.txt"), "out\nerr\n");
}

TEST(ProcessTest, ArgumentsReachTheProgramUntouched)
{
    test::TempDir dir;
    std::string output = dir.File("out.txt");
    // printf repeats its format for each remaining argument, so every argument appears in its own
    // brackets. A shell in between would have split or expanded them.
    const char* arguments[] = {"[%s]", "a b; echo no", "$(id)", "*", "it's \"quoted\""};
    EXPECT_EQ(Process::RunProcess("printf", arguments, 5, output.c_str()), 0);
    EXPECT_EQ(dir.Read("out.txt"), "[a b; echo no][$(id)][*][it's \"quoted\"]");
}

TEST(ProcessTest, AMissingProgramIsReported)
{
    LogCapture capture;
    EXPECT_EQ(Process::RunProcess("no-such-program-here", nullptr, 0, nullptr), -1);
    EXPECT_TRUE(capture.Contains("Could not start no-such-program-here"));
    EXPECT_FALSE(Process::SpawnDetached("no-such-program-here", nullptr, 0));
    EXPECT_EQ(Process::RunProcess("", nullptr, 0, nullptr), -1);
}
TEST(ProcessTest, IsOnPathFindsOnlyExecutableFilesInPathsFolders)
{
    test::TempDir dir;
    dir.Write("tool", "#!/bin/sh\n");
    dir.Write("plain", "data\n");
    // Sets the execute permission on "tool" only; "plain" lies in the same folder without it.
    std::filesystem::permissions(dir.File("tool"), std::filesystem::perms::owner_all);
    // The search has to pass a missing folder and an empty entry before it reaches the real one.
    const std::string path = "/nonexistent-folder::" + dir.Path();
    test::ScopedEnv scoped("PATH", path.c_str());
    EXPECT_TRUE(Process::IsOnPath("tool"));
    EXPECT_FALSE(Process::IsOnPath("plain"));
    EXPECT_FALSE(Process::IsOnPath("absent"));
    EXPECT_FALSE(Process::IsOnPath(""));
    EXPECT_FALSE(Process::IsOnPath(nullptr));
    // A name with a slash is a path of its own; PATH is not searched.
    EXPECT_TRUE(Process::IsOnPath(dir.File("tool").c_str()));
    // Relative to the working directory, not to the folder on PATH.
    EXPECT_FALSE(Process::IsOnPath("./tool"));
}
}  // namespace
}  // namespace vel
