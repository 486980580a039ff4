/*
 * Brings the game up on its platform, runs it frame by frame and takes it down again. Init starts
 * each service before the ones that lean on it, and gives up with false at the first step the game
 * cannot run without. Update lets the App run its frame first and then acts on the wishes it left
 * behind (new resolution, other display, full screen), draining the recorded frames before each of
 * them. Sizes travel from the window's client area into mSettings, from there to the renderer, and
 * end in Resolution as the back buffer's size. ConfigOptions is shared state that is both read and
 * rewritten here.
 */
#include "Linux/Code/CalyxMainApp.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionPresets.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/PlatformAnalytics.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Platform/SaveCopyJobs.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/RenderThread.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Linux/Code/AppWindow.h"
#include "Linux/Code/AppWindowProc.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/CrashReport.h"
#include "Linux/Code/DisplayModeChoice.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/MessageBox.h"
#include "Linux/Code/StartupExports.h"
#include "Linux/Code/StartupOptions.h"
#include "Linux/Code/SteamWrapper.h"
#include "Linux/Code/WindowHelpers.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Monitors.h"

#include <SDL2/SDL.h>
#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

namespace vel
{

CalyxMainApp* sCalyxMainApp = nullptr;
bool CalyxMainApp::sAppInitialized = false;

namespace
{
// Counts the terminator too: ShowGraphicsFailure cuts longer messages to 1023 characters.
constexpr size_t kMessageBytes = 1024;
// Where the validation message sends the player for the graphics diagnostic tools.
constexpr const char* kDiagnosticToolsPage = "https://www.khronos.org/opengl/wiki/Debug_Output";
// Doubles as a marker: ShowGraphicsFailure compares its revertText pointer with this constant to
// recognise a failed Load, so callers must pass the constant itself and not a copy of the text.
constexpr const char* kRevertRendererLoadText =
    "Renderer load failed with the selected GPU, reverting GPU selection back to AUTO. Please restart the App. ";
constexpr const char* kRevertGraphicsInitText =
    "Graphics initialization failed with the selected GPU, reverting GPU selection back to AUTO. Please restart "
    "the App. ";
constexpr const char* kDriversText =
    "Please make sure you have a D3D12 compatible GPU available with updated drivers. ";
constexpr const char* kMinSpecText = "Failed to meet minimum system requirements. Cannot run the app.";

// Log lines for the reasons UseSmallAssets can find. mResolution and mMemory are used as format
// strings, so their placeholders must keep matching the arguments passed there: two ints, and two
// unsigned long longs.
struct SmallAssetMessages
{
    const char* mOption;
    const char* mResolution;
    const char* mMemory;
};

constexpr SmallAssetMessages kPackageMessages = {
    "Using 720p packages because UseLowResAssets = true",
    "Using 720p packages because IsLowResolution() is true %dx%d",
    "Using 720p packages because because totalRam %llu mb < %llu mb",
};
constexpr SmallAssetMessages kMovieMessages = {
    "Using 720p binks because UseLowResAssets = true",
    "Using 720p binks because IsLowResolution() is true %dx%d",
    "Using 720p binks because totalRam %llu mb < %llu mb",
};

// Widened to 64 bits before multiplying, so large sizes cannot overflow an int. The limit is
// exclusive: 1366 x 768 gives 1049088, one below it, and counts as low, while 1600 x 900 gives
// 1440000 and does not.
bool IsLowResolution()
{
    return static_cast<int64_t>(ConfigOptions::X) * ConfigOptions::Y < CalyxMainApp::kLowResolutionPixels;
}

// Both divisions round down. A full 8 GiB gives 8192, which is under kLowMemoryMb; 16 GiB gives
// 16384, which is not.
uint64_t TotalRamMb()
{
    return GetCachedTotalPhysicalMemory() / 1024 / 1024;
}

// Stops the renderer and the platform service when Init gives up half-way, so nothing is left
// running against a window that is about to go.
void ReleaseAfterFailedInit()
{
    if (ForgeRenderer::GetRenderer() != nullptr)
        DrawManager::Exit();
}
}  // namespace

CalyxMainApp::CalyxMainApp()
{
    mSettings.mResizable = true;
    mSettings.mPlatformUI = true;
    mSettings.mCentered = true;
}

// The option is tested first, then the resolution, then the memory, and the first match is logged
// and decides. Memory of exactly kLowMemoryMb is enough for the full-size assets.
bool CalyxMainApp::UseSmallAssets(const char* kind, uint64_t totalRamMb)
{
    // The first letter alone selects the texts: "packages" gets the package set, and a kind
    // starting with any other letter gets the movie set.
    const SmallAssetMessages& messages = kind[0] == 'p' ? kPackageMessages : kMovieMessages;
    if (ConfigOptions::UseLowResAssets)
    {
        VEL_LOG(kLogInfo, "%s", messages.mOption);
        return true;
    }
    if (IsLowResolution())
    {
        VEL_LOG(kLogInfo, messages.mResolution, ConfigOptions::X, ConfigOptions::Y);
        return true;
    }
    if (totalRamMb < kLowMemoryMb)
    {
        VEL_LOG(kLogInfo, messages.mMemory, static_cast<unsigned long long>(totalRamMb),
                static_cast<unsigned long long>(kLowMemoryMb));
        return true;
    }
    return false;
}

// The order matters: the window's size is known before the renderer starts, the renderer before
// the App, and the render thread before App::Initialize. What a failing step has to undo therefore
// depends on how far Init got.
bool CalyxMainApp::Init()
{
    uint64_t startUs = Clock::GetTimeUs();
    SDL_Window* window = mWindow ? mWindow->GetSdlWindow() : nullptr;
    if (Monitors::GetMonitorCount() == 0)
        VEL_ASSERT_MSG(Monitors::GetMonitorCount() != 0,
                       "Monitors not initialized, ::collectMonitorInfo() should've been called before this");
    // Load returns early while this is set, so it must be false for the call below to reach
    // ForgeRenderer::Load.
    mLoaded = false;
    if (mWindow)
    {
        // The size and place the window really got replace the configured ones, so the
        // low-resolution test and the swap chain work from the same numbers.
        ReadClientSize();
        ConfigOptions::X = mSettings.mWidth;
        ConfigOptions::Y = mSettings.mHeight;
        int32_t display = SDL_GetWindowDisplayIndex(window);
        // SDL reports a failure as a negative index; the first display is taken then.
        ConfigOptions::DisplayIndex = display >= 0 ? display : 0;
        mWindow->GetPosition(ConfigOptions::WindowX, ConfigOptions::WindowY);
    }
    mSettings.mCentered = true;

    InstallAppWindowProc();
    UpdateWindowPosition();
    SetWindowIcons();
    Resolution::RefreshMonitorModes();
    VEL_LOG(kLogInfo, "DisplayModes Configured");

    InitWindowsService(window, mLaunchPlatform);
    InitSteam();

    // Blocks with no time limit until the save copying has ended, so none of the steps below, the
    // App's start among them, runs beside it.
    LoadTaskScheduler.Wait(mSaveCopyTask, WorkerManager::kNoTimeout);
    VEL_LOG(kLogInfo, "PlatformService Initialized");

    if (!initInputSystemSDL(window))
    {
        VEL_LOG(kLogError, "Failed to initialize input system");
        ShowMessageBox("Orvane II failed to initialize InputSystem.", "Fatal Error: No Input", MessageBoxKind::Error,
                       window);
        return false;
    }
    VEL_LOG(kLogInfo, "InputSystem Initialized");

    DebugGui2::Init(window);

    // Kept to find out whether the renderer's start changed the adapter option. If it did and
    // still failed, the profile is saved before giving up, so the changed choice is there for the
    // next launch.
    std::string adapter = ConfigOptions::GraphicsAdapter;
    if (!ForgeRenderer::InitForgeRenederer(mTitle.c_str(), window))
    {
        if (ConfigOptions::GraphicsAdapter != adapter)
            ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, false);
        VEL_LOG(kLogError, "Renderer was not initialized.");
        return false;
    }
    VEL_LOG(kLogInfo, "Renderer Initialized");
    if (!Load())
    {
        ShowGraphicsFailure("The swap chain could not be made.", kRevertRendererLoadText, "Renderer load failed!",
                            "Renderer load failed! %s");
        ReleaseAfterFailedInit();
        return false;
    }
    VEL_LOG(kLogInfo, "Renderer Loaded");

