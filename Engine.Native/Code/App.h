#pragma once
// The application object. Present so far: the time scale that multiplies each frame's elapsed
// time before the fixed-step accumulator (1.0 at normal speed), which the debug input pass and the
// developer time-scale functions write, the save indicator's restart, and the screen manager it
// owns. Start-up, the main loop, drawing and shut-down come with the application shell. Main
// thread only.
#include <memory>

namespace vel
{

class ScreenManager;

class App
{
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The singleton, created on the first call.
    static App* Instance();

    // Shows the in-game save indicator again at full opacity; there is no indicator yet.
    void ResetCloudSaveSpinner() {}

    float mTimeScale = 1.0f;
    std::unique_ptr<ScreenManager> mScreenManager;  // the screen stack, created with the App
};

}  // namespace vel
