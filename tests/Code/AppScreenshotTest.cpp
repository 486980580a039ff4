// Screenshots and bug reports of the application: the request, the capture after a presented
// frame on the real renderer (headless), and the hand-over of a report to the reporter's stand-in.
#include "Code/App.h"

#include "Code/AppTestSupport.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/World.h"
#include "Linux/Code/AppWindowProc.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/HandleAssert.h"
#include "Linux/Code/ReporterTestSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/ImGuiCapture.h"
#include "Support/ScopedEnv.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"
#include "Support/VirtualDisplay.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// A PNG's size from its header chunk.
bool ReadPngSize(const std::string& path, uint32_t& width, uint32_t& height)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N')
        return false;
    width = (uint32_t{header[16]} << 24) | (uint32_t{header[17]} << 16) | (uint32_t{header[18]} << 8) | header[19];
    height = (uint32_t{header[20]} << 24) | (uint32_t{header[21]} << 16) | (uint32_t{header[22]} << 8) | header[23];
    return true;
}

class AppScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* driver = "offscreen";
        if (mOnVirtualDisplay)
        {
            if (!mDisplay.Start())
                GTEST_SKIP() << "no Xvfb";
            mDisplayName.emplace("DISPLAY", mDisplay.GetName().c_str());
            driver = "x11";
        }
        ASSERT_TRUE(mRenderer.Start(64, 48, driver));
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mSavedShots = FileSystem::GetResourceDirectory(kResourceScreenshots);
        mSavedUserData = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        FileSystem::SetResourceDirectory(kResourceScreenshots, mShots.Path());
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mShots.Path());
        mSavedCount = ConfigOptions::ScreenshotCount;
        ConfigOptions::ScreenshotCount = 4;
        mApp = App::Instance();
        // The App's end destroys the world.
        World::Init();
        World::Instance()->mMap.mData = VEL_NEW(MapData);
        World::Instance()->mMap.mData->SetName("Hub_Main");
        sDebugPrintRecorder = [this](const std::string& call) { mPrints.push_back(call); };
    }
    void TearDown() override
    {
        sDebugPrintRecorder = nullptr;
        test::DestroyTestApp();
        RenderCommands::Exit();
        ConfigOptions::ScreenshotCount = mSavedCount;
        FileSystem::SetResourceDirectory(kResourceScreenshots, mSavedShots);
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedUserData);
        mRenderer.Stop();
        mDisplayName.reset();
        mDisplay.Stop();
    }

    // What the render thread does for one frame: present it, then capture when asked.
    void PresentAndCapture()
    {
        ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        test::HeadlessRenderer::ClearSwapChain(0.2f, 0.4f, 1.0f, 1.0f);
        ForgeRenderer::CmdRecord_EndFrame();
        if (mApp->IsScreenshotRequested())
            mApp->CaptureScreenshot();
    }

    std::string Shot(const std::string& name) const { return mShots.File(name); }

    bool mOnVirtualDisplay = false;
    test::VirtualDisplay mDisplay;
    std::optional<test::ScopedEnv> mDisplayName;
    test::HeadlessRenderer mRenderer;
    test::TempDir mShots;
    App* mApp = nullptr;
    std::string mSavedShots;
    std::string mSavedUserData;
    int32_t mSavedCount = 0;
    std::vector<std::string> mPrints;
};

TEST_F(AppScreenshotTest, NumberedScreenshotOfTheMapAtTheCapturedSize)
{
    mApp->RequestScreenshot(nullptr, kScreenshotToClipboard | kScreenshotToFile, 0, 0, true);
    EXPECT_TRUE(mApp->IsScreenshotRequested());
    PresentAndCapture();
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(ReadPngSize(Shot("Hub_Main_4.png"), width, height));
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 48u);
    EXPECT_EQ(ConfigOptions::ScreenshotCount, 5);
    EXPECT_EQ(mApp->mLastScreenshotPath, Shot("Hub_Main_4.png"));
    EXPECT_FALSE(mApp->IsScreenshotRequested());
    EXPECT_TRUE(mApp->mScreenshotFlash.load()) << "the next frame is the flash";
    // The clipboard takes no image here, so nothing claims it holds one.
    EXPECT_FALSE(mApp->mBugReport.attachScreenshotFromClipboard);
    EXPECT_EQ(mPrints.back(), "DebugPrintf 2 Saved Screenshot to " + Shot("Hub_Main_4.png"));
}

