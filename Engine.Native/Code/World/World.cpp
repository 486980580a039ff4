#include "World/World.h"

#include "Debug/Debug.h"
#include "Platform/Os/Memory.h"

namespace vel
{
namespace
{
World* sWorld = nullptr;
}  // namespace

void World::Init()
{
    if (sWorld == nullptr)
        sWorld = VEL_NEW(World);
}

void World::Exit()
{
    VEL_DELETE(sWorld);
    sWorld = nullptr;
}

World* World::Instance()
{
    return sWorld;
}

void World::StepFrame()
{
    if (!mIsPaused)
        return;
    mStepOneFrame = true;
    Debug::sStepFrameHoldCount = 0;
}

}  // namespace vel
