#pragma once
// The light shadow maps. Present so far: the pair of sizes the application copies in and the
// initialisation, which creates nothing until the renderer makes render targets. Main thread
// only.
namespace vel
{

class ShadowMapComponent
{
public:
    // The module's default sizes.
    static constexpr float kDefaultSizes[2] = {512.0f, 256.0f};

    void Init();

    float mSizes[2] = {0.0f, 0.0f};
};

}  // namespace vel