    uint64_t totalRamMb = TotalRamMb();
    if (!ConfigOptions::DetectSystemMinSpec())
    {
        VEL_LOG(kLogError, "%s", kMinSpecText);
        ShowMessageBox(kMinSpecText, "Fatal Error: Below min specs", MessageBoxKind::Error, window);
        ReleaseAfterFailedInit();
        return false;
    }
    // Clearing the flag makes the detection a one-off for as long as the option stays false. It
    // runs before the asset choices below because those read ConfigOptions as well.
    if (ConfigOptions::AutoDetectLowResAssets)
    {
        ConfigOptions::AutoDetectDetailPreset();
        ConfigOptions::AutoDetectLowResAssets = false;
    }
    GameAssetManager::sPackagePath =
        UseSmallAssets("packages", totalRamMb) ? kResourcePackages720 : kResourcePackages1080;

    mApp = App::Instance();
    mApp->OnStart();

    // The option is filled from Language::sCurrent and not from mLanguage, so it agrees with
    // whatever SetLanguage made of the request.
    if (!mLanguage.empty())
    {
        Language::SetLanguage(mLanguage);
        ConfigOptions::Language = Language::sCurrent.mCode.c_str();
    }

    // The sync objects must exist before the render thread starts. The lambda holds its own copy
    // of the App pointer, so the thread does not depend on the mApp member.
    RenderCommands::CreateSyncObjects();
    App* app = mApp;
    RenderTaskScheduler.Submit([app] { RenderThreadMain(app); });
    mApp->mHasFocus = true;

