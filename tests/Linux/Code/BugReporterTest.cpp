/*
 * Checks how a bug report reaches the external reporter and how its answer comes back.
 * SetBugReportVariables turns the record, the options, the platform application and the Lua state
 * into environment variables for the child process, and the first tests read these directly. The
 * launch tests then run LaunchBugReporter with a reporter that is steered by REPORTIX_STATUS and
 * writes what it received to the file named in REPORTIX_RECORD. Its status travels through the
 * application's event handler into sBugReportSubmitted, a global that each test has to leave
 * false.
 */
#include "Linux/Code/BugReporter.h"

#include "Code/AppTestSupport.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/AppWindowProc.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/ReporterTestSupport.h"
#include "Platform/Os/ChildEnvironment.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/ScopedEnv.h"
#include "Support/SettingsFiles.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <lauxlib.h>

namespace vel
{
namespace
{
class BugReporterTest : public ::testing::Test
{
protected:
    // Resets the script state and the globals that the tests set. The launch fixture below
    // overrides this and calls it last.
    void TearDown() override
    {
        ScriptManager::LuaInterface.Close();
        ScriptManager::HasCrashed = false;
        sCalyxMainApp = nullptr;
        sBugReportSubmitted = false;
    }

    // Starts from a zeroed record, so texts that are not filled in are empty and flags that are
    // not set are false.
    static BugReportInfo FilledReport()
    {
        BugReportInfo report = {};
        CopyReportText(report.AppTitle, "Orvane II");
        CopyReportText(report.Message, "Door stuck");
        CopyReportText(report.StackTrace, "line one\r\nline two");
        CopyReportText(report.ScreenshotPath, "/shots/Hub_4.png");
        CopyReportText(report.LastLuaSeed, "1234");
        report.project = "Bugs";
        report.todoList = "Triage";
        // A null assignee means that the variable is left out altogether, not set to an empty
        // text.
        report.assignee = nullptr;
        report.isAssertionFailure = true;
        report.submitToTracker = true;
        return report;
    }

