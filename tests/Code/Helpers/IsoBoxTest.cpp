/*
 * Checks the geometry that turns ground boxes with a height into screen shapes and decides which
 * of two boxes is drawn in front. The projection tests come first because later expectations are
 * built with IsoProject, IsoUnproject and IsoHeightShift. Then come boxes made from screen points,
 * outlines and screen extents, and the tolerant interval tests. The draw order table at the end
 * brings these parts together and runs each pair with and without extents worked out beforehand.
 */
#include "Code/Helpers/IsoBox.h"

#include <bit>
#include <cfloat>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr float kTolerance = 1e-5f;

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

IsoBox Box(float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    return IsoBox{minX, maxX, minY, maxY, minZ, maxZ};
}

// Screen x grows with x + y and screen y with y - x, so ground x leads up and to the right, and
// ground y down and to the right. The factors are 2 and 1 over the square root of 5.
TEST(IsoBoxTest, ProjectionMapsGroundAxesOntoScreenDiagonals)
{
    ExpectNear(IsoProject(1.0f, 0.0f), Vector2(0.8944272f, -0.4472136f));
    ExpectNear(IsoProject(0.0f, 1.0f), Vector2(0.8944272f, 0.4472136f));
    EXPECT_NEAR(IsoHeightShift(1.0f), 0.9682458f, kTolerance);
    // The tolerance grows with the coordinate, since float rounding does: about 0.001 at 1000 and
    // 0.01 at 10000.
    for (Vector2 ground : {Vector2(0, 0), Vector2(3.5f, -2.25f), Vector2(-1000.0f, 250.0f), Vector2(1e4f, 1e4f)})
        ExpectNear(IsoUnproject(IsoProject(ground.x, ground.y)), ground, 1e-6f * (1.0f + std::fabs(ground.x)));
}

// Moving a ground point by +h in x and -h in y leaves x + y alone, so it only goes up on screen.
// That lets a height be expressed as a shift on the ground: for z = 1 the shift is 0.968 and the
// rise 2 * 0.968 * 0.447, about 0.866.
TEST(IsoBoxTest, HeightShiftRaisesAPointByTheProjectedHeight)
{
    const float z = 5.0f;
    const float h = IsoHeightShift(z);
    const Vector2 base = IsoProject(2.0f, 3.0f);
    const Vector2 raised = IsoProject(2.0f + h, 3.0f - h);
    ExpectNear(raised, Vector2(base.x, base.y - z * kIsoHeightScale));
}

// The box reaches 0.01 to each side on all three axes. The height goes only into the z range; it
// does not move the ground position.
TEST(IsoBoxTest, PointBoxSurroundsTheUnprojectedPoint)
{
    const Vector2 screen = IsoProject(4.0f, -2.0f);
    const IsoBox box = IsoBox::FromScreenPoint(screen, 3.0f);
    EXPECT_NEAR(box.minX, 3.99f, kTolerance);
    EXPECT_NEAR(box.maxX, 4.01f, kTolerance);
    EXPECT_NEAR(box.minY, -2.01f, kTolerance);
    EXPECT_NEAR(box.maxY, -1.99f, kTolerance);
    EXPECT_FLOAT_EQ(box.minZ, 2.99f);
    EXPECT_FLOAT_EQ(box.maxZ, 3.01f);
}

TEST(IsoBoxTest, BoxFromScreenPointsScalesAboutTheOrigin)
{
    // The ground square (0..2, 0..2) on screen, scaled by 0.5 * 2 = 1 and then by 0.25 * 2 = 0.5
    // about the screen point of its centre.
    const std::vector<Vector2> screen = {IsoProject(0, 0), IsoProject(2, 0), IsoProject(2, 2), IsoProject(0, 2)};
    const Span<const Vector2> points(screen.data(), screen.size());
    // The origin must be the projected centre (1, 1). Scaling by one half about it turns 0..2 into
    // 0.5..1.5, while any other origin would move the box as well.
    const Vector2 origin = IsoProject(1, 1);

    const IsoBox whole = IsoBox::FromScreenPoints(points, origin, 1.0f, 4.0f, 0.5f, 2.0f);
    EXPECT_NEAR(whole.minX, 0.0f, kTolerance);
    EXPECT_NEAR(whole.maxX, 2.0f, kTolerance);
    EXPECT_NEAR(whole.minY, 0.0f, kTolerance);
    EXPECT_NEAR(whole.maxY, 2.0f, kTolerance);
    EXPECT_EQ(whole.minZ, 1.0f);
    EXPECT_EQ(whole.maxZ, 4.0f);

    const IsoBox half = IsoBox::FromScreenPoints(points, origin, 0.0f, 0.0f, 0.25f, 2.0f);
    EXPECT_NEAR(half.minX, 0.5f, kTolerance);
    EXPECT_NEAR(half.maxX, 1.5f, kTolerance);
    EXPECT_NEAR(half.minY, 0.5f, kTolerance);
    EXPECT_NEAR(half.maxY, 1.5f, kTolerance);
}

