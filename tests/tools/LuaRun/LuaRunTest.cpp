// The LuaRun tool, started as a program on the fixture scripts in tests/data/Scripts/LuaRun.
#include "Support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vel
{
namespace
{

// The build puts the tools in tools/ beside this test program's folder.
std::string LuaRunPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "tools" / "LuaRun").string();
}

struct RunResult
{
    int mExitCode = -1;
    std::string mOutput;
};

RunResult RunLuaRun(const std::vector<std::string>& arguments)
{
    const test::TempDir folder;
    const std::string outputPath = folder.File("output.txt");
    std::vector<std::string> texts = {LuaRunPath()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    RunResult result;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    result.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.mOutput = folder.Read("output.txt");
    return result;
}

TEST(LuaRunTest, AStateHoldsTheEngineLibraries)
{
    const RunResult run = RunLuaRun({test::DataPath("Scripts/LuaRun/Libraries.lua")});
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("libraries: _G bit32 coroutine debug luabins math string table utf8"), std::string::npos)
        << run.mOutput;
}

TEST(LuaRunTest, AFailingFileIsReportedAndExitsWithSix)
{
    const RunResult run = RunLuaRun({"--scripts", "/scripts", test::DataPath("Scripts/LuaRun/Libraries.lua"),
                                     test::DataPath("Scripts/LuaRun/Failing.lua")});
    EXPECT_EQ(run.mExitCode, 6);
    for (const char* expected : {"libraries: ", "before the failure", "Failed to compile bytes",
                                 "Script error: \r\n/scripts\\Failing.lua:3: attempt to index field 'exits'",
                                 "Assertion \"Script Error\" at Failing.lua:3"})
        EXPECT_NE(run.mOutput.find(expected), std::string::npos) << expected << "\n" << run.mOutput;
    EXPECT_EQ(run.mOutput.find("never printed"), std::string::npos);
}

TEST(LuaRunTest, TheUtf8CaseTablePasses)
{
    const RunResult run = RunLuaRun({test::DataPath("Scripts/LuaRun/Utf8Cases.lua")});
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("utf8 cases: 31 passed, 0 failed"), std::string::npos) << run.mOutput;
}

TEST(LuaRunTest, ItNeedsAFile)
{
    EXPECT_EQ(RunLuaRun({"--verbose"}).mExitCode, 2);
    EXPECT_EQ(RunLuaRun({"--unknown", "x.lua"}).mExitCode, 2);
    EXPECT_EQ(RunLuaRun({test::DataPath("Scripts/LuaRun/Missing.lua")}).mExitCode, 6);
}

}  // namespace
}  // namespace vel
