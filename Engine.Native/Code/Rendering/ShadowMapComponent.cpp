#include "Code/Rendering/ShadowMapComponent.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void ShadowMapComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "ShadowMapComponent Init");
}

}  // namespace vel
