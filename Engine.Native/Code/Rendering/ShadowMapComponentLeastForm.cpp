#include "Code/Rendering/ShadowMapComponent.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void ShadowMapComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "ShadowMapComponent Init");
}

bool ShadowMapComponent::GetShadowMap(int32_t lightId, RenderTarget2D*& shadowMap) const
{
    return false;
}

}  // namespace vel
