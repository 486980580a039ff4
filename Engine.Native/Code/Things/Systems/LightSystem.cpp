#include "Code/Things/Systems/LightSystem.h"

#include "Code/Debug/LeastForm.h"

#include <string>

namespace vel
{

void LightSystem::Update(float dt)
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

Light* LightSystem::AddLight(HashGuid animationName, Thing* owner)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The light system", std::string("AddLight ") + animationName.c_str());
    return nullptr;
}

void LightSystem::RemoveLight(Light* light)
{
    if (light != nullptr)
        ReportLeastFormCall(LeastFormCallRecorder(), "The light system", "RemoveLight");
}

}  // namespace vel
