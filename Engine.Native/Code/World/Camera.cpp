#include "Code/World/Camera.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

Camera& Camera::Instance()
{
    static Camera sCamera;
    return sCamera;
}

void Camera::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The world", "Camera CleanUp");
}

}  // namespace vel