    // Opens a Lua state only when there is none, so scripts run one after another in a test share
    // their globals. luaL_dostring gives 0 on success.
    static void RunScript(const char* code)
    {
        if (!ScriptManager::LuaInterface.IsValid())
            ScriptManager::LuaInterface.Reset();
        ASSERT_EQ(luaL_dostring(ScriptManager::LuaInterface.GetState(), code), 0);
    }
};

TEST_F(BugReporterTest, VariablesFollowTheRecord)
{
    // A stale assignee in the game's own environment must not reach the reporter.
    test::ScopedEnv stale("DefaultAssignee", "someone");
    ChildEnvironment environment;
    SetBugReportVariables(FilledReport(), environment);
    const std::pair<const char*, const char*> expected[] = {
        {"AppTitle", "Orvane II"},
        {"Message", "Door stuck"},
        {"StackTrace", "line one\r\nline two"},
        {"ScreenshotPath", "/shots/Hub_4.png"},
        {"LastLuaSeed", "1234"},
        {"BasecampProject", "Bugs"},
        {"DefaultTodoList", "Triage"},
        {"IsAssertionFailure", "1"},
        {"IsScriptCrash", "0"},
        {"SubmitBugsToJira", "1"},
        {"AttachScreenshotFromClipboard", "0"},
        {"NvidiaAftermathPath", ""},
    };
    for (const auto& [name, value] : expected)
    {
        ASSERT_NE(environment.Get(name), nullptr) << name;
        EXPECT_STREQ(environment.Get(name), value) << name;
    }
    // Taken from the options, not from the report.
    EXPECT_STREQ(environment.Get("BasecampMaxLogSize"), std::to_string(ConfigOptions::BasecampMaxLogSize).c_str());
    EXPECT_EQ(environment.Get("DefaultAssignee"), nullptr);
    // Without the platform application its store and modification flags are not set.
    EXPECT_EQ(environment.Get("PlatformStore"), nullptr);

    CalyxMainApp platform;
    platform.mLaunchPlatform = kLaunchPlatformEpic;
    platform.mScriptsModified = true;
    sCalyxMainApp = &platform;
    BugReportInfo report = FilledReport();
    report.assignee = "owner";
    // Fills the same environment a second time, so the assignee that was absent after the first
    // call must now appear.
    SetBugReportVariables(report, environment);
    EXPECT_STREQ(environment.Get("DefaultAssignee"), "owner");
    EXPECT_STREQ(environment.Get("PlatformStore"), "EGS");
    // Modified scripts are enough to count as modded, while the packages keep a flag of their own.
    EXPECT_STREQ(environment.Get("IsModded"), "1");
    EXPECT_STREQ(environment.Get("ArePackagesModified"), "0");
}

TEST_F(BugReporterTest, GameStateFromTheScripts)
{
    // Of the three enemies only the first has a usable name; the one with an empty name and the
    // one with none must be left out of the list.
    RunScript("ActiveScreens = { Inventory = true }\n"
              "ActiveEnemies = { { Name = 'Wretch' }, { Name = '' }, { Other = 1 } }\n"
              "CurrentRun = { CurrentRoom = { Name = 'Hub_Main', Encounter = { Name = 'Quiet' } } }\n"
              "GameState = { PrimaryWeaponName = 'Blade' }\n");
    // The world is not passed to SetBugReportVariables, yet its map name must turn up in the
    // headline below.
    World world;
    world.mMap.mData = VEL_NEW(MapData);
    world.mMap.mData->SetName("Hub_Main");
    ChildEnvironment environment;
    SetBugReportVariables(FilledReport(), environment);
    EXPECT_STREQ(environment.Get("ActiveScreens"), "Inventory\n");
    EXPECT_STREQ(environment.Get("ActiveEnemies"), "Wretch\n");
    // The map matches the name of the run's current room, so the encounter and the primary weapon
    // follow it, one to a line.
    EXPECT_STREQ(environment.Get("HeadlineSaveInfo"), "Hub_Main\nQuiet\nBlade\n");

    // A map other than the run's room: the map's name alone.
    world.mMap.mData->SetName("Tartarus_1");
    // Written over the earlier values in the same environment; the encounter and the weapon must
    // be gone, not left from the first call.
    SetBugReportVariables(FilledReport(), environment);
    EXPECT_STREQ(environment.Get("HeadlineSaveInfo"), "Tartarus_1\n");
}

TEST_F(BugReporterTest, AfterAScriptCrashTheGameStateIsAbsent)
{
    // Values already in the game's own environment would pass for this report's state, so leaving
    // the variables unset is not enough: they have to be absent for the child.
    test::ScopedEnv screens("ActiveScreens", "from an earlier report");
    test::ScopedEnv headline("HeadlineSaveInfo", "from an earlier report");
    // The scripts do have a screen to report, so its absence below is due to HasCrashed and not to
    // missing data.
    RunScript("ActiveScreens = { Inventory = true }");
    ScriptManager::HasCrashed = true;
    ChildEnvironment environment;
    SetBugReportVariables(FilledReport(), environment);
    EXPECT_STREQ(environment.Get("IsScriptCrash"), "1");
    EXPECT_EQ(environment.Get("ActiveScreens"), nullptr);
    EXPECT_EQ(environment.Get("ActiveEnemies"), nullptr);
    EXPECT_EQ(environment.Get("HeadlineSaveInfo"), nullptr);
}

// Adds what a real launch needs: SDL's event queue, the window procedure as handler and a folder
// to start the reporter from.
class BugReporterLaunchTest : public BugReporterTest
{
protected:
    void SetUp() override
    {
        // Events alone are enough, as the reporter's status arrives as an event and no window is
        // opened.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SetAppEventHandler(&AppWindowProc);
        mRecordPath = mTemp.File("record.txt");
        // A launch screen pushed here loads the game data from a game folder of the test's own.
        mSavedGameFolder = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mTemp.File("Game"));
        test::WriteEmptySettingsFiles(mTemp, "Game");
    }
    void TearDown() override
    {
        SetAppEventHandler(nullptr);
        // Drops events still queued, so that none is left over for the next test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        test::DestroyTestApp();
        RenderCommands::Exit();
        ConfigOptions::SubmitBugsToJira = true;
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGameFolder);
        // Called by hand because this override replaces the base version. It runs last, after the
        // app has been destroyed.
        BugReporterTest::TearDown();
    }

