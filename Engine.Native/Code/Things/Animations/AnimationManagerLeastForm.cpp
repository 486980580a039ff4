// Stand-ins of the managers' per-step work until the animation kinds' update is built: stepping
// and hot loads do nothing. Each call reports through AnimationManager::sCallRecorder, prefixed
// with the layer name: "World Update", "World HotLoad <path>".
#include "Code/Things/Animations/AnimationManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder AnimationManager::sCallRecorder;

void AnimationManager::Update(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", std::string(GetLayerName()) + " Update");
}

void AnimationManager::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " HotLoad " + (path != nullptr ? path : ""));
}

}  // namespace vel
