// The application's screenshots and bug reports: requests on the main thread, the capture on the
// render thread after a presented frame, and the hand-over of a report to the outside reporter.
#include "Code/App.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/World.h"
#include "Linux/Code/BugReporter.h"
#include "Linux/Code/Clipboard.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#include <vector>

namespace vel
{
namespace
{
// Serves both as the channel count handed to stb and as the byte size of a pixel; the two agree
// because each channel is one byte.
constexpr uint32_t kBytesPerPixel = 4;
// Retries 0 to 4 advance the screenshot counter twice; from retry 5 on the name also gets " (k)".
constexpr int32_t kDoubleStepRetries = 5;
// A numbered name is looked for this long before the capture gives up rather than overwrite.
constexpr int32_t kMaxNameRetries = 10000;
constexpr uint32_t kWaitCanWriteMs = 1000;
constexpr int32_t kScreenshotReadyTries = 10000;
constexpr float kReportFrameSeconds = 1.0f / 60.0f;

// Looks the text up by id, puts the path into its first "%s" and queues the result. Without the
// text or a screen manager nothing is queued, and a null path leaves the text as it is.
void QueueTextMessage(App& app, const char* textId, const char* path)
{
    TextData* text = GameDataManager::GetTextData(textId);
    if (!text || !app.GetScreenManager())
        return;
    std::string message = text->DisplayName;
    // The text comes from game data: its "%s" is replaced here, never handed to a printf format.
    const size_t slot = message.find("%s");
    if (path && slot != std::string::npos)
        message.replace(slot, 2, path);
    app.GetScreenManager()->QueueMessage(message.c_str());
}

// The next free numbered name "<base>_<n>.png" in the screenshot folder, advancing the option
// ScreenshotCount; empty when none was found.
std::string NextNumberedScreenshotName(const std::string& base)
{
    // With ScreenshotCount at 7 and every name taken, the tries are _7, _8, _10, _12, _14 and _16,
    // then "_18 (1)" and "_19 (2)". The count moves on even for names that turn out to be taken,
    // so the next screenshot starts its search further along.
    char name[kScreenshotPathBytes];
    snprintf(name, sizeof(name), "%s_%d.png", base.c_str(), ConfigOptions::ScreenshotCount++);
    for (int32_t retry = 0; PlatformFile::FileExists(kResourceScreenshots, name); ++retry)
    {
        if (retry >= kMaxNameRetries)
            return {};
        const int32_t number = ConfigOptions::ScreenshotCount++;
        if (retry < kDoubleStepRetries)
        {
            ++ConfigOptions::ScreenshotCount;
            snprintf(name, sizeof(name), "%s_%d.png", base.c_str(), number);
        }
        else
        {
            snprintf(name, sizeof(name), "%s_%d (%d).png", base.c_str(), number, retry - kDoubleStepRetries + 1);
        }
    }
    return name;
}

// The output file of a file request; empty when no name could be found.
std::string ScreenshotPath(const ScreenshotRequest& request)
{
    // A path given by the caller is used as it stands, apart from the length limit: no folder is
    // created for it, and no check is made for an existing file. Only an empty path leads to the
    // numbered names below.
    if (!request.mPath.empty())
    {
        VEL_ASSERT_MSG(request.mPath.length() + 1 <= kScreenshotPathBytes,
                       "mNextScreenshotInfo.mPath.length() + 1 <= 512");
        return request.mPath.substr(0, kScreenshotPathBytes - 1);
    }
    std::string base = World::GetCurrentMapName();
    if (base.empty())
        base = "Screenshot";
    const std::string folder = FileSystem::GetResourceDirectory(kResourceScreenshots);
    FileSystem::CreateDirectories(folder);
    // The folder has to exist before the PNG is written, so it is created above, ahead of the
    // search for a name. The map's name is the base, or "Screenshot" when there is none.
    const std::string name = NextNumberedScreenshotName(base);
    if (name.empty())
    {
        VEL_LOG(kLogError, "Every numbered name for %s is taken; the screenshot is not written", base.c_str());
        return {};
    }
    std::string path = FileSystem::JoinPath(folder, name);
    if (path.size() >= kScreenshotPathBytes)
        path.resize(kScreenshotPathBytes - 1);
    return path;
}

void LogEditorSelection()
{
    VEL_RAWLOG(kLogInfo, "LiveEditor Selection = {\n\t");
    World* world = World::Instance();
    for (int32_t id : LiveEditor::sSelectedIds)
    {
        // The world holds no things yet, so a selected id is never found in it.
        VEL_RAWLOG(kLogInfo, "%d%s", id, world ? "" : ", ");
    }
    VEL_RAWLOG(kLogInfo, "\n}\n");
}
}  // namespace

// Leaves a request for the render thread and returns at once. There is one slot, so a second call
// before the capture replaces the first. Flag and details are set under one lock, so a reader
// holding it never sees the flag with half-written details. A null path becomes an empty one,
// which selects a numbered name.
void App::RequestScreenshot(const char* path, uint32_t mode, int32_t width, int32_t height, bool notify)
{
    MutexLock lock(mShouldCaptureNextFrameMutex);
    mScreenshotRequested = true;
    mNextScreenshotInfo = ScreenshotRequest{notify, mode, width, height, path ? path : ""};
}

bool App::IsScreenshotRequested()
{
    MutexLock lock(mShouldCaptureNextFrameMutex);
    return mScreenshotRequested;
}

// Carries out the stored request: reads the frame back, scales it, then hands it to the clipboard,
// a file or both. The path is cleared first, so a failed capture leaves it empty instead of naming
// an older picture.
void App::CaptureScreenshot()
{
    mLastScreenshotPath.clear();
    {
        MutexLock lock(mShouldCaptureNextFrameMutex);
        // This is a reference into the shared request, not a copy, so the lock must be held until
        // the last use of it. RequestScreenshot and IsScreenshotRequested therefore wait while the
        // image is scaled and written.
        const ScreenshotRequest& request = mNextScreenshotInfo;
        std::vector<uint8_t> captured;
        uint32_t capturedWidth = 0;
        uint32_t capturedHeight = 0;
        if (ForgeRenderer::CanCaptureScreenshot())
            ForgeRenderer::ReadBackScreenshot(captured, capturedWidth, capturedHeight);
        if (captured.empty() || capturedWidth == 0 || capturedHeight == 0)
        {
            DebugPrintf(kDebugPrintCategoryDefault, "Could not save the screenshot.");
            if (request.mNotify)
                QueueTextMessage(*this, "ScreenshotFailed", nullptr);
        }
        else
        {
            // The requested size counts only when both sides are at least 1. A request of 1280 by
            // 0 on a 1920 by 1080 frame gives 1920 by 1080, not a mix of the two.
            const int32_t width = request.mWidth < 1 || request.mHeight < 1 ? static_cast<int32_t>(capturedWidth)
                                                                             : request.mWidth;
            const int32_t height = request.mWidth < 1 || request.mHeight < 1 ? static_cast<int32_t>(capturedHeight)
                                                                              : request.mHeight;
            // The sides are widened before they are multiplied, so the byte count is not worked
            // out in 32-bit int. A 1920 by 1080 image takes 8,294,400 bytes.
            std::vector<uint8_t> image(static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel);
            // A stride of 0 tells stb that the rows are tightly packed, which the PNG writer's
            // stride of width times 4 below relies on too.
            stbir_resize_uint8(captured.data(), static_cast<int>(capturedWidth), static_cast<int>(capturedHeight), 0,
                               image.data(), width, height, 0, kBytesPerPixel);
            if ((request.mMode & kScreenshotToClipboard) != 0)
            {
                // Only an image that reached the clipboard may be attached from there.
                if (Internal_CopyImageToClipboard(width, height, kBytesPerPixel, image.data()))
                    mBugReport.attachScreenshotFromClipboard = true;
            }
            if ((request.mMode & kScreenshotToFile) != 0)
            {
                const std::string path = ScreenshotPath(request);
                if (!path.empty())
                {
                    if (!stbi_write_png(path.c_str(), width, height, kBytesPerPixel, image.data(),
                                        width * static_cast<int32_t>(kBytesPerPixel)))
                        VEL_LOG(kLogError, "stbi_write_png failed to create screenshot: %s", path.c_str());
                    mLastScreenshotPath = path;
                    DebugPrintf(kDebugPrintCategoryDefault, "Saved Screenshot to %s", path.c_str());
                    if (request.mNotify)
                        QueueTextMessage(*this, "ScreenshotSaved", path.c_str());
                    // The file takes precedence over the clipboard. When both were asked for, the
                    // flag set above survives only if no file name could be found.
                    mBugReport.attachScreenshotFromClipboard = false;
                }
            }
        }
    }
    mScreenshotFlash = true;
    {
        MutexLock lock(mShouldCaptureNextFrameMutex);
        mScreenshotRequested = false;
    }
    // The signal comes last because CheckBugReporter reads mLastScreenshotPath as soon as it
    // wakes. It is also given after a failed capture, so the waiting side goes on with an empty
    // path instead of running into its timeout.
    if (mBugReport.pending && mBugReport.screenshotRequested)
        mBugReportScreenshotIsReady.Set();
}

// Fills in the one report record and, if wanted, requests its picture; the reporter itself is
// started later by CheckBugReporter. The returned reference is to mBugReport, so a caller can
// still change fields until that call launches the report and resets the record.
BugReportInfo& App::ReportBug(const char* message, const char* description, bool wantScreenshot, bool reportFlag)
{
    {
        MutexLock lock(mShouldCaptureNextFrameMutex);
        // Without a wanted picture this also cancels a screenshot request still outstanding. The
        // lock ends with this block, before RequestScreenshot takes the same mutex further down.
        mScreenshotRequested = wantScreenshot;
    }
    BugReportInfo& report = mBugReport;
    report.pending = true;
    report.screenshotRequested = wantScreenshot;
    report.reportFlag = reportFlag;
    report.autoSubmit = ConfigOptions::AutoSubmitBugs;
    report.attachDxDiag = ConfigOptions::AttachDxDiagToBugReports;
    report.submitToTracker = ConfigOptions::SubmitBugsToJira;
    report.project = ConfigOptions::BasecampProject.c_str();
    report.todoList = ConfigOptions::DefaultTodoList.c_str();
    report.assignee = ConfigOptions::DefaultAssignee.c_str();
    const std::string userData = PlatformService::GetUserDataPath();
    CopyReportText(report.LogFile, FileSystem::JoinPath(userData, kLogFileName).c_str());
    CopyReportText(report.Message, message);
    CopyReportText(report.StackTrace, description);
    CopyReportText(report.BuildNumberString, GetVersionString().c_str());
    CopyReportText(report.AppTitle, kAppName);
    CopyReportText(report.ActiveProfile, ProfileManager::sCurrentProfileName.c_str());
    CopyReportText(report.ActiveSaveFilePath, ProfileManager::sCurrentSavePath.c_str());
    if (ConfigOptions::BugReportsIncludePrevSave && !ProfileManager::sCurrentSavePath.empty())
        CopyReportText(report.PrevSaveFilePath, ProfileManager::sPreviousSavePath.c_str());
    // This is the path of the latest capture. If a new picture was requested, CheckBugReporter
    // overwrites it once that one is ready, or empties it on a timeout.
    CopyReportText(report.ScreenshotPath, mLastScreenshotPath.c_str());
    CopyReportText(report.UserDataPath, userData.c_str());
    CopyReportText(report.LastLuaSeed, RandomNumberGenerator::GetRunSeedText().c_str());
    CopyReportText(report.RendererInfo, ForgeRenderer::GetAdapterDescription().c_str());
    report.maxLogSize = ConfigOptions::BasecampMaxLogSize;
    if (wantScreenshot)
    {
        // The reset must come before the request. Otherwise a signal left from an earlier report
        // would end the wait too soon, or the reset could wipe out the signal of this very
        // capture.
        mBugReportScreenshotIsReady.Reset();
        RequestScreenshot(nullptr, kScreenshotToClipboard | kScreenshotToFile, ConfigOptions::X, ConfigOptions::Y,
                          false);
    }
    else
    {
        mBugReportScreenshotIsReady.Set();
    }
    return report;
}

// Does nothing until ReportBug has marked a report as pending. It then draws a frame if a picture
// is wanted, waits for the capture, and runs the reporter between Suspend and Resume.
void App::CheckBugReporter()
{
    if (!mBugReport.pending)
        return;
    if (mBugReport.screenshotRequested)
    {
        VEL_LOG(kLogInfo, "CheckBugReporter: screenshot was requested");
        RenderCommands::WaitCanWrite(kWaitCanWriteMs);
        if (RenderCommands::CanWrite())
        {
            // The report's frame runs before the update opens the debug GUI's frame, so it opens
            // one of its own: the picture shows the debug windows the player saw.
            DebugGui2::BeginFrame();
            // The capture happens only after a presented frame, so one is drawn here instead of
            // waiting for the normal loop, which this call is holding up.
            Draw(kReportFrameSeconds);
            DebugGui2::BeginFrame();
        }
        else
        {
            VEL_LOG(kLogInfo, "RenderCommands::WaitCanWrite() timed out, or CanWrite() returned false");
        }
        if (mBugReportScreenshotIsReady.Wait(kScreenshotReadyTries))
        {
            CopyReportText(mBugReport.ScreenshotPath, mLastScreenshotPath.c_str());
            VEL_LOG(kLogInfo, "Screenshot marked ready: %s", mBugReport.ScreenshotPath);
        }
        else
        {
            // ReportBug may have stored an older picture's path here; emptying it keeps that
            // picture from being passed off as the one for this report.
            mBugReport.ScreenshotPath[0] = '\0';
            VEL_LOG(kLogError, "Screenshot capture timed out. Resolution for screenshot is too high or screenshot "
                               "capture took too long.");
        }
    }
    VEL_LOG(kLogInfo, "============ Reporting bug");
    if (ConfigOptions::EditingMode && !LiveEditor::sSelectedIds.empty())
        LogEditorSelection();
    // The selection is logged before this call because Suspend cuts the console down to errors,
    // which would hide those info lines. Suspend also pauses the sound and the world, and Resume
    // undoes all three.
    Suspend();
    LaunchBugReporter(mBugReport);
    Resume();
    // Resetting the record clears pending, so the next call returns at once instead of reporting
    // again. It has to follow the launch, which is given this same record.
    mBugReport = BugReportInfo{};
}

}  // namespace vel
