#pragma once
// World: the singleton that holds the running map. World::Instance is null while no world exists.
//
// Least form: the world is not built yet. A World object only carries its clocks, its running,
// pause and single-step switches and its entity manager, and its lifetime sets the singleton: constructing
// one makes it the instance, destroying it clears it. The application creates it with Init and
// ends it with Exit.
#include "Code/Debug/LeastForm.h"

#include <cstdint>
#include <string>

namespace vel
{

class EntityManager;

class World
{
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Instance();
    // The running world's map name; empty without a world or a map.
    static std::string GetCurrentMapName();
    // Creates the world (a second call keeps the first).
    static void Init();
    // Creates the world's member managers and systems over `entityManager`; they come with the
    // world, so for now it only keeps the entity manager.
    void Init(EntityManager& entityManager);
    // Empties the application's gameplay pools and destroys the world.
    static void Exit();

    // Stops the world and empties what it holds (maps, systems, game events, groups, the camera)
    // for a fresh game. The world's contents come with it: so far only the running flag drops
    // and the call is reported through sCallRecorder as "Clear <0 or 1>".
    void Clear(bool full);
    // Asks for one step while the world is paused and restarts the debug frame-step count;
    // nothing while it runs.
    void StepFrame();

    int32_t mFrameCount = 0;   // 0 while no map runs; +1 per world step
    float mWorldTime = 0.0f;   // seconds: the sum of the scaled steps
    bool mIsRunning = false;
    bool mIsPaused = false;
    bool mStepOneFrame = false;  // lets one step run while paused
    EntityManager* mEntityManager = nullptr;
    // The current map's name; empty while no map is loaded.
    std::string mMapName;

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
