/*
 * Fills in a camera's defaults and aspect ratios and derives its view and projection matrices from
 * them. The matrices are stored by columns, with the translation in elements 12 to 14. They are
 * not kept up to date: after a change to position, orientation, field of view, aspect ratio or
 * clip planes, GrannyBuildCameraMatrices has to run again.
 */
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyMath.h"

#include <cmath>
#include <cstring>

namespace vel
{
namespace
{
constexpr float kDefaultFovY = 0.785398163f;  // a quarter turn over two
constexpr float kDefaultNearClipPlane = 0.25f;
constexpr float kDefaultFarClipPlane = 1000.0f;

float Ratio(float width, float height)
{
    // A zero height, as a minimized window can have, gives 1 instead of a division by zero.
    return height != 0.0f ? width / height : 1.0f;
}

// Camera to world: the position, then the orientation.
void CameraToWorld(const GrannyCamera& camera, float* m)
{
    if (camera.UseQuaternionOrientation)
    {
        GrannyTransform transform{
            {camera.Position[0], camera.Position[1], camera.Position[2]},
            {camera.Orientation[0], camera.Orientation[1], camera.Orientation[2], camera.Orientation[3]},
            {1.0f, 1.0f, 1.0f}};
        granny_math::TransformToMatrix(transform, m);
        return;
    }
    // Spreads the 3x3 matrix over 4x4 columns, so elements 3 to 5 land in 4 to 6; the identity
    // supplies the bottom row.
    granny_math::SetIdentity(m);
    for (int column = 0; column < 3; ++column)
        memcpy(m + column * 4, camera.OrientationMatrix + column * 3, 3 * sizeof(float));
    memcpy(m + 12, camera.Position, 3 * sizeof(float));
}
}  // namespace

void GrannyInitializeDefaultCamera(GrannyCamera* camera)
{
    if (camera == nullptr)
        return;
    memset(camera, 0, sizeof(*camera));
    camera->FOVY = kDefaultFovY;
    camera->NearClipPlane = kDefaultNearClipPlane;
    camera->FarClipPlane = kDefaultFarClipPlane;
    // The remaining components are zero from the memset, which makes this the identity rotation.
    camera->Orientation[3] = 1.0f;
    camera->OrientationMatrix[0] = camera->OrientationMatrix[4] = camera->OrientationMatrix[8] = 1.0f;
    camera->UseQuaternionOrientation = true;
    camera->PhysicalAspectRatio = camera->ScreenAspectRatio = camera->WindowAspectRatio = camera->AspectRatio = 1.0f;
    granny_math::SetIdentity(camera->View4x4);
    granny_math::SetIdentity(camera->InverseView4x4);
    granny_math::SetIdentity(camera->Projection4x4);
}

void GrannySetCameraAspectRatios(GrannyCamera* camera, float physicalAspectRatio, float screenWidth, float screenHeight,
                                 float windowWidth, float windowHeight)
{
    if (camera == nullptr)
        return;
    camera->PhysicalAspectRatio = physicalAspectRatio;
    camera->ScreenAspectRatio = Ratio(screenWidth, screenHeight);
    camera->WindowAspectRatio = Ratio(windowWidth, windowHeight);
    // A 960x1080 window on a 1920x1080 screen of physical ratio 16:9 gives 1.778 * 0.889 / 1.778 =
    // 0.889.
    camera->AspectRatio = physicalAspectRatio * camera->WindowAspectRatio / camera->ScreenAspectRatio;
}

void GrannyBuildCameraMatrices(GrannyCamera* camera)
{
    if (camera == nullptr)
        return;
    // The camera's placement is the inverse view, so the view comes from inverting it.
    CameraToWorld(*camera, camera->InverseView4x4);
    if (!granny_math::Invert4x4(camera->InverseView4x4, camera->View4x4))
        GRANNY_REPORT_ERROR(GrannyCameraLogMessage,
                            "The camera's orientation cannot be inverted; the view is the identity");

    double halfHeight = std::tan(double(camera->FOVY) * 0.5);
    double depth = double(camera->FarClipPlane) - camera->NearClipPlane;
    // Written as a negated comparison so that a NaN field of view is caught too. The view matrices
    // are already built when this returns.
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight) || camera->AspectRatio == 0.0f || depth == 0.0f)
    {
        GRANNY_REPORT_ERROR(GrannyCameraLogMessage,
                            "A camera with field of view %g, aspect ratio %g and clip planes %g to %g has no "
                            "projection; it is the identity",
                            camera->FOVY, camera->AspectRatio, camera->NearClipPlane, camera->FarClipPlane);
        granny_math::SetIdentity(camera->Projection4x4);
        return;
    }
    float* p = camera->Projection4x4;
    memset(p, 0, 16 * sizeof(float));
    double focal = 1.0 / halfHeight;
    p[0] = static_cast<float>(focal / camera->AspectRatio);
    p[5] = static_cast<float>(focal);
    // Maps the near plane to depth -1 and the far plane to 1, as OpenGL clips: planes 0.25 and
    // 1000 give about -1.0005 here and -0.5001 in p[14].
    p[10] = static_cast<float>(-(double(camera->FarClipPlane) + camera->NearClipPlane) / depth);
    p[11] = -1.0f;
    p[14] = static_cast<float>(-2.0 * camera->FarClipPlane * camera->NearClipPlane / depth);
}

}  // namespace vel
