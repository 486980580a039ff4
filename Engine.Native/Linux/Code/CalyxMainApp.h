#pragma once
// The platform application: what exists before the engine's App and drives it from the
// application loop (ApplicationLoop.h). It owns the two save devices, the cursor factory, the
// launch parameters from the command line, the content-check results and the window title.
//
// StartApp creates it and fills the launch parameters; InitWindow fills the content checks, the
// save devices and the window settings; the loop then calls Init (services, input, renderer, the
// App, the render thread), Load (the swap chain), Update per frame (one App frame and pending
// window changes) and finally Exit, which shuts everything down and frees the object itself.
// Every slot runs on the main thread.
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/Vector2.h"
#include "Linux/Code/IApp.h"
#include "Linux/Code/LaunchPlatform.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/WindowsCursorFactory.h"

#include <cstdint>
#include <string>

namespace vel
{

class App;

class CalyxMainApp : public IApp
{
public:
    // How long Exit waits for the render thread to replay every recorded frame: the 63 polls 16 ms
    // apart that a budget of 1000 ms lowered by 16 per poll allows.
    static constexpr uint32_t kExitWaitMs = 63 * 16;
    static constexpr uint64_t kLowMemoryMb = 9000;
    // Below this many pixels (1366 x 768 and smaller) the resolution counts as low.
    static constexpr int64_t kLowResolutionPixels = 1049089;

    // Set once App::Initialize has finished, cleared by Exit.
    static bool sAppInitialized;

    CalyxMainApp();

    bool Init() override;
    // Shuts everything down and frees this object (it must have come from the tagged allocator).
    void Exit() override;
    bool Load() override;
    void Unload() override {}
    void Update(float deltaTime) override;
    // The -capture and -quitafter switches, after each update.
    void RunStartupChecks();
    // Drawing happens inside App::UpdateAndDraw.
    void Draw() override {}
    const char* GetName() override { return mTitle.c_str(); }

    // Resizes the renderer's swap chain to the window.
    void OnResize();

    // The launch-time choice between the full-size and the small assets, logged with `kind`
    // ("packages" or "binks") when the small ones win.
    static bool UseSmallAssets(const char* kind, uint64_t totalRamMb);

    bool mLoaded = false;
    bool mLogCreated = false;
    bool mDocumentsFound = false;
    bool mScriptsModified = false;
    bool mPackagesModified = false;
    uint8_t mProfileLoadResult = 0;
    PCSaveDevice mLocalSaveDevice;
    PCSaveDevice mDevSaveDevice;
    std::string mTitle;
    bool mWaitForDebugger = false;
    bool mSkipDepthPass = false;
    bool mReset = false;
    LaunchPlatform mLaunchPlatform = kLaunchPlatformNone;
    std::string mPlatformUserId;
    std::string mLanguage;
    std::string mDocumentsPath;
    std::string mStoreLocale;
    std::string mDebugPath;
    WindowsCursorFactory mCursorFactory;
    uint32_t mSaveCopyTask = 0;
    App* mApp = nullptr;

private:
    void InitSteam();
    // Logs and shows a renderer or graphics failure; reverts a named adapter to "AUTO" first.
    void ShowGraphicsFailure(const char* reason, const char* revertText, const char* caption, const char* logFormat);
    // The swap chain's size: the window's, or the full-screen size with the blit option.
    void GetSwapChainSize(uint32_t& width, uint32_t& height) const;
    // Publishes the swap chain's size (0: the window's) as the back buffer's.
    void RecordBackBufferSize(uint32_t swapWidth, uint32_t swapHeight) const;
    void WaitForNoPendingFrames() const;
    // Stops the App, waits for the render thread to end, acts on what it posted, deletes the App.
    void DestroyApp();
    // Takes the window's client size into the window settings; needs the window.
    void ReadClientSize();
    // Resizes the window, its swap chain and the App's game area and render targets, ends a pending
    // resolution change and tells the menus.
    void ResizeWindow(uint32_t width, uint32_t height);
    // The App's side of a window-size change: its game area and render targets at the new size,
    // the pending resolution change ended and the menus told (their elements move by the change
    // of the game area's offset from previousOffset).
    void ResizeGame(uint32_t width, uint32_t height, Vector2 previousOffset);
    // Turns the window to the App's full-screen wish and the game to the window's new size; a
    // switch the window refuses turns the wish and the FullScreen option back to the window's state.
    void SwitchFullScreen();
    // Moves the window to the monitor of the DisplayIndex option and fits its size to that
    // monitor's modes, ending a pending display change.
    void MoveToDisplay();

    float mStoreCallbackTime = 0.0f;
    bool mFirstUpdate = true;
    bool mCaptureRequested = false;
};

// The one platform application of the process, set by StartApp and cleared by its Exit.
extern CalyxMainApp* sCalyxMainApp;

}  // namespace vel
