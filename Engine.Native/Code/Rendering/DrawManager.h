#pragma once
// The draw manager. Present so far: the request to reload the shader effects, which the draw
// manager carries out at its next frame once it exists. Main thread only.

namespace vel
{

class DrawManager
{
public:
    static void RequestEffectReload() { sEffectReloadRequested = true; }

    // Set by RequestEffectReload; cleared when the effects have been reloaded.
    static bool sEffectReloadRequested;
};

}  // namespace vel