TEST_F(AppScreenshotTest, TakenNamesAreSkippedAndNothingIsOverwritten)
{
    // With _4 taken the next candidate is _5, and the counter moves on twice per early retry.
    mShots.Write("Hub_Main_4.png", "old");
    mApp->RequestScreenshot(nullptr, kScreenshotToFile, 0, 0, false);
    PresentAndCapture();
    EXPECT_EQ(mApp->mLastScreenshotPath, Shot("Hub_Main_5.png"));
    EXPECT_EQ(ConfigOptions::ScreenshotCount, 7);

    // Six names taken in a row: the sixth retry carries " (1)".
    ConfigOptions::ScreenshotCount = 4;
    for (const char* name : {"Hub_Main_7.png", "Hub_Main_9.png", "Hub_Main_11.png", "Hub_Main_13.png"})
        mShots.Write(name, "old");
    mApp->RequestScreenshot(nullptr, kScreenshotToFile, 0, 0, false);
    PresentAndCapture();
    EXPECT_EQ(mApp->mLastScreenshotPath, Shot("Hub_Main_15 (1).png"));

    // Past ten retries the search goes on instead of overwriting the last name.
    ConfigOptions::ScreenshotCount = 4;
    for (const char* name :
         {"Hub_Main_16 (2).png", "Hub_Main_17 (3).png", "Hub_Main_18 (4).png", "Hub_Main_19 (5).png"})
        mShots.Write(name, "old");
    mApp->RequestScreenshot(nullptr, kScreenshotToFile, 0, 0, false);
    PresentAndCapture();
    EXPECT_EQ(mApp->mLastScreenshotPath, Shot("Hub_Main_20 (6).png"));
    EXPECT_EQ(mShots.Read("Hub_Main_19 (5).png"), "old");
    EXPECT_EQ(mShots.Read("Hub_Main_4.png"), "old");
}

TEST_F(AppScreenshotTest, RequestedSizeAndPath)
{
    const std::string path = Shot("Hub_Main_Thumbnail.png");
    mApp->RequestScreenshot(path.c_str(), kScreenshotToFile, 20, 10, false);
    PresentAndCapture();
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_TRUE(ReadPngSize(path, width, height));
    EXPECT_EQ(width, 20u);
    EXPECT_EQ(height, 10u);
    EXPECT_EQ(ConfigOptions::ScreenshotCount, 4) << "an explicit path takes no number";

    // A path too long for the buffer is reported and cut.
    test::AssertRecorder asserts;
    const std::string tooLong = mShots.Path() + "/" + std::string(600, 'x');
    mApp->RequestScreenshot(tooLong.c_str(), kScreenshotToFile, 0, 0, false);
    PresentAndCapture();
    EXPECT_TRUE(asserts.Saw("mNextScreenshotInfo.mPath.length() + 1 <= 512"));
    EXPECT_EQ(mApp->mLastScreenshotPath.size(), kScreenshotPathBytes - 1);
}

// The same capture on an X display: the window's swap chain is read back and scaled.
class AppScreenshotXvfbTest : public AppScreenshotTest
{
protected:
    AppScreenshotXvfbTest() { mOnVirtualDisplay = true; }
};

TEST_F(AppScreenshotXvfbTest, NumberedPngsAtTheRequestedSizeOverwriteNothing)
{
    mShots.Write("Hub_Main_4.png", "old");
    for (const char* expected : {"Hub_Main_5.png", "Hub_Main_7.png"})
    {
        mApp->RequestScreenshot(nullptr, kScreenshotToFile, 32, 24, false);
        PresentAndCapture();
        EXPECT_EQ(mApp->mLastScreenshotPath, Shot(expected));
        uint32_t width = 0;
        uint32_t height = 0;
        ASSERT_TRUE(ReadPngSize(Shot(expected), width, height)) << expected;
        EXPECT_EQ(width, 32u);
        EXPECT_EQ(height, 24u);
    }
    EXPECT_EQ(mShots.Read("Hub_Main_4.png"), "old");
}

