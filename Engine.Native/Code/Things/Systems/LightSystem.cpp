#include "Code/Things/Systems/LightSystem.h"

#include "Code/Helpers/Rectangle.h"

#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder LightSystem::sCallRecorder;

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

void LightSystem::InitForMap(const Rectangle& mapArea)
{
    ReportLeastFormCall(sCallRecorder, "The light system", "InitForMap " + LeastFormArguments(mapArea));
}

void LightSystem::SetBrightness(float value)
{
    char call[48];
    std::snprintf(call, sizeof(call), "SetBrightness %g", static_cast<double>(value));
    ReportLeastFormCall(sCallRecorder, "The light system", call);
}

}  // namespace vel
