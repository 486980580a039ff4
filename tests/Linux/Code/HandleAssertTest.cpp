#include "Linux/Code/HandleAssert.h"

#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/OptionSet.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/ErrorDialog.h"
#include "Linux/Code/ReporterTestSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
class HandleAssertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedUserData = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mTemp.Path());
        mRecordPath = mTemp.File("record.txt");
    }
    void TearDown() override
    {
        ClearIgnoredAsserts();
        test::DestroyTestApp();
        RenderCommands::Exit();
        sCalyxMainApp = nullptr;
        ScriptManager::HasCrashed = false;
        ConfigOptions::AutoReportAsserts = false;
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedUserData);
    }

    App* MakeApp()
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        return App::Instance();
    }

    bool ReporterRan() const { return FileSystem::Exists(mRecordPath); }

    test::TempDir mTemp;
    test::ScopedReporterFolder mFolder;
    std::string mRecordPath;
    std::string mSavedUserData;
};

TEST_F(HandleAssertTest, KeysIgnoreDigitsOrUseThePlace)
{
    EXPECT_EQ(GetAssertKey("Missing 12 of 40 frames", "a.cpp", 1), GetAssertKey("Missing 3 of 7 frames", "b.cpp", 9));
    EXPECT_NE(GetAssertKey("Missing 12 of 40 frames", "a.cpp", 1), GetAssertKey("Missing frames", "a.cpp", 1));
    // Only the first 2048 characters count.
    const std::string longText(2048, 'x');
    EXPECT_EQ(GetAssertKey((longText + "tail one").c_str(), "", 0), GetAssertKey((longText + "other").c_str(), "", 0));

    // Without a message: the same file text and line, nothing else.
    static const char kFile[] = "Code/Thing.cpp";
    static const char kOtherFile[] = "Code/Thing.cpp";
    EXPECT_EQ(GetAssertKey(nullptr, kFile, 10), GetAssertKey(nullptr, kFile, 10));
    EXPECT_NE(GetAssertKey(nullptr, kFile, 10), GetAssertKey(nullptr, kFile, 11));
    EXPECT_NE(GetAssertKey(nullptr, kFile, 10), GetAssertKey(nullptr, kOtherFile, 10));
}

TEST_F(HandleAssertTest, StartsTheReporterInAssertModeWithTheErrorAndItsStack)
{
    test::ScopedEnv record("REPORTIX_RECORD", mRecordPath.c_str());
    LogCapture log;
    EXPECT_TRUE(HandleAssert("count > 0", "Value 5 out of range", "Code/Thing.cpp", 42, nullptr));
    auto seen = test::ReadReporterRecord(mRecordPath);
    EXPECT_EQ(seen["mode"], "report-assert");
    EXPECT_EQ(seen["cwd"], test::ReporterFolder());
    EXPECT_EQ(seen["Message"], "Assert Failed: count > 0. Value 5 out of range");
    EXPECT_EQ(seen["UserDataPath"], mTemp.Path());
    EXPECT_EQ(seen.count("CommandLine"), 1u);
    const std::string& stack = seen["StackTrace"];
    EXPECT_EQ(stack.rfind("File: Code/Thing.cpp: line 42\r\n\r\nStack Trace:\r\n", 0), 0u) << stack;
    // The test's own frame is named with its source; the hook's machinery is left out.
    EXPECT_NE(stack.find("StartsTheReporterInAssertModeWithTheErrorAndItsStack_Test::TestBody() in "), std::string::npos)
        << stack;
    EXPECT_EQ(stack.find("vel::HandleAssert("), std::string::npos) << stack;
    EXPECT_TRUE(log.Contains("Assert: File = Code/Thing.cpp, Line = 42, Condition = count > 0, Message = Value 5 out "
                             "of range,"));
    EXPECT_TRUE(log.Contains("Total RAM on host machine: "));
}

