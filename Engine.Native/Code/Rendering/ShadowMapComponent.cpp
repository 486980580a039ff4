#include "Rendering/ShadowMapComponent.h"

#include "Debug/LeastForm.h"

namespace vel
{

void ShadowMapComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "ShadowMapComponent Init");
}

}  // namespace vel
