#pragma once
// World: the singleton that holds the running map. World::Instance is null while no world exists.
//
// Least form: the world is not built yet. A World object only carries its clocks, and its
// lifetime sets the singleton: constructing one makes it the instance, destroying it clears it.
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

    int32_t mFrameCount = 0;   // 0 while no map runs; +1 per world step
    float mWorldTime = 0.0f;   // seconds: the sum of the scaled steps
};

}  // namespace vel
