#pragma once
// The world: the singleton that holds the running map. Present so far: the pause and single-step
// switches and the frame count that other subsystems read (0 while no map runs, then +1 per world
// step). Maps, things, systems and the update come with the world itself. Main thread only.
#include <cstdint>

namespace vel
{

class World
{
public:
    // Creates the singleton (once; a second call keeps the first world).
    static void Init();
    // Destroys it; Instance is null afterwards.
    static void Exit();
    // Null before Init and after Exit.
    static World* Instance();

    // Asks for one step while the world is paused and restarts the debug frame-step count;
    // nothing while it runs.
    void StepFrame();

    bool mIsPaused = false;
    bool mStepOneFrame = false;
    int32_t mFrameCount = 0;
};

}  // namespace vel