// With no point to take in, the ranges keep the start values of a minimum and maximum search. Each
// minimum lies above its maximum, which tells such a box from one around a real point.
TEST(IsoBoxTest, BoxFromNoPointsIsInverted)
{
    const IsoBox box = IsoBox::FromScreenPoints(Span<const Vector2>(), Vector2(), 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(box.minX, FLT_MAX);
    EXPECT_EQ(box.minY, FLT_MAX);
    EXPECT_EQ(box.maxX, -FLT_MAX);
    EXPECT_EQ(box.maxY, -FLT_MAX);
}

TEST(IsoBoxTest, BoxFromScreenRectangleBoundsItsCorners)
{
    const IsoBox box = IsoBox::FromScreenRectangle(Rectangle(0, 0, 100, 50));
    // Of the four unprojected corners, (0, 50) has the smallest x, (100, 0) the largest, (0, 0)
    // the smallest y and (100, 50) the largest.
    const Vector2 topRight = IsoUnproject(Vector2(100, 0));
    const Vector2 bottomLeft = IsoUnproject(Vector2(0, 50));
    const Vector2 bottomRight = IsoUnproject(Vector2(100, 50));
    EXPECT_FLOAT_EQ(box.minX, bottomLeft.x);
    EXPECT_FLOAT_EQ(box.maxX, topRight.x);
    EXPECT_FLOAT_EQ(box.minY, 0.0f);
    EXPECT_FLOAT_EQ(box.maxY, bottomRight.y);
    EXPECT_EQ(box.minZ, 0.0f);
    EXPECT_EQ(box.maxZ, 0.0f);
}

// The outline has six points: 0 to 2 belong to the top face and 3 to 5 to the ground. Without a
// height, each top point that shares a ground corner with a lower one falls exactly on it, which
// leaves the four ground corners.
TEST(IsoBoxTest, FlatBoxOutlineFoldsOntoItsGroundCorners)
{
    const IsoBox flat = Box(1, 3, -2, 5, 0, 0);
    const auto outline = IsoBox::GetOutline(flat);
    const auto corners = IsoBox::GetGroundCorners(flat);
    EXPECT_EQ(outline[2], outline[3]);
    EXPECT_EQ(outline[0], outline[5]);
    EXPECT_EQ(corners[0], IsoProject(1, -2));
    EXPECT_EQ(corners[1], IsoProject(1, 5));
    EXPECT_EQ(corners[2], IsoProject(3, 5));
    EXPECT_EQ(corners[3], IsoProject(3, -2));
    EXPECT_EQ(outline[0], corners[2]);
    EXPECT_EQ(outline[1], corners[3]);
    EXPECT_EQ(outline[2], corners[0]);
    EXPECT_EQ(outline[4], corners[1]);
}

TEST(IsoBoxTest, OutlineRaisesTheTopByTheHeight)
{
    const IsoBox cube = Box(0, 1, 0, 1, 0, 1);
    const auto outline = IsoBox::GetOutline(cube);
    // The points run around the silhouette: the top at (maxX, maxY), (maxX, minY) and (minX,
    // minY), then the ground at (minX, minY), (minX, maxY) and (maxX, maxY). Screen y grows
    // downwards, so raising a point subtracts from it.
    ExpectNear(outline[0], IsoProject(1, 1) - Vector2(0, kIsoHeightScale));
    ExpectNear(outline[1], IsoProject(1, 0) - Vector2(0, kIsoHeightScale));
    ExpectNear(outline[2], IsoProject(0, 0) - Vector2(0, kIsoHeightScale));
    ExpectNear(outline[3], IsoProject(0, 0));
    ExpectNear(outline[4], IsoProject(0, 1));
    ExpectNear(outline[5], IsoProject(1, 1));

    const RectangleF bounds = IsoBox::GetScreenBounds(cube);
    // The top edge is the raised corner (1, 0) at -0.447 - 0.866 and the bottom edge the ground
    // corner (0, 1) at 0.447, which makes the height about 1.76.
    EXPECT_NEAR(bounds.x, 0.0f, kTolerance);
    EXPECT_NEAR(bounds.y, -0.4472136f - kIsoHeightScale, kTolerance);
    EXPECT_NEAR(bounds.width, 1.7888544f, kTolerance);
    EXPECT_NEAR(bounds.height, 0.8944272f + kIsoHeightScale, kTolerance);
}

TEST(IsoBoxTest, ScreenExtentWidensTheGroundRangesByTheHeight)
{
    const IsoBox box = Box(0, 2, 1, 3, 1, 2);
    // Height adds to x and takes away from y, so the smallest x uses the bottom shift and the
    // largest the top one, with the two swapped for y. The shifts here are about 1.936 and 0.968,
    // which gives x from 0.968 to 3.936 and y from -0.936 to 2.032.
    const float top = IsoHeightShift(2);
    const float bottom = IsoHeightShift(1);
    const IsoBox extent = IsoBox::GetScreenExtent(box);
    EXPECT_FLOAT_EQ(extent.minX, 0 + bottom);
    EXPECT_FLOAT_EQ(extent.maxX, 2 + top);
    EXPECT_FLOAT_EQ(extent.minY, 1 - top);
    EXPECT_FLOAT_EQ(extent.maxY, 3 - bottom);
    // In an extent the z fields hold the range across the screen, not a height: 0.894 times x + y,
    // whose sum runs from 0 + 1 to 2 + 3. Height does not enter, as it only moves points
    // vertically.
    EXPECT_NEAR(extent.minZ, 0.8944272f * 1, kTolerance);
    EXPECT_NEAR(extent.maxZ, 0.8944272f * 5, kTolerance);
}

TEST(IsoBoxTest, ApproxEqualUsesARelativeToleranceAndATinyFloor)
{
    EXPECT_TRUE(ApproxEqual(1.0f, 1.00005f, 1e-4f));
    EXPECT_FALSE(ApproxEqual(1.0f, 1.001f, 1e-4f));
    // Near zero a relative tolerance shrinks to nothing, so a fixed floor takes over: the smallest
    // positive float times 8 still counts as equal to 0, times 9 no longer. The floor is so small
    // that even 1e-30 differs from 0.
    EXPECT_TRUE(ApproxEqual(0.0f, std::bit_cast<float>(8u), 0.0f));
    EXPECT_FALSE(ApproxEqual(0.0f, std::bit_cast<float>(9u), 0.0f));
    EXPECT_FALSE(ApproxEqual(0.0f, 1e-30f, 1e-4f));
}

struct IntervalCase
{
    const char* mName;
    float mAMin, mAMax, mBMin, mBMax, mMargin;
    bool mSeparated;
};

// A negative margin lets intervals overlap by that much and still count as separated. With -5, the
// overlap of 2 between 0..10 and 8..18 passes and the overlap of 6 with 4..14 does not. A gap
// about equal to the margin is not enough, which is why touching intervals fail at margin 0.
TEST(IsoBoxTest, IntervalsSeparatedHonoursTheMargin)
{
    const std::vector<IntervalCase> cases = {
        {"apart", 0, 1, 2, 3, 0, true},
        {"apart, other order", 2, 3, 0, 1, 0, true},
        {"touching", 0, 1, 1, 2, 0, false},
        {"overlapping", 0, 10, 8, 18, 0, false},
        {"overlap within a negative margin", 0, 10, 8, 18, -5, true},
        {"overlap beyond a negative margin", 0, 10, 4, 14, -5, false},
        {"gap approximately equal to the margin", 0, 10, 5.00001f, 15, -5, false},
        {"tiny gap", 0, 1, 1.00001f, 2, 0, true},
    };
    for (const IntervalCase& c : cases)
        EXPECT_EQ(IntervalsSeparated(c.mAMin, c.mAMax, c.mBMin, c.mBMax, c.mMargin), c.mSeparated) << c.mName;
}

TEST(IsoBoxTest, IntervalInsideAcceptsApproximatelyEqualEnds)
{
    EXPECT_TRUE(IntervalInside(1, 2, 0, 3));
    EXPECT_TRUE(IntervalInside(0, 3, 0, 3));
    // The first interval sticks out by 0.00001 at both ends and is still accepted as inside.
    EXPECT_TRUE(IntervalInside(1.00001f, 2.99999f, 1.00002f, 2.99998f));
    EXPECT_FALSE(IntervalInside(0, 4, 0, 3));
    EXPECT_FALSE(IntervalInside(-1, 2, 0, 3));
}

struct OrderCase
{
    const char* mName;
    IsoBox mA;
    IsoBox mB;
    uint8_t mExpected;
};

// Two boxes are apart only if neither the ground nor the screen brings them together. Otherwise
// separation along an axis decides: smaller x, larger y or larger z is in front. Containment comes
// next, and what remains is an overlap. The x rows show the allowed overlap: 2 of 10 passes and 6
// does not, while for a length of 100 the cap of 32 lets 30 pass and stops 40. Identical boxes lie
// inside each other, and A inside B is the answer then.
TEST(IsoBoxTest, CompareDrawOrderDecidesInTheDocumentedOrder)
{
    const IsoBox unit = Box(0, 1, 0, 1, 0, 1);
    const std::vector<OrderCase> cases = {
        {"far apart on the ground and on screen", unit, Box(100, 101, 100, 101, 0, 1), kIsoDrawOrderApart},
        {"apart on the ground, tall box reaching over on screen", Box(0, 1, 0, 1, 0, 10), Box(2, 3, -3, -2, 0, 1),
         kIsoDrawOrderAInFront},
        {"b further back along x", unit, Box(1.5f, 2.5f, 0, 1, 0, 1), kIsoDrawOrderAInFront},
        {"b further front along y", unit, Box(0, 1, 1.5f, 2.5f, 0, 1), kIsoDrawOrderBInFront},
        {"a further front along y", Box(0, 1, 1.5f, 2.5f, 0, 1), unit, kIsoDrawOrderAInFront},
        {"touching along x orders by the margin test", unit, Box(1, 2, 0, 1, 0, 1), kIsoDrawOrderAInFront},
        {"slight x overlap counts as separated", Box(0, 10, 0, 1, 0, 1), Box(8, 18, 0, 1, 0, 1),
         kIsoDrawOrderAInFront},
        {"x overlap of more than half", Box(0, 10, 0, 1, 0, 1), Box(4, 14, 0, 1, 0, 1), kIsoDrawOrderOverlap},
        {"x overlap below the 32 cap", Box(0, 100, 0, 1, 0, 1), Box(70, 170, 0, 1, 0, 1), kIsoDrawOrderAInFront},
        {"x overlap beyond the 32 cap", Box(0, 100, 0, 1, 0, 1), Box(60, 160, 0, 1, 0, 1), kIsoDrawOrderOverlap},
        {"b stacked on top", unit, Box(0, 1, 0, 1, 2, 3), kIsoDrawOrderBInFront},
        {"a stacked on top", Box(0, 1, 0, 1, 2, 3), unit, kIsoDrawOrderAInFront},
        {"identical boxes", unit, unit, kIsoDrawOrderAInsideB},
        {"a inside b", Box(0.2f, 0.8f, 0.2f, 0.8f, 0.2f, 0.8f), unit, kIsoDrawOrderAInsideB},
        {"b inside a", unit, Box(0.2f, 0.8f, 0.2f, 0.8f, 0.2f, 0.8f), kIsoDrawOrderBInsideA},
        {"interpenetrating", Box(0, 2, 0, 2, 0, 2), Box(0.5f, 2.5f, -0.5f, 1.5f, 0.5f, 1.5f), kIsoDrawOrderOverlap},
    };
    for (const OrderCase& c : cases)
    {
        EXPECT_EQ(IsoBox::CompareDrawOrder(c.mA, c.mB), c.mExpected) << c.mName;
        // Callers that keep the extents can pass them in; the result must match the call that is
        // given only the boxes.
        EXPECT_EQ(IsoBox::CompareDrawOrder(c.mA, IsoBox::GetScreenExtent(c.mA), c.mB, IsoBox::GetScreenExtent(c.mB)),
                  c.mExpected)
            << c.mName;
    }
}

}  // namespace
}  // namespace vel
