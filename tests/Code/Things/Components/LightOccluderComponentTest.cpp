/*
 * Checks how a light occluder's outline turns into a polygon draw command. The static overload is
 * handed outline, parallax and location, while the member overload works from the occluder's own
 * polygon and reports whether there is anything to draw. Both fill the same two fixture members,
 * so a test can plant stale values there first and then see what was overwritten.
 */
#include "Code/Things/Components/LightOccluderComponent.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/World/Camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class LightOccluderComponentTest : public test::ThingFixture
{
protected:
    void TearDown() override
    {
        // The camera is a singleton, so a location set by one test would otherwise shift the
        // outlines of the next.
        Camera::Instance().Reset();
        ThingFixture::TearDown();
    }

    Drawable mDrawable;
    DrawableExt mPoints;
};

std::vector<Vector2> Shifted(const std::vector<Vector2>& points, Vector2 offset)
{
    std::vector<Vector2> shifted = points;
    for (Vector2& point : shifted)
        point += offset;
    return shifted;
}

TEST_F(LightOccluderComponentTest, TheOutlineIsARedPolygonOnTheWhiteTextureAtDepthZero)
{
    const Polygon outline = Polygon::FromRect(Rectangle(10, 20, 30, 40));
    // Stale depth, colour and point: the checks below show that they are replaced, and that the
    // new points are not appended to the old one.
    mDrawable.mDepth = 7.0f;
    mDrawable.mColor = Color(0xFF00FF00u);
    mPoints.mPoints = {Vector2(1.0f, 1.0f)};
    LightOccluderComponent::BuildDrawCommand(outline, 1.0f, Vector2(500.0f, 500.0f), mDrawable, mPoints);
    EXPECT_EQ(mDrawable.mColor.ToArgb(), 0xFFFF0000u);
    EXPECT_EQ(mDrawable.mDepth, 0.0f);
    EXPECT_EQ(mDrawable.mTexture, DrawManager::GetWhiteTextureHandle());
    EXPECT_EQ(mPoints.mPoints, outline.mPoints);
    EXPECT_EQ(mDrawable.mPosition, (Vector4{outline.mPoints[0].x, outline.mPoints[0].y, 0.0f, 0.0f}));
}

TEST_F(LightOccluderComponentTest, AnotherParallaxShiftsTheWholeOutlineByWhereItShowsTheLocation)
{
    Camera::Instance().mLocation = Vector2(100.0f, 100.0f);
    const Polygon outline = Polygon::FromRect(Rectangle(250, 80, 100, 40));
    // At parallax 0.5 a point 200 units from the camera shows 400 units away: a 200-unit shift.
    LightOccluderComponent::BuildDrawCommand(outline, 0.5f, Vector2(300.0f, 100.0f), mDrawable, mPoints);
    EXPECT_EQ(mPoints.mPoints, Shifted(outline.mPoints, Vector2(200.0f, 0.0f)));
    EXPECT_FLOAT_EQ(mDrawable.mPosition.x, outline.mPoints[0].x + 200.0f);
    EXPECT_FLOAT_EQ(mDrawable.mPosition.y, outline.mPoints[0].y);

    // Under the camera nothing moves.
    LightOccluderComponent::BuildDrawCommand(outline, 0.5f, Vector2(100.0f, 100.0f), mDrawable, mPoints);
    EXPECT_EQ(mPoints.mPoints, outline.mPoints);
}

TEST_F(LightOccluderComponentTest, AnOccluderWithoutAnOutlineDrawsNothingAndOneWithItsOwnersDoes)
{
    ThingData data;
    Thing thing;
    thing.mData = &data;
    thing.mGeometry = Polygon::FromRect(Rectangle(90, 95, 20, 10));
    LightOccluderComponent occluder(&thing);
    // Marker value. The refused call must leave it at 3, and the accepted call further down must
    // bring it to 0.
    mDrawable.mDepth = 3.0f;
    EXPECT_FALSE(occluder.BuildDrawCommand(mDrawable, mPoints));
    EXPECT_EQ(mDrawable.mDepth, 3.0f);

    // The owner had its geometry during the refused call too. Only a polygon on the occluder
    // itself makes it draw.
    occluder.mPolygon = LightOccluderComponent::CopyOwnerGeometry(thing);
    EXPECT_TRUE(occluder.BuildDrawCommand(mDrawable, mPoints));
    EXPECT_EQ(mPoints.mPoints, thing.mGeometry->mPoints);
    EXPECT_EQ(mDrawable.mDepth, 0.0f);
}

}  // namespace
}  // namespace vel
