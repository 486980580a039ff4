#pragma once
// The application object. Present so far: the time scale that multiplies each frame's elapsed
// time before the fixed-step accumulator (1.0 at normal speed), which the debug input pass and the
// developer time-scale functions write, and the save indicator's restart. Start-up, the main loop,
// drawing and shut-down come with the application shell. Main thread only.

namespace vel
{

class App
{
public:
    // The singleton, created on the first call.
    static App* Instance();

    // Shows the in-game save indicator again at full opacity; there is no indicator yet.
    void ResetCloudSaveSpinner() {}

    float mTimeScale = 1.0f;
};

}  // namespace vel
