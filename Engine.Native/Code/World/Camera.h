#pragma once
// The camera singleton. Present so far: its location (the centre plus the active shake offset),
// its two zoom factors whose product is the drawing zoom, and its clean-up; movement, shakes and
// tweens come with the world. Main thread only.
#include "Code/Helpers/Vector2.h"

namespace vel
{

class Camera
{
public:
    static Camera& Instance();

    Vector2 GetLocation() const { return mLocation; }
    float GetZoom() const { return mZoom * mZoomModifier; }
    // Back to the defaults for the current window size: both zoom factors 1. The camera's
    // movement state comes with the world, so only the zoom factors go back and the call is
    // reported ("Camera Reset").
    void Reset();
    // Releases its containers.
    void CleanUp();
    // One world step of following, panning, zoom, clamping and shake. Movement comes with the
    // world's camera, so the step is only reported ("Camera Update").
    void Update(float dt);

    Vector2 mLocation;
    float mZoom = 1.0f;
    float mZoomModifier = 1.0f;
};

}  // namespace vel
