/*
 * Checks the text that ScriptManager::LogScriptDebugInfo writes to the log about the Lua globals.
 * Log capture starts before the call, and the dump needs both its option switched on and a world
 * frame count above 0, which SetUp provides.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/LogCapture.h"

#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{

class ScriptDebugViewsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedDump = ConfigOptions::LogLuaMemoryDump;
        ConfigOptions::LogLuaMemoryDump = true;
        mHost.GetWorld().mFrameCount = 1;
    }
    void TearDown() override { ConfigOptions::LogLuaMemoryDump = mSavedDump; }

    test::ScriptTestHost mHost;
    bool mSavedDump = false;
};

TEST_F(ScriptDebugViewsTest, TheDumpCountsTablesAndStrings)
{
    // Counts include nested tables: BarWatch has Alpha, Name, Inner and the x inside it, so 4
    // entries, with string length 3 + 5 = 8 for 'abc' and 'hello'. Loop has n and me, 2 entries.
    ASSERT_TRUE(mHost.Run("BarWatch = { Alpha = 1.2, Name = 'abc', Inner = { x = 'hello' } }\n"
                          "Loop = { n = 1 } Loop.me = Loop\n"
                          "Word = 'four' Flag = true Count = 3"));
    LogCapture capture;
    ScriptManager::LogScriptDebugInfo();
    for (const char* expected : {"==== Script Debug Info ==== ", "Lua Memory: {", "} kb",
                                 "Lua Variables:", "BarWatch = {{ entries: 4, strLen:8 }",
                                 // A table that holds itself is counted once.
                                 "Loop = {{ entries: 2, strLen:0 }", "Word = 4b", "Flag = true", "Count = 3",
                                 "Total Entries: ", "==== End Script Debug Info ==== "})
        EXPECT_TRUE(capture.Contains(expected)) << expected;
    // Functions and the skipped globals are left out.
    EXPECT_FALSE(capture.Contains("debug = "));
    EXPECT_FALSE(capture.Contains("print = "));
}

TEST_F(ScriptDebugViewsTest, TheDumpWaitsForItsOptionAndARunningWorld)
{
    LogCapture capture;
    // One condition is missing per call: first the option, then the running world.
    ConfigOptions::LogLuaMemoryDump = false;
    ScriptManager::LogScriptDebugInfo();
    ConfigOptions::LogLuaMemoryDump = true;
    mHost.GetWorld().mFrameCount = 0;
    ScriptManager::LogScriptDebugInfo();
    EXPECT_FALSE(capture.Contains("Script Debug Info"));
}

TEST_F(ScriptDebugViewsTest, NamesAndValuesAreLoggedAsPlainText)
{
    // Percent signs would be read as format directives if the text were used as a format string;
    // the 2b is the length of '%d'.
    ASSERT_TRUE(mHost.Run("_G[ '%s%n' ] = '%d'"));
    LogCapture capture;
    ScriptManager::LogScriptDebugInfo();
    EXPECT_TRUE(capture.Contains("%s%n = 2b"));
}

}  // namespace
}  // namespace vel
