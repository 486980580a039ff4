#include "Code/Things/Systems/LightSystem.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void LightSystem::Update(float dt)
{
}

void LightSystem::UpdateAnimations(float dt)
{
}

void LightSystem::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The light system", "Reset");
}

void LightSystem::MarkOwnerDirty(Light* light)
{
    if (light != nullptr)
        ReportLeastFormCall(LeastFormCallRecorder(), "The light system", "MarkOwnerDirty");
}

void LightSystem::RemoveLight(Light* light)
{
    if (light != nullptr)
        ReportLeastFormCall(LeastFormCallRecorder(), "The light system", "RemoveLight");
}

}  // namespace vel
