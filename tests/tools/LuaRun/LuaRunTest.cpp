// The LuaRun tool, started as a program on the fixture scripts in tests/data/Scripts/LuaRun.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Starts the tool afresh for each case and judges it from outside, by its exit code and by text
// found in its output. The helper merges the error output into the captured text, so a script's
// prints and the failure reports are searched as one string. The cases expect 0 when the scripts
// ran through, 6 when a script failed or could not be loaded, and 2 when the command line was
// refused.
test::ToolRun RunLuaRun(const std::vector<std::string>& arguments)
{
    return test::RunTool("LuaRun", arguments, test::ToolErrors::Merge);
}

TEST(LuaRunTest, AStateHoldsTheEngineLibraries)
{
    const test::ToolRun run = RunLuaRun({test::DataPath("Scripts/LuaRun/Libraries.lua")});
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("libraries: _G bit32 coroutine debug luabins math string table utf8"), std::string::npos)
        << run.mOutput;
}

TEST(LuaRunTest, AFailingFileIsReportedAndExitsWithSix)
{
    const test::ToolRun run = RunLuaRun({"--scripts", "/scripts", test::DataPath("Scripts/LuaRun/Libraries.lua"),
                                         test::DataPath("Scripts/LuaRun/Failing.lua")});
    EXPECT_EQ(run.mExitCode, 6);
    // "libraries: " shows that the file before the failing one still ran. The script error carries
    // the folder given with --scripts in place of the fixture's real one, which keeps the expected
    // text the same on every machine.
    for (const char* expected : {"libraries: ", "before the failure", "Failed to compile bytes",
                                 "Script error: \r\n/scripts\\Failing.lua:3: attempt to index field 'exits'",
                                 "Assertion \"Script Error\" at Failing.lua:3"})
        EXPECT_NE(run.mOutput.find(expected), std::string::npos) << expected << "\n" << run.mOutput;
    EXPECT_EQ(run.mOutput.find("never printed"), std::string::npos);
}

TEST(LuaRunTest, TheUtf8CaseTablePasses)
{
    const test::ToolRun run = RunLuaRun({test::DataPath("Scripts/LuaRun/Utf8Cases.lua")});
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_NE(run.mOutput.find("utf8 cases: 31 passed, 0 failed"), std::string::npos) << run.mOutput;
}

TEST(LuaRunTest, VerboseTracesScriptCalls)
{
    const test::ToolRun run = RunLuaRun({"--verbose", test::DataPath("Scripts/LuaRun/Traced.lua")});
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    // The number 40 is a line of Traced.lua, so adding or removing lines above it in the fixture
    // breaks these texts.
    for (const char* expected :
         {"verbose:\ttrue", "OpenDoor( door = { Name = Door01, }, instant = false ) [Traced, Ln 40]",
          "traced line:\t40", "after Random:\t40"})
        EXPECT_NE(run.mOutput.find(expected), std::string::npos) << expected << "\n" << run.mOutput;
    // The open parenthesis matters: "after Random:" is expected in the output, while a traced call
    // would read "Random(".
    EXPECT_EQ(run.mOutput.find("Random("), std::string::npos) << run.mOutput;

    // Without it the tracer is not there, so a traced script fails.
    EXPECT_EQ(RunLuaRun({test::DataPath("Scripts/LuaRun/Traced.lua")}).mExitCode, 6);
}

TEST(LuaRunTest, ItNeedsAFile)
{
    EXPECT_EQ(RunLuaRun({"--verbose"}).mExitCode, 2);
    EXPECT_EQ(RunLuaRun({"--unknown", "x.lua"}).mExitCode, 2);
    EXPECT_EQ(RunLuaRun({test::DataPath("Scripts/LuaRun/Missing.lua")}).mExitCode, 6);
}

}  // namespace
}  // namespace vel
