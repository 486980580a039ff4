#include "World/World.h"

#include "Debug/DebugKeys.h"

namespace vel
{
namespace
{

World* sInstance = nullptr;

}  // namespace

World::World()
{
    sInstance = this;
}

World::~World()
{
    if (sInstance == this)
        sInstance = nullptr;
}

World* World::Instance()
{
    return sInstance;
}

void World::StepFrame()
{
    if (!mIsPaused)
        return;
    mStepOneFrame = true;
    Debug::sStepFrameHoldCount = 0;
}

}  // namespace vel
