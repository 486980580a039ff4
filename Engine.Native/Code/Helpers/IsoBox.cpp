/*
 * Converts between ground and screen coordinates, builds boxes from screen points, and decides
 * which of two boxes is drawn in front. CompareDrawOrder works from the clearest evidence to the
 * weakest: separation on the ground, slight overlap on the ground, separation in height, then
 * containment. Its tests go through IntervalsSeparated and IntervalInside, which share one
 * relative tolerance. The extents it needs come from GetScreenExtent and depend on the box alone,
 * so they stay valid until the box changes.
 */
#include "Code/Helpers/IsoBox.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace vel
{
namespace
{
constexpr float kPointBoxHalfSize = 0.01f;
// Intervals overlapping by less than half the narrower width, but never by this much or more,
// still order as separated.
constexpr float kMaxOverlapMargin = -32.0f;
// The smallest difference ApproxEqual always accepts: the float of bit pattern 8.
const float kApproxEqualFloor = std::bit_cast<float>(8u);

// Each difference is a width negated, so the larger one belongs to the narrower interval. Widths
// 10 and 100 give max(-10, -100) / 2 = -5; widths 200 and 100 give -50, which is held at -32.
float OverlapMargin(float aMin, float aMax, float bMin, float bMax)
{
    const float margin = std::max(aMin - aMax, bMin - bMax) / 2.0f;
    return margin < kMaxOverlapMargin ? kMaxOverlapMargin : margin;
}

bool InsideOnAllAxes(const IsoBox& a, const IsoBox& b)
{
    return IntervalInside(a.minX, a.maxX, b.minX, b.maxX) && IntervalInside(a.minY, a.maxY, b.minY, b.maxY) &&
           IntervalInside(a.minZ, a.maxZ, b.minZ, b.maxZ);
}
}  // namespace

Vector2 IsoProject(float x, float y)
{
    return Vector2(kIsoProjectX * (x + y), kIsoProjectY * (y - x));
}

Vector2 IsoUnproject(Vector2 screen)
{
    // Here a is x + y and b is y - x, so half their difference is x and half their sum is y.
    const float a = screen.x / kIsoProjectX;
    const float b = screen.y / kIsoProjectY;
    return Vector2(0.5f * (a - b), 0.5f * (a + b));
}

float IsoHeightShift(float z)
{
    // For z = 100 this is about 96.82; projecting (96.82, -96.82) leaves screen x at 0 and moves
    // screen y by about -86.6, the drawn height.
    return z * kIsoHeightScale * 0.5f / kIsoProjectY;
}

bool ApproxEqual(float a, float b, float relTol)
{
    const float d = std::fabs(a - b);
    return d <= kApproxEqualFloor || d <= std::max(std::fabs(a), std::fabs(b)) * relTol;
}

bool IntervalsSeparated(float aMin, float aMax, float bMin, float bMax, float margin)
{
    // At most one gap is positive for ordinary intervals. With margin -5, [0, 10] and [6, 20] have
    // a gap of -4 and count as separated; [0, 10] and [4, 20] have -6 and do not.
    const float gapAfterA = bMin - aMax;
    const float gapAfterB = aMin - bMax;
    return (gapAfterA > margin && !ApproxEqual(gapAfterA, margin, kIsoCompareTolerance)) ||
           (gapAfterB > margin && !ApproxEqual(gapAfterB, margin, kIsoCompareTolerance));
}

bool IntervalInside(float aMin, float aMax, float bMin, float bMax)
{
    return (aMin > bMin || ApproxEqual(aMin, bMin, kIsoCompareTolerance)) &&
           (aMax < bMax || ApproxEqual(aMax, bMax, kIsoCompareTolerance));
}

IsoBox IsoBox::FromScreenPoint(Vector2 screenPoint, float height)
{
    const Vector2 ground = IsoUnproject(screenPoint);
    return IsoBox{ground.x - kPointBoxHalfSize, ground.x + kPointBoxHalfSize, ground.y - kPointBoxHalfSize,
                  ground.y + kPointBoxHalfSize, height - kPointBoxHalfSize, height + kPointBoxHalfSize};
}

IsoBox IsoBox::FromScreenPoints(Span<const Vector2> points, Vector2 origin, float minZ, float maxZ, float scale1,
                                float scale2)
{
    // The ranges start inverted so that the first point sets both ends.
    IsoBox box{FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX, minZ, maxZ};
    for (const Vector2& point : points)
    {
        const Vector2 ground = IsoUnproject((point - origin) * scale1 * scale2 + origin);
        box.minX = std::min(box.minX, ground.x);
        box.maxX = std::max(box.maxX, ground.x);
        box.minY = std::min(box.minY, ground.y);
        box.maxY = std::max(box.maxY, ground.y);
    }
    return box;
}

IsoBox IsoBox::FromScreenRectangle(const Rectangle& rect)
{
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    // Summed in 64 bits because x + width can exceed the 32-bit range.
    const float right = static_cast<float>(static_cast<int64_t>(rect.x) + rect.width);
    const float bottom = static_cast<float>(static_cast<int64_t>(rect.y) + rect.height);
    const Vector2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    return FromScreenPoints(Span<const Vector2>(corners, 4), Vector2(0.0f, 0.0f), 0.0f, 0.0f, 1.0f, 1.0f);
}

std::array<Vector2, 4> IsoBox::GetGroundCorners(const IsoBox& box)
{
    return {IsoProject(box.minX, box.minY), IsoProject(box.minX, box.maxY), IsoProject(box.maxX, box.maxY),
            IsoProject(box.maxX, box.minY)};
}

std::array<Vector2, 6> IsoBox::GetOutline(const IsoBox& box)
{
    const float top = IsoHeightShift(box.maxZ);
    const float bottom = IsoHeightShift(box.minZ);
    // The top face gives the right, highest and left corners, the bottom face the left, lowest and
    // right ones. The two corners left out project inside this outline.
    return {
        IsoProject(box.maxX + top, box.maxY - top),       IsoProject(box.maxX + top, box.minY - top),
        IsoProject(box.minX + top, box.minY - top),       IsoProject(box.minX + bottom, box.minY - bottom),
        IsoProject(box.minX + bottom, box.maxY - bottom), IsoProject(box.maxX + bottom, box.maxY - bottom),
    };
}

RectangleF IsoBox::GetScreenBounds(const IsoBox& box)
{
    const std::array<Vector2, 6> outline = GetOutline(box);
    Vector2 low = outline[0];
    Vector2 high = outline[0];
    for (const Vector2& point : outline)
    {
        low = Vector2(std::min(low.x, point.x), std::min(low.y, point.y));
        high = Vector2(std::max(high.x, point.x), std::max(high.y, point.y));
    }
    return RectangleF(low.x, low.y, high.x - low.x, high.y - low.y);
}

IsoBox IsoBox::GetScreenExtent(const IsoBox& box)
{
    const float top = IsoHeightShift(box.maxZ);
    const float bottom = IsoHeightShift(box.minZ);
    // The three ranges run across the three edge directions of the silhouette, so two silhouettes
    // are apart when any one range is. The height shift cancels in x + y, so either face would
    // give the same screen x. Taking min and max of both shifts also covers negative heights.
    return IsoBox{
        std::min(box.minX + top, box.minX + bottom),
        std::max(box.maxX + bottom, box.maxX + top),
        std::min(box.minY - top, box.minY - bottom),
        std::max(box.maxY - bottom, box.maxY - top),
        IsoProject(box.minX + top, box.minY - top).x,
        IsoProject(box.maxX + top, box.maxY - top).x,
    };
}

uint8_t IsoBox::CompareDrawOrder(const IsoBox& a, const IsoBox& b)
{
    return CompareDrawOrder(a, GetScreenExtent(a), b, GetScreenExtent(b));
}

uint8_t IsoBox::CompareDrawOrder(const IsoBox& a, const IsoBox& aExtent, const IsoBox& b, const IsoBox& bExtent)
{
    const bool sx = IntervalsSeparated(a.minX, a.maxX, b.minX, b.maxX, 0.0f);
    const bool sy = IntervalsSeparated(a.minY, a.maxY, b.minY, b.maxY, 0.0f);
    const bool extentsApart = IntervalsSeparated(aExtent.minX, aExtent.maxX, bExtent.minX, bExtent.maxX, 0.0f) ||
                              IntervalsSeparated(aExtent.minY, aExtent.maxY, bExtent.minY, bExtent.maxY, 0.0f) ||
                              IntervalsSeparated(aExtent.minZ, aExtent.maxZ, bExtent.minZ, bExtent.maxZ, 0.0f);
    // Separate silhouettes are not enough: boxes whose ground ranges still meet on one axis go on
    // and get an order.
    if (extentsApart && sx && sy)
        return kIsoDrawOrderApart;

    // Ground x runs up the screen and ground y down it, so the sense of the x tests is the
    // opposite of that of the y and z tests.
    const uint8_t byX = b.minX <= a.minX ? kIsoDrawOrderBInFront : kIsoDrawOrderAInFront;
    const uint8_t byY = b.minY <= a.minY ? kIsoDrawOrderAInFront : kIsoDrawOrderBInFront;
    if (sx)
        return byX;
    if (sy)
        return byY;
    // Second look, now allowing a shallow overlap: x ranges [0, 10] and [7, 17] have margin -5 and
    // gap -3, so a, with the smaller x, is in front.
    if (IntervalsSeparated(a.minX, a.maxX, b.minX, b.maxX, OverlapMargin(a.minX, a.maxX, b.minX, b.maxX)))
        return byX;
    if (IntervalsSeparated(a.minY, a.maxY, b.minY, b.maxY, OverlapMargin(a.minY, a.maxY, b.minY, b.maxY)))
        return byY;
    if (IntervalsSeparated(a.minZ, a.maxZ, b.minZ, b.maxZ, 0.0f))
        return b.minZ <= a.minZ ? kIsoDrawOrderAInFront : kIsoDrawOrderBInFront;
    // Tested before the reverse case, so two equal boxes answer that a is inside b.
    if (InsideOnAllAxes(a, b))
        return kIsoDrawOrderAInsideB;
    if (InsideOnAllAxes(b, a))
        return kIsoDrawOrderBInsideA;
    return kIsoDrawOrderOverlap;
}

}  // namespace vel
