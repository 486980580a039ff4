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

void Camera::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The world", "Camera CleanUp");
}

}  // namespace vel