    // The movies repeat the test made for the packages, which also writes their own log line.
    // Choosing the small ones halves the stream cache: a setting of 64 becomes 32.
    uint32_t movieDirectory = kResourceMovies1080;
    if (UseSmallAssets("binks", totalRamMb))
    {
        movieDirectory = kResourceMovies720;
        ConfigOptions::BinkStreamCacheSize /= 2;
    }
    Bink::Initialize(static_cast<uint32_t>(ConfigOptions::BinkStreamCacheSize), movieDirectory);

    // A failure in App::Initialize arrives as a thrown text. Exceptions of other types are not
    // handled here and leave Init.
    try
    {
        mApp->Initialize();
        sAppInitialized = true;
        // The renderer and the profile are up: a crash from here on reports them.
        PrepareCrashReport();
    }
    catch (const char* text)
    {
        ShowGraphicsFailure(text, kRevertGraphicsInitText, "Graphics initialization failed!",
                            "Graphics initialization failed! %s");
        // The render thread is already running with the App's pointer at this point, so the App
        // has to be stopped and the thread waited for before it is deleted.
        DestroyApp();
        return false;
    }

    PlatformAnalytics::Initialize(mLaunchPlatform, mScriptsModified);
    if (ConfigOptions::UseAnalytics && !ConfigOptions::EditingMode)
        PlatformAnalytics::StartSession();

    ScreenManager* screens = mApp->GetScreenManager();
    // Load results from before the App existed are reported here because the report needs its
    // ScreenManager. A 2 from either the profile or the controls is enough.
    if (mProfileLoadResult == 2 || mApp->mControlsLoadResult == 2)
        ProfileManager::ReportDamagedFiles(screens);

    // Lets the queue play on while the window is in the background and without the mouse. The
    // queue itself is filled by a load task, so Init does not wait for it.
    if (ConfigOptions::UseAutoPlaySaveQueue)
    {
        ConfigOptions::FastForward = true;
        ConfigOptions::RequireFocusToUpdate = false;
        ConfigOptions::UseMouse = false;
        LoadTaskScheduler.Submit(&FillAutoPlaySaveQueue);
    }

    // Standard error stands in for the debugger's output window: past start-up it carries only
    // warnings and errors unless OutputWindowLogging asks for every line.
    if (!ConfigOptions::OutputWindowLogging)
        Log::SetConsoleLevels(kLogWarning | kLogError);
    // Microseconds turned into seconds: 2500000 is logged as 2.500000. As an information line it
    // no longer reaches standard error once the levels above are narrowed.
    VEL_LOG(kLogInfo, "Application Init+Load %f", static_cast<double>(Clock::GetTimeUs() - startUs) / 1000000.0);

