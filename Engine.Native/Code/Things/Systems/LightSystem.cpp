#include "Code/Things/Systems/LightSystem.h"

#include "Code/Helpers/Rectangle.h"

#include <cstdio>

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
