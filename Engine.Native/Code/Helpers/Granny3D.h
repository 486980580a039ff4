#pragma once
// 3D models. Present so far: the per-update level-of-detail entry point, which has no model to act
// on until the model system exists. Main thread only.
namespace vel
{

class Granny3D
{
public:
    // Recomputes the allowed level-of-detail error from the camera zoom.
    static void UpdateLodError(float cameraZoom);
};

}  // namespace vel