    // The log file is looked at only if the documents folder was found, so a missing folder yields
    // one error and not a second one for the log.
    if (ConfigOptions::ShowDocumentsPathError)
    {
        if (mDocumentsFound)
        {
            VEL_LOG(kLogInfo, "User Document Path found!!");
            if (ConfigOptions::ShowLogFileError)
            {
                if (mLogCreated)
                    VEL_LOG(kLogInfo, "Log file created");
                else
                    screens->ReportError(
                        {"FileAccessErrorPC", "Failed to created log file.", "Orvane II.log", "", "", nullptr});
            }
        }
        else
        {
            screens->ReportError({"FileAccessErrorPC", "Failed to access Users Documents Path.", "", "", "", nullptr});
        }
    }
    if (ConfigOptions::InvalidData)
        screens->ReportError({"DataFileCorrupt", "Error Reading Data", "", "", "", nullptr});
    else
        VEL_LOG(kLogInfo, "Data correctly read!!");

    // Modified scripts count as use of the debug tools from the start of the session.
    if (mScriptsModified)
        ProgressManager::sDebugToolsUsed = 1;
    return true;
}

// A store that does not start is logged and the game goes on; mPlatformUserId then keeps the value
// it had.
void CalyxMainApp::InitSteam()
{
    if (mLaunchPlatform != kLaunchPlatformSteam)
        return;
    VEL_LOG(kLogInfo, "Initializing steam");
    uint64_t steamId = 0;
    SteamWrapper& store = SteamWrapper::Instance();
    if (store.Init() && store.GetSteamId(steamId))
    {
        if (store.IsRunningOnSteamDeck() || store.IsInBigPictureMode())
            ConfigOptions::UseMouse = false;
        // Room for 16 hexadecimal digits and the terminator. The id is padded with zeros, so 255
        // becomes "00000000000000FF".
        char id[17];
        snprintf(id, sizeof(id), "%016" PRIX64, steamId);
        mPlatformUserId = id;
        VEL_LOG(kLogInfo, "Steam initialized");
    }
    else
    {
        VEL_LOG(kLogError, "Steam not initialized");
    }
}

// Picks one of three messages. A named adapter is put back to AUTO and a restart is asked for;
// with AUTO already set, a failed Load under DebugApiValidation points to the diagnostic tools;
// everything else gets the driver advice. The reason ends the text in each case, so it is the part
// lost when a long message is cut.
void CalyxMainApp::ShowGraphicsFailure(const char* reason, const char* revertText, const char* caption,
                                       const char* logFormat)
{
    std::string message;
    if (ConfigOptions::GraphicsAdapter != "AUTO")
    {
        ConfigOptions::GraphicsAdapter = "AUTO";
        // Saved before the message box opens, so the next launch uses AUTO even if the process
        // ends while the box is showing.
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, false);
        message = std::string(revertText) + reason;
    }
    else if (ConfigOptions::DebugApiValidation && revertText == kRevertRendererLoadText)
    {
        // Appended in steps: GCC 12 takes a temporary string joined with a literal for an
        // out-of-bounds copy when optimising.
        message = "Renderer load failed, /DebugApiValidation detected, please make sure Graphics "
                  "Diagnostic Tools are installed: ";
        message.append(kDiagnosticToolsPage).append(" ").append(reason);
    }
    else
    {
        message = std::string(kDriversText) + reason;
    }
    if (message.size() >= kMessageBytes)
        message.resize(kMessageBytes - 1);
    // logFormat must contain exactly one %s. The message is passed as its argument, so percent
    // signs inside the reason are printed as they are.
    VEL_LOG(kLogError, logFormat, message.c_str());
    ShowMessageBox(message.c_str(), caption, MessageBoxKind::Error, mWindow ? mWindow->GetSdlWindow() : nullptr);
}

void CalyxMainApp::GetSwapChainSize(uint32_t& width, uint32_t& height) const
{
    // Negative sizes become 0 before the conversion, since -1 would otherwise turn into
    // 4294967295.
    width = static_cast<uint32_t>(mSettings.mWidth > 0 ? mSettings.mWidth : 0);
    height = static_cast<uint32_t>(mSettings.mHeight > 0 ? mSettings.mHeight : 0);
    // With the blit option the swap chain covers the full-screen window while the game image keeps
    // its own size, for example 1920 x 1080 drawn for a 3840 x 2160 window.
    if (ConfigOptions::UseSwapchainBlit && mWindow && mWindow->IsFullScreen())
        mWindow->GetClientSize(width, height);
}

