#include "Code/ECS/Systems/SystemsManager.h"

#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder SystemsManager::sCallRecorder;

void SystemsManager::Initialize()
{
    ReportLeastFormCall(sCallRecorder, "The entity systems", "Initialize " + std::to_string(mEntityManager->Id));
}

void SystemsManager::CleanUp()
{
}

void SystemsManager::PostUpdate()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "PostUpdate EntityBufferCmds", __FILE__, __LINE__);
    mEntityManager->mCommandBuffer.Playback(*mEntityManager);
}

void SystemsManager::PostDraw()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "PostDraw EntityBufferCmds", __FILE__, __LINE__);
    mEntityManager->mCommandBuffer.Playback(*mEntityManager);
}

}  // namespace vel
