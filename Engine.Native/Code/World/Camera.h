#pragma once
// The camera singleton. Present so far: its location (the centre plus the active shake offset),
// its two zoom factors whose product is the drawing zoom, its viewport, the most zoomed-out zoom,
// the view rectangles, the parallax mapping and its clean-up; movement, shakes and tweens come
// with the world, and nothing updates mTopLeft or the view rectangles yet. Main thread only.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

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
    // The world point at which a point of a layer with that parallax is shown; unchanged for a
    // parallax of exactly 1. `point` is updated in place and returned.
    Vector2 ApplyParallax(Vector2& point, float parallax) const;

    // The screen area in pixels.
    int32_t mViewportWidth = 1920;
    int32_t mViewportHeight = 1080;
    // The most zoomed-out zoom: worst-case visible rectangles are computed with it.
    float mMinZoom = 0.2f;
    Vector2 mLocation;
    // The world point at the screen's top-left corner.
    Vector2 mTopLeft;
    float mZoom = 1.0f;
    float mZoomModifier = 1.0f;
    // The visible world area, and the same grown by an eighth of its size on every side. Kept
    // by the camera's update, which comes with the world.
    Rectangle mViewRect;
    Rectangle mExtendedViewRect;
};

}  // namespace vel