// Width and height fall back to the window settings independently of each other.
void CalyxMainApp::RecordBackBufferSize(uint32_t swapWidth, uint32_t swapHeight) const
{
    Resolution::sBackBufferWidth = static_cast<int32_t>(swapWidth != 0 ? swapWidth : mSettings.mWidth);
    Resolution::sBackBufferHeight = static_cast<int32_t>(swapHeight != 0 ? swapHeight : mSettings.mHeight);
}

// Calling it again after a success does nothing. The back buffer size and mLoaded are set only
// once the renderer has accepted the sizes, so a failed call leaves both alone.
bool CalyxMainApp::Load()
{
    if (mLoaded)
        return true;
    uint32_t swapWidth = 0;
    uint32_t swapHeight = 0;
    GetSwapChainSize(swapWidth, swapHeight);
    SDL_Window* window = mWindow ? mWindow->GetSdlWindow() : nullptr;
    if (!ForgeRenderer::Load(static_cast<uint32_t>(mSettings.mWidth), static_cast<uint32_t>(mSettings.mHeight),
                             ConfigOptions::VSync, window, swapWidth, swapHeight, false))
        return false;
    RecordBackBufferSize(swapWidth, swapHeight);
    mLoaded = true;
    return true;
}

void CalyxMainApp::OnResize()
{
    VEL_LOG(kLogInfo, "Enter %s %s:%d", "vel::CalyxMainApp::OnResize", __FILE__, __LINE__);
    // A window's game image is its client area. A full-screen one keeps the size it was given: a
    // resolution chosen in full screen is drawn at that size and fitted to the screen.
    if (mWindow && !mWindow->IsFullScreen())
        ReadClientSize();
    uint32_t swapWidth = 0;
    uint32_t swapHeight = 0;
    GetSwapChainSize(swapWidth, swapHeight);
    ForgeRenderer::Resize(static_cast<uint32_t>(mSettings.mWidth), static_cast<uint32_t>(mSettings.mHeight),
                          ConfigOptions::VSync, mWindow ? mWindow->GetSdlWindow() : nullptr, swapWidth, swapHeight);
    RecordBackBufferSize(swapWidth, swapHeight);
    VEL_LOG(kLogInfo, "Exit %s", "vel::CalyxMainApp::OnResize");
}

void CalyxMainApp::ReadClientSize()
{
    uint32_t width = 0;
    uint32_t height = 0;
    mWindow->GetClientSize(width, height);
    mSettings.mWidth = static_cast<int32_t>(width);
    mSettings.mHeight = static_cast<int32_t>(height);
}

// Quit has to come first, because the wait lasts until the render thread's task has ended.
// Deletion comes last, as that task uses the App. Needs a non-null mApp.
void CalyxMainApp::DestroyApp()
{
    mApp->Quit();
    RenderTaskScheduler.WaitIdle();
    // What the render thread posted last is acted on before the App's shut-down saves the profile.
    HandleRenderThreadEvents();
    VEL_DELETE(mApp);
    mApp = nullptr;
}

// Without a time limit, unlike the wait in Exit: frames recorded for the old size must be replayed
// before the window or swap chain changes.
void CalyxMainApp::WaitForNoPendingFrames() const
{
    RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
}

void CalyxMainApp::ResizeWindow(uint32_t width, uint32_t height)
{
    // Menus move their elements by the change of the game area's offset.
    const Vector2 previousOffset = Resolution::sDesignOffset;
    // The offset above is taken before this call on purpose: read after the resize it would
    // already be the new one, and the menus would see no change.
    SetWindowSize(width, height);
    ResizeGame(width, height, previousOffset);
}

void CalyxMainApp::ResizeGame(uint32_t width, uint32_t height, Vector2 previousOffset)
{
    mApp->Resize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    // Update tests this after every frame; left set, it would repeat the resize each time.
    mApp->mResolutionChangePending = false;
    mApp->GetScreenManager()->ForEachMenuScreenResolutionChanged(previousOffset.x, previousOffset.y);
    UpdateWindowPosition();
}

