#pragma once
// World: the singleton that holds the running map. World::Instance is null while no world exists.
//
// Least form: the world is not built yet. A World object only carries its clocks and its pause and
// single-step switches, and its lifetime sets the singleton: constructing one makes it the
// instance, destroying it clears it.
#include <cstdint>

namespace vel
{

class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Instance();

    // Asks for one step while the world is paused and restarts the debug frame-step count;
    // nothing while it runs.
    void StepFrame();

    int32_t mFrameCount = 0;   // 0 while no map runs; +1 per world step
    float mWorldTime = 0.0f;   // seconds: the sum of the scaled steps
    bool mIsPaused = false;
    bool mStepOneFrame = false;  // lets one step run while paused
};

}  // namespace vel
