#pragma once
// The application object: the one object that owns what lives as long as the game runs and is not
// a singleton of its own (the screen manager, the asset manager, the post-effect components, the
// light system, the render targets, the per-frame scratch allocator, the screenshot request), brings
// the engine up in two stages (OnStart, then Initialize), runs each frame (UpdateAndDraw: fixed
// simulation steps, then one recorded frame for the render thread) and tears everything down in a
// fixed order when destroyed.
//
// The platform application (CalyxMainApp) creates it with Instance once the renderer is loaded,
// calls OnStart, starts the render thread (RenderThread.h), calls Initialize, then UpdateAndDraw
// each frame, and destroys it after the render thread has stopped.
//
// Everything runs on the main thread except the render thread's use of the running flag, Quit, the
// screenshot request (under mShouldCaptureNextFrameMutex), mScreenshotFlash and the capture's
// results (mLastScreenshotPath, the bug report's clipboard flag), which the main thread reads only
// after mBugReportScreenshotIsReady.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/FontHandle.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/PolledEvent.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Linux/Code/BugReportInfo.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vel
{

class BlurComponent;
class BloomComponent;
class GameAssetManager;
class InGameUI;
class ScreenManager;
class ShadowMapComponent;
class WorkerManager;

// The code version and the product name, valid from static initialisation on.
constexpr const char* kAppName = "Orvane II";
constexpr uint32_t kAppDesignWidth = 1920;
constexpr uint32_t kAppDesignHeight = 1080;

// What a screenshot request asks for: the bits of its mode.
constexpr uint32_t kScreenshotToClipboard = 1;
constexpr uint32_t kScreenshotToFile = 2;
// The longest screenshot path, terminator included.
constexpr size_t kScreenshotPathBytes = 512;

// What the render thread should capture after its next frame.
struct ScreenshotRequest
{
    bool mNotify = false;
    uint32_t mMode = 1;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::string mPath;
};

// False on this platform: nothing here ever blocks the start.
bool IsPlatformStartBlocked();

class App
{
public:
    static constexpr uint32_t kFrameAllocatorSize = 10240;
    static constexpr float kDefaultStepMs = 1000.0f / 60.0f;
    // The shader effect of every GUI batch (an index of the renderer's effect table).
    static constexpr uint32_t kGuiEffect = 14;
    static constexpr uint32_t kSleepBeforeInitializeMs = 16;
    static constexpr uint32_t kClearColor = 0xFF000000;
    static constexpr uint32_t kFlashColor = 0xFF00FFFF;
    // The longest the destructor waits for the render thread to replay its frames: the 84 polls
    // 1 ms apart that a budget of 83.333336 ms lowered by 1 per poll allows.
    static constexpr uint32_t kShutdownWaitMs = 84;

    // The singleton, created on the first call. Main thread; the first call before any other
    // thread uses it. Creating it before the start-up chose the package folder is reported.
    static App* Instance();
    // True while an App exists (Instance creates none).
    static bool Exists();

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    void OnStart();
    void Initialize();
    void Quit() { mRunning.store(false); }
    bool IsRunning() const { return mRunning.load(); }

    // One frame: simulation steps, then one recorded frame.
    void UpdateAndDraw(float elapsed);
    void Update(float dt);
    void Draw(float dt);
    void UpdateMouseCursor();
    // The in-game UI's overlay texts in one GUI batch: the cloud-save spinner while it plays, the
    // build text, the audio warning and the run timer; nothing without an in-game UI.
    void DrawOverlayTexts();

    // Blocks the main thread until `handle` of `scheduler` has finished, keeping audio running
    // meanwhile and, while the render thread runs, drawing a frame per step.
    static void WaitForJob(uint32_t handle, WorkerManager& scheduler);
    // The calling thread's scratch allocator (200 KiB), made on the thread's first call.
    static ThreadBumpAllocator& GetThreadBumpAllocator();
    // (0, 0, viewport width, viewport height) of the draw manager's current viewport.
    Rectangle GetScreenRect() const;

    // The build text of reports, made once: the option BuildLabel and "_" when it is set, then
    // "Code", the code version, "_Data", the data version, "_Audio" and the audio version.
    static const std::string& GetVersionString();

    void ResetPostEffects();
    void InitFonts();

    // Returns the game to a fresh state without restarting the process (AppReset.cpp): drops the
    // menus, clears the world, players, progress, scripts, audio and camera, and reloads the
    // active profile while keeping the options flagged to survive a reset. `keepSavePaths` keeps
    // the active and previous save-file paths and the last-load time.
    void Reset(bool keepSavePaths);
    // Records a window-size change for the platform application's next update; a size below 1 is
    // logged and ignored (AppDisplay.cpp).
    void SetResolution(int32_t width, int32_t height);
    // Rebuilds the render targets and the game area for a new window size and keeps the size in
    // the options X and Y, saving the profile when they change. A size below 1 is reported and
    // changes nothing.
    void Resize(int32_t width, int32_t height);
    // Releases every render target and creates the set for a window of `width` x `height`.
    void RecreateRenderTargets(int32_t width, int32_t height);
    // Records the full-screen wish; the platform application switches the window.
    void SetFullscreen(bool fullscreen);
    // Clips the system cursor to the game window when the focus, LockInputToWindow, the monitor
    // and a running world allow it; otherwise releases the clip.
    void LockCursorToWindow();
    void ReleaseCursorClip();
    // Screenshots and bug reports (AppScreenshot.cpp).
    //
    // Asks the render thread for a screenshot after its next presented frame: `mode` bits
    // kScreenshotToClipboard and kScreenshotToFile; a size below 1 keeps the captured one; a null
    // or empty path writes a numbered file "<map or Screenshot>_<n>.png" in the screenshot folder
    // (resource directory 27), numbered from the option ScreenshotCount and never over an
    // existing file; `notify` shows the player the "ScreenshotSaved" or "ScreenshotFailed" text.
    // A second request before the capture replaces the first. Main thread.
    void RequestScreenshot(const char* path, uint32_t mode, int32_t width, int32_t height, bool notify);
    bool IsScreenshotRequested();
    // Render thread, after a presented frame: reads the swap chain back, resizes and writes or
    // copies the image as requested, shows the flash frame next and, for a pending bug report,
    // signals mBugReportScreenshotIsReady. Holds mShouldCaptureNextFrameMutex throughout.
    void CaptureScreenshot();
    // Fills mBugReport for a report the reporter will send on the next CheckBugReporter and,
    // with `wantScreenshot`, asks for a screenshot of the window's size for it. Main thread.
    BugReportInfo& ReportBug(const char* message, const char* description, bool wantScreenshot, bool reportFlag);
    // When a report is pending: waits (about 10 s at most) for its screenshot, freezes the game,
    // runs the outside reporter and zeroes the record. Main thread; every Update runs it.
    void CheckBugReporter();

    // Freeze and thaw the game around the outside bug reporter: game sound, the console echo of
    // the log (errors only meanwhile) and the world's pause flag. Always used as a pair.
    void Suspend();
    void Resume();

    // The in-game UI's cloud-save indicator; each does nothing in kiosk mode, before OnStart or
    // without an in-game UI. `state` 1 spinning, 2 synced, 3 failed; `loop` picks the looping
    // form of each.
    void ShowCloudSaveSpinner(uint32_t state, bool loop);
    void ResetCloudSaveSpinner();
    void FadeOutCloudSaveSpinner();

    // The gameplay layer, once the game data has loaded (AppGameplay.cpp).
    void CreateGameplayScreen();
    void ClearGameplayPools();

    ScreenManager* GetScreenManager() const { return mScreenManager; }
    GameAssetManager* GetAssetManager() const { return mAssetManager; }
    // Simulation steps and recorded frames since the App was made.
    uint32_t GetUpdateCount() const { return mUpdateCount; }
    uint32_t GetDrawCount() const { return mDrawCount; }

    // The model-rendering sizes of the last RecreateRenderTargets: the render scale (window width
    // / 1920) and three square sheet sizes, ceil(1280, 1600 and 1920 x scale).
    static constexpr uint32_t kModelSheetCount = 3;
    static constexpr uint32_t kModelSheetDesignSizes[kModelSheetCount] = {1280, 1600, 1920};
    static float sRenderScale;
    static uint32_t sModelSheetSizes[kModelSheetCount];
    // UseHalfResolutionOverlays as the first RecreateRenderTargets of the process saw it; later
    // changes of the option take effect after a restart. -1 until then.
    static int8_t sHalfResolutionOverlays;

    std::string mLastScreenshotPath;
    // What Initialize's read of the controls file answered (Controls::LoadControlsFile; 2: damaged).
    uint8_t mControlsLoadResult = 0;
    bool mHasFocus = false;
    bool mFullscreen = false;
    bool mFixedStep = true;
    bool mScreenshotRequested = false;
    Mutex mShouldCaptureNextFrameMutex;
    std::atomic<bool> mScreenshotFlash{false};
    bool mGuiAnimationFlag = false;
    bool mStarted = false;
    bool mHadFocus = false;
    bool mSkipDraw = false;
    bool mIsLastStep = false;
    bool mDisplayChangePending = false;
    bool mResolutionChangePending = false;
    bool mInitialized = false;
    bool mWaitForRenderThread = false;
    int32_t mDrawFrameCounter = 0;
    int32_t mPendingWidth = 0;
    int32_t mPendingHeight = 0;
    int32_t mDrawInterval = 0;
    float mAccumulator = 0.0f;
    float mTimeScale = 1.0f;
    float mStepMs = kDefaultStepMs;
    BumpAllocator mFrameAllocator{kFrameAllocatorSize};
    BlurComponent* mBlurComponent = nullptr;
    ShadowMapComponent* mShadowMapComponent = nullptr;
    BloomComponent* mBloomComponent = nullptr;
    ColorGradingComponent mColorGradingComponent;
    LightSystem mLightSystem;
    ScreenshotRequest mNextScreenshotInfo;
    RenderTargetManager mRenderTargetManager;
    ScreenManager* mScreenManager = nullptr;
    GameAssetManager* mAssetManager = nullptr;
    FontHandle mDebugFont;
    PolledEvent mBugReportScreenshotIsReady;
    BugReportInfo mBugReport = {};

private:
    // The in-game UI when the save indicator may show: not in kiosk mode, after OnStart.
    InGameUI* GetSaveIndicatorScreen() const;

    // The log's console levels from before Suspend.
    uint32_t mConsoleLevelsBeforeSuspend = 0;
    uint32_t mUpdateCount = 0;
    uint32_t mDrawCount = 0;
    std::atomic<bool> mRunning{true};
};

}  // namespace vel