void CalyxMainApp::SwitchFullScreen()
{
    const bool wanted = mApp->mFullscreen;
    const Vector2 previousOffset = Resolution::sDesignOffset;
    if (!mWindow->SetFullScreen(wanted))
    {
        // The option follows the window, so the switch is not tried again on every update.
        ConfigOptions::FullScreen = mWindow->IsFullScreen();
        mApp->SetFullscreen(mWindow->IsFullScreen());
        return;
    }
    // The game takes the size the window has now: the screen's in full screen, the window's
    // own size again out of it.
    ReadClientSize();
    // In full screen OnResize does not read the client size itself, so the settings must already
    // hold it, which is why ReadClientSize runs just before.
    OnResize();
    // Takes the window's actual state, so the comparison in Update finds no difference next time.
    mApp->SetFullscreen(mWindow->IsFullScreen());
    ResizeGame(static_cast<uint32_t>(mSettings.mWidth), static_cast<uint32_t>(mSettings.mHeight), previousOffset);
}

// Full screen is left first so the window can be moved and resized, and entered again at the end.
// The App's full-screen wish is not touched, so it matches the window again when Update compares
// them next.
void CalyxMainApp::MoveToDisplay()
{
    if (mWindow)
    {
        bool wasFullScreen = mWindow->IsFullScreen();
        if (wasFullScreen)
            mWindow->SetFullScreen(false);
        // Centre a window of the current resolution on the chosen monitor, keeping its size.
        SDL_Rect bounds;
        // Half the spare space goes on each side: a 1600 wide window on a 2560 wide monitor
        // starting at 1920 lands at 1920 + 960 / 2 = 2400. A window wider than the monitor starts
        // left of its edge. If the bounds cannot be read, the window stays where it is.
        if (SDL_GetDisplayBounds(ConfigOptions::DisplayIndex, &bounds) == 0)
            SDL_SetWindowPosition(mWindow->GetSdlWindow(), bounds.x + (bounds.w - ConfigOptions::X) / 2,
                                  bounds.y + (bounds.h - ConfigOptions::Y) / 2);
        // Must come before the mode choice below, which reads sDisplayModes.
        Resolution::RefreshMonitorModes();
        // A negative index is caught before the cast would make it a huge one. Without a monitor
        // the size stays as it is.
        const MonitorDesc* monitor = ConfigOptions::DisplayIndex >= 0
                                         ? Monitors::GetMonitor(static_cast<uint32_t>(ConfigOptions::DisplayIndex))
                                         : nullptr;
        // A full-screen window takes the new monitor's default resolution; a plain window changes
        // size only if ChooseModeOnNewDisplay comes up with a mode.
        if (monitor && wasFullScreen)
        {
            ResizeWindow(monitor->mDefaultResolution.mWidth, monitor->mDefaultResolution.mHeight);
        }
        else if (monitor)
        {
            DisplayMode current = {static_cast<uint32_t>(ConfigOptions::X), static_cast<uint32_t>(ConfigOptions::Y)};
            DisplayMode monitorDefault = {monitor->mDefaultResolution.mWidth, monitor->mDefaultResolution.mHeight};
            DisplayMode choice;
            if (ChooseModeOnNewDisplay(current, monitorDefault, Resolution::sDisplayModes.data(),
                                       Resolution::sDisplayModes.size(), choice))
                ResizeWindow(choice.mWidth, choice.mHeight);
        }
        if (wasFullScreen)
            mWindow->SetFullScreen(true);
    }
    UpdateWindowPosition();
    // Cleared even when there was no window or monitor to work with, otherwise Update would try
    // again after every frame.
    mApp->mDisplayChangePending = false;
}

void CalyxMainApp::RunStartupChecks()
{
    const StartupArguments& arguments = GetStartupArguments();
    const int64_t updates = static_cast<int64_t>(ScreenManager::GetUpdateCount());
    // A negative step means the switch is off. With step 100 the request is made at the first
    // check that sees 101 or more, and mCaptureRequested keeps it from being repeated.
    if (arguments.mCaptureStep >= 0 && !mCaptureRequested && updates > arguments.mCaptureStep)
    {
        mCaptureRequested = true;
        mApp->RequestScreenshot(arguments.mCapturePath.c_str(), kScreenshotToFile, 0, 0, false);
        VEL_LOG(kLogInfo, "Capture requested after update %lld: %s", static_cast<long long>(updates),
                arguments.mCapturePath.c_str());
    }
    // The capture is written by the frame after its request: the quit waits for it.
    if (arguments.mQuitAfterStep >= 0 && updates > arguments.mQuitAfterStep &&
        (arguments.mCaptureStep < 0 || mCaptureRequested))
    {
        VEL_LOG(kLogInfo, "Quit after update %lld", static_cast<long long>(arguments.mQuitAfterStep));
        // Update sets mQuit afresh near its start, so this value holds only until the next call.
        mSettings.mQuit = true;
    }
}

