#pragma once
// The light shadow maps: the pair of sizes the application copies in, the initialisation and the
// lookup of a light's shadow map. Rendering shadow maps comes with scene drawing; until then the
// initialisation and the lookup are stand-ins (ShadowMapComponentLeastForm.cpp). Main thread,
// except that the lookup may run on the draw pass's preparation jobs.
#include <cstdint>

namespace vel
{

class RenderTarget2D;

class ShadowMapComponent
{
public:
    // The module's default sizes.
    static constexpr float kDefaultSizes[2] = {512.0f, 256.0f};

    void Init();
    // The shadow map rendered this frame for the light id: false (out left alone) while there is
    // none.
    bool GetShadowMap(int32_t lightId, RenderTarget2D*& shadowMap) const;

    float mSizes[2] = {0.0f, 0.0f};
};

}  // namespace vel
