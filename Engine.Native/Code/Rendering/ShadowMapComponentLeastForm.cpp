// Stand-ins of the shadow maps until scene drawing renders them: the initialisation creates no
// render target and is reported without a recorder ("ShadowMapComponent Init"); the lookup finds
// no shadow map for any light and stays silent, as the draw pass asks it for every light.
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
