// The second start-up stage: one running copy, options, platform service, content checks, settings
// migration, the default profile and the window's display and size.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ContentChecksums.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Platform/SaveCopyJobs.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/ContentFolders.h"
#include "Linux/Code/DisplayModeChoice.h"
#include "Linux/Code/HandleAssert.h"
#include "Linux/Code/MessageBox.h"
#include "Linux/Code/SdlMonitorProvider.h"
#include "Linux/Code/StartupExports.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Monitors.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vel
{
namespace
{
constexpr size_t kMigrationMessageBytes = 127;  // 126 characters and the terminator
constexpr float kDpiRounding = 0.000001f;

// Zero until InitWindow has queried the system, so GetCachedTotalPhysicalMemory returns 0 when it
// is called before that.
uint64_t sTotalPhysicalMemory = 0;

// The subtraction is unsigned, so startUs must be an earlier reading of the same clock; a start
// 2500 us back gives 2.5.
double MillisecondsSince(uint64_t startUs)
{
    return static_cast<double>(Clock::GetTimeUs() - startUs) / 1000.0;
}

// Moves an old settings file to its new name in `folder`. The new file wins when both exist:
// the old one is kept under its own name instead of replacing newer settings.
void MigrateSettingsFile(const std::string& folder, const char* oldName, const char* newBaseName, const char* caption)
{
    std::string oldPath = FileSystem::JoinPath(folder, std::string(oldName) + ".sjson");
    std::string newPath = FileSystem::JoinPath(folder, std::string(newBaseName) + ".sjson");
    if (!FileSystem::Exists(oldPath))
        return;
    // This test must come before the rename, because rename on Linux silently replaces an existing
    // target and the newer settings would be gone.
    if (FileSystem::Exists(newPath))
    {
        VEL_LOG(kLogWarning, "%s.sjson kept: %s.sjson exists already", oldName, newBaseName);
        return;
    }
    // A failed rename is silent: the old file stays where it is and the next start tries again.
    if (rename(oldPath.c_str(), newPath.c_str()) != 0)
        return;
    char message[kMigrationMessageBytes];
    // The fixed text takes 85 characters, which leaves 41 for the two names together; snprintf
    // cuts a longer message and still terminates it.
    snprintf(message, sizeof(message),
             "%s.sjson renamed to %s.sjson\n\nYou may need to reconfigure shortcuts or reopen in Sublime.", oldName,
             newBaseName);
    ShowMessageBox(message, caption, MessageBoxKind::Information);
}

// Settles which monitor and window size the game uses and leaves the result in both ConfigOptions
// and app.mSettings, from which the loop creates the window. A video subsystem that does not
// start, or a search that finds no mode, is only logged; the settings are filled in all the same.
void ChooseDisplayAndResolution(CalyxMainApp& app)
{
    // Static because Monitors is handed its address, which has to stay valid after this function
    // returns.
    static SdlMonitorProvider sMonitorProvider;
    // SDL keeps the display awake by default; the game does so only when DisableScreenSaver asks.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        VEL_LOG(kLogError, "Could not start the video subsystem: %s", SDL_GetError());
    Monitors::SetProvider(&sMonitorProvider);
    Monitors::CollectMonitorInfo();
    float dpiX = 1.0f;
    float dpiY = 1.0f;
    Monitors::GetDpiScale(dpiX, dpiY);
    int32_t monitorCount = static_cast<int32_t>(Monitors::GetMonitorCount());
    // The option itself is corrected, since it is read again below for the monitor lookup and for
    // mMonitorIndex. With two monitors, 2 or -1 becomes 0; with none, 0 is still no valid index,
    // hence the count test before GetMonitor.
    if (ConfigOptions::DisplayIndex < 0 || ConfigOptions::DisplayIndex >= monitorCount)
    {
        VEL_LOG(kLogInfo, "ConfigOptions::DisplayIndex out of bounds (%d), resetting to 0",
                ConfigOptions::DisplayIndex);
        ConfigOptions::DisplayIndex = 0;
    }
    const MonitorDesc* display =
        monitorCount > 0 ? Monitors::GetMonitor(static_cast<uint32_t>(ConfigOptions::DisplayIndex)) : nullptr;
    VEL_ASSERT(display != nullptr);
    MonitorResolution nativeSize = display ? display->mDefaultResolution : MonitorResolution{};
    uint32_t nativeWidth = static_cast<uint32_t>(static_cast<float>(nativeSize.mWidth) * dpiX + kDpiRounding);
    uint32_t nativeHeight = static_cast<uint32_t>(static_cast<float>(nativeSize.mHeight) * dpiY + kDpiRounding);

    Resolution::RefreshMonitorModes();
    VEL_LOG(kLogInfo, "DisplayModes Configured");
    bool found = false;
    // The mode list has to be refreshed first, as its data is read here. The returned mode is used
    // even when found stays false.
    DisplayMode choice = ChooseResolution(nativeWidth, nativeHeight, ConfigOptions::X, ConfigOptions::Y,
                                          Resolution::sDisplayModes.data(), Resolution::sDisplayModes.size(), found);
    if (!found)
        VEL_LOG(kLogError, "No valid resolution found");
    ConfigOptions::X = static_cast<int32_t>(choice.mWidth);
    ConfigOptions::Y = static_cast<int32_t>(choice.mHeight);

    AppSettings& settings = app.mSettings;
    settings.mWidth = ConfigOptions::X;
    settings.mHeight = ConfigOptions::Y;
    settings.mWindowX = ConfigOptions::WindowX;
    settings.mWindowY = ConfigOptions::WindowY;
    settings.mMonitorIndex = ConfigOptions::DisplayIndex;
    settings.mLowDPI = true;
    settings.mInitialized = false;
    settings.mPlatformUI = false;
    settings.mResizable = false;
    settings.mBorderless = ConfigOptions::NoBorder;
    settings.mFullScreen = ConfigOptions::FullScreen;
    settings.mCentered = false;
    app.mTitle = kDocumentsFolderName;
    if (ConfigOptions::X < 1 || ConfigOptions::Y < 1)
        settings.mCentered = true;
}
}  // namespace

uint64_t GetCachedTotalPhysicalMemory()
{
    return sTotalPhysicalMemory;
}

// Returns 0 when it reaches its end; a second running copy ends the process with -1 instead.
// sCalyxMainApp must be set before the call, because it is dereferenced without a test.
int32_t InitWindow()
{
    // Checked before anything else, so that a second copy ends before it renames settings files or
    // loads a profile.
    if (IsAnotherInstanceRunning())
    {
        VEL_LOG(kLogInfo, "Showing MessageBox: Duplicate EXE Open");
        ShowMessageBox(kDuplicateInstanceText, kDuplicateInstanceCaption, MessageBoxKind::Error);
        exit(-1);
    }
    CalyxMainApp& app = *sCalyxMainApp;
    uint64_t startUs = Clock::GetTimeUs();

    // Comes early because code further down reads options such as DevSavePath,
    // AutoDownloadSavePath and DisplayIndex.
    ConfigOptions::ApplyCommandLine();
    SetDpiAwareness();
    CreateAssertLock();
    if (app.mSkipDepthPass)
        RenderCommands::sDoZPass = false;
    PlatformService::Initialize();

    sTotalPhysicalMemory = GetTotalPhysicalMemory();
    VEL_LOG(kLogInfo, "TotalRam: %lld", static_cast<long long>(sTotalPhysicalMemory));
    VEL_LOG(kLogInfo, "Running Orvane II in %zu-bit", sizeof(void*) * 8);
    SetAssertHandler(&HandleAssert);

    app.mScriptsModified = IsContentFolderModified(kResourceScripts, false);
    app.mPackagesModified = IsContentFolderModified(kResourcePackages1080, false);
    // The 720 packages are looked at only when the 1080 ones are unmodified, so a change in either
    // folder sets the flag.
    if (!app.mPackagesModified)
        app.mPackagesModified = IsContentFolderModified(kResourcePackages720, false);
    if (app.mPackagesModified)
        VEL_LOG(kLogError, "Package modification detected");

    std::string documents = PlatformService::GetUserDataPath();
    app.mLocalSaveDevice.Init();
    sLocalSaveDevice = &app.mLocalSaveDevice;
    // Taken here but logged near the end; the clock then restarts, so the "Profile load" figure
    // also covers the settings migration and the set-up of the dev save device.
    double startupMs = MillisecondsSince(startUs);
    startUs = Clock::GetTimeUs();

    // Migration runs before the profile is loaded, so that renamed files are already under their
    // new names by then.
    MigrateSettingsFile(documents, "DebugSettings", ProfileManager::kDebugSettingsName, "DebugSettings migrated");
    MigrateSettingsFile(documents, "GlobalSettings", ProfileManager::kGlobalSettingsName, "GlobalSettings migrated");

    app.mProfileLoadResult = ProfileManager::LoadStartUpProfile();

    if (!ConfigOptions::AutoDownloadSavePath.empty())
    {
        ContentMounts mounts;
        mounts.mDebugRoot = FileSystem::GetResourceDirectory(kResourceDebug);
        RegisterResourceDirectory(mounts, kResourceAutoDownload, ResourceMount::Debug,
                                  ConfigOptions::AutoDownloadSavePath);
    }
    if (ConfigOptions::DevSavePath.empty())
        ConfigOptions::DevSavePath = documents;
    app.mDevSaveDevice.Init();
    sDevSaveDevice = &app.mDevSaveDevice;
    app.mSaveCopyTask = LoadTaskScheduler.Submit(&CopyDownloadedSaves);

    VEL_LOG(kLogInfo, "Initial startup in %.1f msec", startupMs);
    VEL_LOG(kLogInfo, "Profile load in %.1f msec", MillisecondsSince(startUs));

    CursorManager::Initialize(&app.mCursorFactory);
    ChooseDisplayAndResolution(app);
    return 0;
}

}  // namespace vel
