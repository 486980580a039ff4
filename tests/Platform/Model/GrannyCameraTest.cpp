// The camera: aspect ratios, the perspective projection into z from -w to w, and the view of a
// camera placed and turned by a quaternion or a matrix.
#include "Platform/Model/GrannyRuntime.h"

#include "ModelTestSupport.h"

#include <cmath>

namespace vel::test
{
namespace
{
// Column-major matrix times the point (x, y, z, 1).
std::array<float, 4> Transform(const float* m, float x, float y, float z)
{
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return out;
}
}  // namespace

using GrannyCameraTest = ModelRuntimeTest;

TEST_F(GrannyCameraTest, ProjectsAsTheModelModuleSetsItUp)
{
    GrannyCamera camera;
    GrannyInitializeDefaultCamera(&camera);
    camera.FOVY = 2.0724f;
    camera.NearClipPlane = 10.0f;
    camera.FarClipPlane = 600.0f;
    GrannySetCameraAspectRatios(&camera, 1.33f, 512, 512, 512, 512);
    GrannyBuildCameraMatrices(&camera);
    const float* p = camera.Projection4x4;
    EXPECT_NEAR(p[0], 0.445194f, 1e-6);
    EXPECT_NEAR(p[5], 0.592108f, 1e-6);
    EXPECT_NEAR(p[10], -1.033898f, 1e-6);
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_NEAR(p[14], -20.338983f, 2e-6);
    EXPECT_EQ(p[15], 0.0f);
    // The near plane maps to -w, the far one to w.
    auto nearPoint = Transform(p, 0, 0, -10);
    auto farPoint = Transform(p, 0, 0, -600);
    EXPECT_NEAR(nearPoint[2] / nearPoint[3], -1.0f, 1e-5);
    EXPECT_NEAR(farPoint[2] / farPoint[3], 1.0f, 1e-5);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(GrannyCameraTest, AspectRatioFollowsThePhysicalScreenAndTheWindow)
{
    const struct
    {
        float mPhysical, mScreenW, mScreenH, mWindowW, mWindowH, mAspect;
    } rows[] = {{1.33f, 512, 512, 512, 512, 1.33f},
                {16.0f / 9.0f, 1920, 1080, 1920, 1080, 16.0f / 9.0f},
                {16.0f / 9.0f, 1920, 1080, 800, 800, 1.0f},
                {1.0f, 100, 100, 200, 100, 2.0f}};
    for (const auto& row : rows)
    {
        GrannyCamera camera;
        GrannyInitializeDefaultCamera(&camera);
        GrannySetCameraAspectRatios(&camera, row.mPhysical, row.mScreenW, row.mScreenH, row.mWindowW, row.mWindowH);
        EXPECT_NEAR(camera.AspectRatio, row.mAspect, 1e-5);
        GrannyBuildCameraMatrices(&camera);
        EXPECT_NEAR(camera.Projection4x4[5] / camera.Projection4x4[0], row.mAspect, 1e-4);
    }
}

TEST_F(GrannyCameraTest, TheViewUndoesThePlacementOfTheCamera)
{
    GrannyCamera camera;
    GrannyInitializeDefaultCamera(&camera);
    EXPECT_TRUE(camera.UseQuaternionOrientation);
    camera.Position[0] = 10.0f;
    camera.Position[2] = 1900.0f;
    GrannyBuildCameraMatrices(&camera);
    // Looking down -z: a point below the camera is straight ahead of it.
    auto ahead = Transform(camera.View4x4, 10, 0, 0);
    EXPECT_NEAR(ahead[0], 0.0f, 1e-4);
    EXPECT_NEAR(ahead[2], -1900.0f, 1e-3);
    ExpectVector(camera.InverseView4x4 + 12, 10, 0, 1900);

    // A quarter turn about y by quaternion or by matrix gives the same view.
    auto q = AxisAngleQuat(0, 1, 0, 90);
    memcpy(camera.Orientation, q.data(), sizeof(camera.Orientation));
    GrannyBuildCameraMatrices(&camera);
    float byQuaternion[16];
    memcpy(byQuaternion, camera.View4x4, sizeof(byQuaternion));
    const float turn[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    memcpy(camera.OrientationMatrix, turn, sizeof(turn));
    camera.UseQuaternionOrientation = false;
    camera.Orientation[3] = 0.0f;
    GrannyBuildCameraMatrices(&camera);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera.View4x4[i], byQuaternion[i], 1e-5) << i;
}

TEST_F(GrannyCameraTest, ACameraWithoutProjectionOrInverseGetsIdentities)
{
    GrannyCamera camera;
    GrannyInitializeDefaultCamera(&camera);
    camera.FarClipPlane = camera.NearClipPlane;
    camera.UseQuaternionOrientation = false;
    memset(camera.OrientationMatrix, 0, sizeof(camera.OrientationMatrix));
    GrannyBuildCameraMatrices(&camera);
    EXPECT_EQ(ErrorCount(), 2u);
    EXPECT_EQ(camera.Projection4x4[0], 1.0f);
    EXPECT_EQ(camera.Projection4x4[11], 0.0f);
    EXPECT_EQ(camera.View4x4[5], 1.0f);
    GrannyInitializeDefaultCamera(nullptr);
    GrannyBuildCameraMatrices(nullptr);
    GrannySetCameraAspectRatios(nullptr, 1, 1, 1, 1, 1);
}

}  // namespace vel::test
