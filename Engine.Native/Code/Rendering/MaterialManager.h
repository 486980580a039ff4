#pragma once
// The materials of 3D models. Present so far: the clean-up at shut-down; reading materials comes
// with the renderer's model drawing. Main thread only.
namespace vel
{

class MaterialManager
{
public:
    // Releases every material.
    static void CleanUp();
};

}  // namespace vel