    // Called only by the test that looks at screens; the other launches run without an app being
    // made here.
    App* MakeApp()
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        return App::Instance();
    }

    test::TempDir mTemp;
    test::ScopedReporterFolder mFolder;
    std::string mRecordPath;
    std::string mSavedGameFolder;
    // Cleared for each test, so that a value from outside does not name a record file. The first
    // test below sets its own path over it.
    test::ScopedEnv mRecord{"REPORTIX_RECORD", nullptr};
};

TEST_F(BugReporterLaunchTest, StartsTheReporterInBugMode)
{
    test::ScopedEnv record("REPORTIX_RECORD", mRecordPath.c_str());
    BugReportInfo report = FilledReport();
    LaunchBugReporter(report);
    auto seen = test::ReadReporterRecord(mRecordPath);
    EXPECT_EQ(seen["mode"], "report-bug");
    // The reporter must be started with its own folder as working directory.
    EXPECT_EQ(seen["cwd"], test::ReporterFolder());
    EXPECT_EQ(seen["Message"], "Door stuck");
    EXPECT_EQ(seen["StackTrace"], "line one\r\nline two");
    EXPECT_EQ(seen.count("DefaultAssignee"), 0u);
    // No status was asked of the reporter here, so the launch alone must not count as a
    // submission.
    EXPECT_FALSE(sBugReportSubmitted);
}

TEST_F(BugReporterLaunchTest, MissingReporterLogsTheSystemError)
{
    // The temporary folder holds no reporter, so starting it fails. Code 2 is the Win32 number for
    // a file that was not found.
    FileSystem::SetResourceDirectory(kResourceDebug, mTemp.Path());
    LogCapture capture;
    BugReportInfo report = FilledReport();
    LaunchBugReporter(report);
    EXPECT_TRUE(capture.Contains("Win32 GetLastError code: 0x00000002"));
}

TEST_F(BugReporterLaunchTest, SubmittedStatusShowsTheThankYou)
{
    App* app = MakeApp();
    test::ScopedEnv status("REPORTIX_STATUS", "0");
    BugReportInfo report = FilledReport();
    LaunchBugReporter(report);
    // Nothing is pumped by the test, so the status has been received and handled by the time
    // LaunchBugReporter returns.
    EXPECT_TRUE(sBugReportSubmitted);
    ScreenManager* screens = app->GetScreenManager();
    ASSERT_EQ(screens->GetScreenCount(), 1u);
    auto* dialog = dynamic_cast<MessageDialog*>(screens->GetTopMenuScreen(false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTextKey(), "BugReportThankYouMessage");
    // The short form: its fade-out takes half a second whatever its layout says.
    EXPECT_EQ(dialog->mTransitionOffTime.GetTotalMilliseconds(), 500);

    // Not over the launch screen, and not when reports are not filed with the tracker.
    screens->PushScreen(LaunchScreen::Create(*screens));
    LaunchBugReporter(report);
    // Two screens are the first thank-you and the launch screen; a second thank-you would have
    // made three.
    EXPECT_EQ(screens->GetScreenCount(), 2u);
    {
        // A second message dialog is reported (dialogs of one type do not stack) and pushed.
        test::AssertRecorder duplicate;
        // Puts a dialog above the launch screen, so that in the last launch only the switched-off
        // option can hold back the thank-you. The count then stays at three.
        screens->PushScreen(VEL_NEW(MessageDialog, *screens, "Other"));
        EXPECT_TRUE(duplicate.Saw("Duplicate screen MessageDialog added"));
    }
    ConfigOptions::SubmitBugsToJira = false;
    LaunchBugReporter(report);
    EXPECT_EQ(screens->GetScreenCount(), 3u);
}

TEST_F(BugReporterLaunchTest, FailedSubmissionsAreOnlyLogged)
{
    // The reporter's status numbers with the names they are logged under; 0, used in the test
    // above, is the one that means submitted.
    const std::pair<const char*, const char*> cases[] = {{"1", "CreateIssueFailed"}, {"2", "WorkerFailed"}};
    for (const auto& [code, text] : cases)
    {
        test::ScopedEnv status("REPORTIX_STATUS", code);
        LogCapture capture;
        BugReportInfo report = FilledReport();
        LaunchBugReporter(report);
        EXPECT_TRUE(capture.Contains(std::string("Reportix.exe bug submission failed with: ") + text)) << code;
        EXPECT_FALSE(sBugReportSubmitted);
    }
}
}  // namespace
}  // namespace vel
