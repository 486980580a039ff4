#pragma once
// The application interface that the application loop (ApplicationLoop.h) drives: the loop
// creates the window from the settings, then calls Init, Load, and per frame Update and Draw,
// and at the end Unload and Exit. Every slot runs on the main thread.
#include <cstdint>

namespace vel
{

class AppWindow;

struct AppSettings
{
    int32_t mWidth = -1;  // the window's client size; -1 before the start-up chose one
    int32_t mHeight = -1;
    int32_t mMonitorIndex = -1;
    int32_t mWindowX = 0;
    int32_t mWindowY = 0;
    bool mFullScreen = false;
    bool mExternalWindow = false;  // the application brings its own window; the loop makes none
    bool mResizable = false;
    bool mBorderless = false;
    bool mInitialized = false;  // set by the loop once Init succeeded
    bool mQuit = false;         // the loop ends at its next frame once this is set
    bool mPlatformUI = false;
    bool mCentered = false;
    bool mLowDPI = false;
};

class IApp
{
public:
    virtual ~IApp() = default;

    // False ends the loop with result 1 (without Load or Exit).
    virtual bool Init() = 0;
    // The last call the loop makes on the object; it may free the object.
    virtual void Exit() = 0;
    // False ends the loop with result 1 (without Exit).
    virtual bool Load() = 0;
    virtual void Unload() = 0;
    // `deltaTime`: seconds since the previous frame (a long frame counts as 0.05 s).
    virtual void Update(float deltaTime) = 0;
    virtual void Draw() = 0;
    virtual const char* GetName() = 0;

    AppSettings mSettings;
    AppWindow* mWindow = nullptr;  // the loop's window while the loop runs
    const char* mCommandLine = nullptr;
};

}  // namespace vel