// deltaTime is in seconds. Changes to the window wait until the App's frame is done, so no frame
// is recorded partly at one size and partly at another.
void CalyxMainApp::Update(float deltaTime)
{
    if (mFirstUpdate)
    {
        mFirstUpdate = false;
        if (ConfigOptions::DisableScreenSaver)
            SDL_DisableScreenSaver();
    }
    ProfileZone zone;
    ProfileZone::Begin(zone, "CalyxMainApp::Update", __FILE__, __LINE__);
    HandleRenderThreadEvents();
    // Read after the render thread's events are handled, so a stop they cause takes effect in this
    // same call, before the App is updated again.
    mSettings.mQuit = !mApp->IsRunning();
    if (mSettings.mQuit)
        return;

    // With a fixed step the store's callbacks run once per step length: at 16 ms per step and 5 ms
    // per update, on every fourth update. The surplus time is dropped, not carried over. Without a
    // fixed step they run on each update.
    mStoreCallbackTime += deltaTime;
    if (!mApp->mFixedStep || mStoreCallbackTime >= mApp->mStepMs * 0.001f)
    {
        mStoreCallbackTime = 0.0f;
        if (mLaunchPlatform == kLaunchPlatformSteam)
            SteamWrapper::Instance().RunCallbacks();
    }
    if (ConfigOptions::UseAnalytics)
        PlatformAnalytics::Update(deltaTime);

    mApp->UpdateMouseCursor();
    mApp->UpdateAndDraw(deltaTime);
    RunStartupChecks();

    if (mApp->mResolutionChangePending)
    {
        WaitForNoPendingFrames();
        ResizeWindow(static_cast<uint32_t>(mApp->mPendingWidth), static_cast<uint32_t>(mApp->mPendingHeight));
    }
    if (mApp->mDisplayChangePending)
    {
        WaitForNoPendingFrames();
        MoveToDisplay();
    }
    // Compares states instead of using a pending flag, so it also picks up a window whose mode
    // differs from the wish for some other reason.
    if (mWindow && mApp->mFullscreen != mWindow->IsFullScreen())
    {
        WaitForNoPendingFrames();
        SwitchFullScreen();
    }
    if (mWindow && !mWindow->IsFullScreen())
    {
        // Asks the window itself for its border, so a changed NoBorder option is applied after the
        // next frame, and after full screen has been left.
        bool borderless = (SDL_GetWindowFlags(mWindow->GetSdlWindow()) & SDL_WINDOW_BORDERLESS) != 0;
        if (borderless != ConfigOptions::NoBorder)
            mWindow->SetBorderless(ConfigOptions::NoBorder);
    }
}

void CalyxMainApp::Exit()
{
    // Gives up after 1008 ms (63 x 16), and the shut-down goes on even if frames are still
    // waiting.
    RenderCommands::WaitUntilDrained(kExitWaitMs);
    if (mLaunchPlatform == kLaunchPlatformSteam)
        SteamWrapper::Instance().Shutdown();
    PlatformAnalytics::EndSession();
    VEL_LOG(kLogInfo, "CalyxMainApp::Exit()");

    // Null when Init failed before creating the App or has already destroyed it.
    if (mApp)
        DestroyApp();
    SetAppEventHandler(nullptr);
    cleanExitInputSystem();

    mLocalSaveDevice.Shutdown();
    mDevSaveDevice.Shutdown();
    // The device is a member and goes away with this object, so the global pointer to it must not
    // outlive it. A pointer to some other device is left as it is.
    if (sLocalSaveDevice == &mLocalSaveDevice)
        sLocalSaveDevice = nullptr;
    if (sDevSaveDevice == &mDevSaveDevice)
        sDevSaveDevice = nullptr;
    PlatformAnalytics::Shutdown();
    sAppInitialized = false;

    if (sCalyxMainApp == this)
        sCalyxMainApp = nullptr;
    // Has to stay the last statement: no member may be touched after it, nor may the caller use
    // the object again.
    VEL_DELETE(this);
}

}  // namespace vel
