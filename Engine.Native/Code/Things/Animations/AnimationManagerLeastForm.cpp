// Stand-ins of the managers' per-step work until the animation kinds' update is built: a step only
// starts the next frame's effect budget (the spawners' count and list), and hot loads do nothing.
// Each call reports through AnimationManager::sCallRecorder, prefixed with the layer name: "World
// Update", "World HotLoad <path>".
#include "Code/Things/Animations/AnimationManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder AnimationManager::sCallRecorder;

void AnimationManager::Update(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", std::string(GetLayerName()) + " Update");
    mFrameSpawnCount = 0;
    mFrameSpawns.clear();
}

void AnimationManager::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " HotLoad " + (path != nullptr ? path : ""));
}

}  // namespace vel
