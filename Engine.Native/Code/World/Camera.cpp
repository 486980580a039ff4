#include "Code/World/Camera.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

Camera& Camera::Instance()
{
    static Camera sCamera;
    return sCamera;
}

void Camera::Reset()
{
    mZoom = 1.0f;
    mZoomModifier = 1.0f;
    ReportLeastFormCall(LeastFormCallRecorder(), "The world", "Camera Reset");
}

void Camera::Update(float dt)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The world", "Camera Update");
}

Vector2 Camera::ApplyParallax(Vector2& point, float parallax) const
{
    if (parallax == 1.0f)
        return point;
    const float scale = GetZoom();
    const Vector2 location = GetLocation();
    point.x = (point.x - location.x) / parallax + static_cast<float>(mViewportWidth / 2) / scale + mTopLeft.x;
    point.y = (point.y - location.y) / parallax + static_cast<float>(mViewportHeight / 2) / scale + mTopLeft.y;
    return point;
}

void Camera::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The world", "Camera CleanUp");
}

}  // namespace vel