TEST_F(HandleAssertTest, EachChoiceTakesItsPath)
{
    CalyxMainApp platform;
    sCalyxMainApp = &platform;
    App* app = MakeApp();
    struct Case
    {
        const char* mExit;
        bool mAnswer;
    };
    // Continue (0 and any unknown code), Break, Quit, IgnoreAlways.
    for (const Case& entry : {Case{"0", true}, Case{"9", true}, Case{"2", false}, Case{"4", true}, Case{"1", true}})
    {
        test::ScopedEnv exitCode("REPORTIX_EXIT", entry.mExit);
        EXPECT_EQ(HandleAssert("ok", "Broken 1", "Code/Thing.cpp", 7, "tools-team"), entry.mAnswer) << entry.mExit;
    }
    EXPECT_TRUE(platform.mSettings.mQuit);
    // IgnoreAlways: the same message with other digits is only logged now.
    {
        LogCapture log;
        test::ScopedEnv record("REPORTIX_RECORD", mRecordPath.c_str());
        EXPECT_TRUE(HandleAssert("ok", "Broken 22", "Code/Other.cpp", 8, nullptr));
        EXPECT_TRUE(log.Contains("Ignoring Assert: File = Code/Other.cpp, Line = 8, Condition = ok, Message = Broken 22,"));
        EXPECT_FALSE(ReporterRan());
    }
    // ReportBug: an assertion report for the owner, with a screenshot.
    test::ScopedEnv exitCode("REPORTIX_EXIT", "3");
    EXPECT_TRUE(HandleAssert("ok", "Reported", "Code/Thing.cpp", 9, "tools-team"));
    const BugReportInfo& report = app->mBugReport;
    EXPECT_TRUE(report.pending);
    EXPECT_TRUE(report.isAssertionFailure);
    EXPECT_TRUE(report.screenshotRequested);
    EXPECT_STREQ(report.project, ConfigOptions::AssertContextBasecampProject.c_str());
    EXPECT_STREQ(report.todoList, ConfigOptions::AssertContextDefaultTodoList.c_str());
    EXPECT_STREQ(report.assignee, "tools-team");
    EXPECT_STREQ(report.Message, "Assert Failed: ok. Reported");
    app->mBugReport = BugReportInfo{};
}

TEST_F(HandleAssertTest, PendingReportSuppressesEveryAssertion)
{
    App* app = MakeApp();
    app->mBugReport.pending = true;
    test::ScopedEnv record("REPORTIX_RECORD", mRecordPath.c_str());
    LogCapture log;
    EXPECT_TRUE(HandleAssert("ok", nullptr, "Code/Thing.cpp", 3, nullptr));
    EXPECT_TRUE(log.Contains("Suppressing Assert: File = Code/Thing.cpp, Line = 3, Condition = ok, Message = ,"));
    EXPECT_FALSE(ReporterRan());
    app->mBugReport = BugReportInfo{};
}

TEST_F(HandleAssertTest, AutoReportAndMissingReporterRequestAReport)
{
    App* app = MakeApp();
    test::ScopedEnv record("REPORTIX_RECORD", mRecordPath.c_str());
    ConfigOptions::AutoReportAsserts = true;
    EXPECT_TRUE(HandleAssert("ok", "First", "Code/Thing.cpp", 3, nullptr));
    EXPECT_FALSE(ReporterRan()) << "no dialog";
    EXPECT_TRUE(app->mBugReport.pending);
    app->mBugReport = BugReportInfo{};

    ConfigOptions::AutoReportAsserts = false;
    FileSystem::SetResourceDirectory(kResourceDebug, mTemp.Path());
    LogCapture log;
    EXPECT_TRUE(HandleAssert("ok", "Second", "Code/Thing.cpp", 4, nullptr));
    EXPECT_TRUE(log.Contains("Win32 GetLastError code: 0x00000002"));
    EXPECT_TRUE(app->mBugReport.pending);
    app->mBugReport = BugReportInfo{};
}

TEST_F(HandleAssertTest, ScriptCrashesSplitTheirMessage)
{
    ConfigOptions::AutoReportAsserts = true;
    ErrorDialogInfo info;
    info.message = "Main.lua:12: attempt to call a nil value\nstack traceback:\n\tMain.lua:12";
    info.file = "Scripts/Main.lua";
    info.line = 12;
    BugReportInfo report = {};
    EXPECT_EQ(HandleErrorDialog(info, report), kErrorDialogReportBug);
    EXPECT_TRUE(ScriptManager::HasCrashed.load());
    EXPECT_STREQ(report.Message, "Script Crash: Scripts/Main.lua:12Main.lua:12: attempt to call a nil value\n");
    EXPECT_EQ(std::string(report.StackTrace), "\nstack traceback:\n\tMain.lua:12\r\n");

    // A long stack text is cut at the field's end.
    ScriptManager::HasCrashed = false;
    const std::string huge = "Main.lua:1: boom\n" + std::string(6000, 's');
    info.message = huge.c_str();
    report = {};
    HandleErrorDialog(info, report);
    EXPECT_EQ(strlen(report.StackTrace), sizeof(report.StackTrace) - 1);
}

TEST_F(HandleAssertTest, CommandLineValuesAreMasked)
{
    OptionSet options;
    const char* argv[] = {"Orvane2", "-AUTH_PASSWORD=hunter2", "-epicuserid=abc", "-windowed", "-AUTH_PASSWORD",
                          "secret"};
    options.Add("AUTH_PASSWORD=", "", [](const std::string&) {});
    options.Parse(6, argv);
    const std::string& masked = options.GetMaskedCommandLine();
    EXPECT_EQ(masked, "Orvane2 -AUTH_PASSWORD=*** -epicuserid=*** -windowed -AUTH_PASSWORD ***");
}
}  // namespace
}  // namespace vel
