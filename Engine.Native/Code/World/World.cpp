#include "Code/World/World.h"

#include "Code/App.h"
#include "Code/Debug/DebugKeys.h"
#include "Platform/Os/Memory.h"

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

std::string World::GetCurrentMapName()
{
    return sInstance ? sInstance->mMapName : std::string();
}

void World::Init()
{
    if (sInstance == nullptr)
        VEL_NEW(World);
}

void World::Init(EntityManager& entityManager)
{
    mEntityManager = &entityManager;
}

void World::Exit()
{
    World* world = sInstance;
    if (world == nullptr)
        return;
    // The gameplay pools hold the world's combat objects.
    if (App::Exists())
        App::Instance()->ClearGameplayPools();
    VEL_DELETE(world);
}

LeastFormCallRecorder World::sCallRecorder;

void World::Clear(bool full)
{
    mIsRunning = false;
    ReportLeastFormCall(sCallRecorder, "The world", full ? "Clear 1" : "Clear 0");
}

void World::StepFrame()
{
    if (!mIsPaused)
        return;
    mStepOneFrame = true;
    Debug::sStepFrameHoldCount = 0;
}

}  // namespace vel