TEST_F(AppScreenshotTest, FailedReadBackStillEndsTheRequestAndFreesAWaitingReport)
{
    mApp->ReportBug("Title", "Description", true, false);
    mRenderer.Stop();
    mApp->CaptureScreenshot();
    EXPECT_EQ(mPrints.back(), "DebugPrintf 2 Could not save the screenshot.");
    EXPECT_FALSE(mApp->IsScreenshotRequested());
    EXPECT_TRUE(mApp->mScreenshotFlash.load());
    EXPECT_TRUE(mApp->mBugReportScreenshotIsReady.Wait(0));
    EXPECT_TRUE(mApp->mLastScreenshotPath.empty());
    mApp->mBugReport = BugReportInfo{};
}

TEST_F(AppScreenshotTest, ReportWithoutScreenshotDoesNotWait)
{
    const BugReportInfo& report = mApp->ReportBug("Title", "Description", false, true);
    EXPECT_TRUE(report.pending);
    EXPECT_TRUE(report.reportFlag);
    EXPECT_FALSE(mApp->IsScreenshotRequested());
    EXPECT_STREQ(report.AppTitle, "Orvane II");
    EXPECT_STREQ(report.Message, "Title");
    EXPECT_STREQ(report.StackTrace, "Description");
    EXPECT_STREQ(report.UserDataPath, mShots.Path().c_str());
    EXPECT_EQ(std::string(report.LogFile), FileSystem::JoinPath(mShots.Path(), "Orvane II.log"));
    EXPECT_TRUE(mApp->mBugReportScreenshotIsReady.Wait(0));
    mApp->mBugReport = BugReportInfo{};
}

