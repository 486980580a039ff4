// Circles and ellipses reach the draw recorder with their centre, radius, factors, segment count,
// colour and parallax flag.
#include "Code/Rendering/DrawManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

// Sets a lambda as the recorder hook, makes one circle and one ellipse call, then checks field by
// field the requests that the lambda copied. No renderer is started.
TEST(DrawManagerShapesTest, CirclesAndEllipsesAreRecordedWithTheirShape)
{
    std::vector<DrawRequest> requests;
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
    DrawManager::DrawCircle({10.0f, 20.0f}, 30.0f, 2.5f, Color(0xFF112233u), true);
    DrawManager::DrawEllipse({-5.0f, 7.0f}, 40.0f, 2.0f, 0.5f, 64.0f, Color(0xFFFF8C00u), false);
    // The lambda holds a reference to the local vector, so the static hook is cleared before a
    // failing ASSERT could leave the test.
    DrawManager::sRecorder = nullptr;

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mKind, DrawRequest::Kind::Circle);
    EXPECT_EQ(requests[0].mStart, Vector2(10.0f, 20.0f));
    EXPECT_EQ(requests[0].mRadius, 30.0f);
    EXPECT_EQ(requests[0].mSegments, 2.5f);
    EXPECT_EQ(requests[0].mColor, Color(0xFF112233u));
    EXPECT_TRUE(requests[0].mNoParallax);
    EXPECT_EQ(requests[1].mKind, DrawRequest::Kind::Ellipse);
    EXPECT_EQ(requests[1].mStart, Vector2(-5.0f, 7.0f));
    EXPECT_EQ(requests[1].mRadius, 40.0f);
    // The two separate factors 2.0 and 0.5 arrive as x and y of one vector.
    EXPECT_EQ(requests[1].mFactor, Vector2(2.0f, 0.5f));
    EXPECT_EQ(requests[1].mSegments, 64.0f);
    EXPECT_EQ(requests[1].mColor, Color(0xFFFF8C00u));
    EXPECT_FALSE(requests[1].mNoParallax);
}

}  // namespace
}  // namespace vel