TEST_F(AppScreenshotTest, ReportBugCapturesFreezesAndHandsTheReportOn)
{
    test::ScopedReporterFolder folder;
    const std::string recordPath = mShots.File("record.txt");
    test::ScopedEnv record("REPORTIX_RECORD", recordPath.c_str());
    test::ScopedEnv status("REPORTIX_STATUS", "0");
    // The reporter's status reaches the game through its window procedure.
    SetAppEventHandler(&AppWindowProc);

    mApp->ReportBug("Door stuck", "It will not open", true, false);
    // The render thread presents the report's frame and captures it.
    PresentAndCapture();
    LogCapture log;
    mApp->CheckBugReporter();

    EXPECT_TRUE(log.Contains("CheckBugReporter: screenshot was requested"));
    EXPECT_TRUE(log.Contains("Screenshot marked ready: " + Shot("Hub_Main_4.png")));
    EXPECT_TRUE(log.Contains("============ Reporting bug"));
    EXPECT_TRUE(log.Contains("Suspending App"));
    auto seen = test::ReadReporterRecord(recordPath);
    EXPECT_EQ(seen["mode"], "report-bug");
    EXPECT_EQ(seen["Message"], "Door stuck");
    EXPECT_EQ(seen["StackTrace"], "It will not open");
    EXPECT_EQ(seen["ScreenshotPath"], Shot("Hub_Main_4.png"));
    EXPECT_EQ(seen["IsAssertionFailure"], "0");
    auto* dialog = dynamic_cast<MessageDialog*>(mApp->GetScreenManager()->GetTopMenuScreen(false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTextKey(), "BugReportThankYouMessage");
    EXPECT_FALSE(mApp->mBugReport.pending) << "the record is zeroed";
    EXPECT_EQ(mApp->mBugReport.Message[0], '\0');
    SetAppEventHandler(nullptr);
    sBugReportSubmitted = false;
}
// A failed check answered with "report a bug" (by the reporter, by a reporter that cannot start, or
// by AutoReportAsserts) draws the report's frame in the next update, before the update opens the
// debug GUI's frame: with the debug display window shown, a frame drawn inside the open debug GUI
// frame would end the game in ImGui's own check. The report is handed on and the game draws its
// next frame.
TEST_F(AppScreenshotTest, AFailedCheckReportedAsABugDrawsItsFrameAndTheGameDrawsOn)
{
    // Room for the debug window's frames, each read back (as the render thread reads it) once drawn.
    RenderCommands::Exit();
    RenderCommandCapacities capacities = test::SmallRingCapacities();
    for (uint32_t& count : capacities.mCommands)
        count = 256;
    capacities.mOrder = 2048;
    capacities.mImGuiIndices = 1 << 16;
    capacities.mImGuiVertices = 1 << 16;
    RenderCommands::Initialize(capacities);
    auto readFrame = [] {
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    };
    test::ImGuiCapture imgui;
    const std::string savedDebugFolder = FileSystem::GetResourceDirectory(kResourceDebug);
    ConfigOptions::DebugDraw = true;
    ConfigOptions::UseNewDebugDisplays = true;
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Default;
    const std::string recordPath = mShots.File("record.txt");
    test::ScopedEnv record("REPORTIX_RECORD", recordPath.c_str());
    test::ScopedEnv status("REPORTIX_STATUS", "0");
    SetAppEventHandler(&AppWindowProc);
    ScreenManager& screens = *mApp->GetScreenManager();
    struct Case
    {
        const char* mName;
        const char* mReporterAnswer;
        bool mReporterPresent;
        bool mAutoReport;
    };
    for (const Case& entry : {Case{"the reporter's answer", "3", true, false},
                              Case{"no reporter", "3", false, false}, Case{"AutoReportAsserts", "0", true, true}})
    {
        std::optional<test::ScopedReporterFolder> folder;
        if (entry.mReporterPresent)
            folder.emplace();
        else
            FileSystem::SetResourceDirectory(kResourceDebug, mShots.Path());
        test::ScopedEnv answer("REPORTIX_EXIT", entry.mReporterAnswer);
        ConfigOptions::AutoReportAsserts = entry.mAutoReport;
        // A screen on the stack, so that the frame draws the world's overlay with the debug window.
        auto* dialog = VEL_NEW(ExitConfirmDialog, &screens, "", 1.0f, false);
        dialog->mFadeAsLayer = false;
        screens.PushScreen(dialog);
        EXPECT_TRUE(HandleAssert("ok", "Broken", "Code/Thing.cpp", 7, nullptr)) << entry.mName;
        ASSERT_TRUE(mApp->mBugReport.pending) << entry.mName;
        // The capture runs ahead of the report's frame here (the render thread takes it after that
        // frame in the game), so its flash, which would stand in for the screens, is put off.
        PresentAndCapture();
        mApp->mScreenshotFlash = false;
        mApp->CheckBugReporter();
        readFrame();
        EXPECT_FALSE(mApp->mBugReport.pending) << entry.mName;
        EXPECT_EQ(test::ReadReporterRecord(recordPath)["mode"], entry.mReporterPresent ? "report-bug" : "")
            << entry.mName;
        std::remove(recordPath.c_str());
        // The report's frame showed the debug window, and the update's own frame is open now.
        const ImGuiWindow* window = ImGui::FindWindowByName(GetDebugDisplayTitle().c_str());
        ASSERT_NE(window, nullptr) << entry.mName;
        EXPECT_EQ(window->LastFrameActive, ImGui::GetFrameCount() - 1) << entry.mName;
        EXPECT_TRUE(DebugGui2::IsFrameOpen()) << entry.mName;
        ImGui::EndFrame();
        ClearIgnoredAsserts();
        FileSystem::SetResourceDirectory(kResourceDebug, savedDebugFolder);
        screens.RemoveAllNonGameplayScreens(false, true, false);
    }
    SetAppEventHandler(nullptr);
    sBugReportSubmitted = false;
    test::RestoreEveryOptionDefault();
}

}  // namespace
}  // namespace vel
