/*
 * Builds, combines and transforms rectangles kept as a position and a size. Integer edges are
 * derived on demand in 64 bits and narrowed again when a result is stored, while float input
 * passes through Trunc. Several builders share CenterRectangleOn or RectangleAround, so a change
 * to the rounding there shifts their results too.
 */
#include "Code/Helpers/Rectangle.h"

#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/MathHelpers.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

int32_t Trunc(float value)
{
    return TruncateToInt32(value);
}

// The edge is one past the last unit and needs 64 bits: x 2147483647 with width 1 gives
// 2147483648.
int64_t Right(const Rectangle& r)
{
    return int64_t{r.x} + r.width;
}

int64_t Bottom(const Rectangle& r)
{
    return int64_t{r.y} + r.height;
}

// Half of a 32-bit size added to a 32-bit position, taken back modulo 2^32 like the sizes.
int32_t AddHalf(int32_t position, int32_t size)
{
    return static_cast<int32_t>(int64_t{position} + size / 2);
}

}  // namespace

Vector2 Rectangle::GetCenter() const
{
    return {static_cast<float>(AddHalf(x, width)), static_cast<float>(AddHalf(y, height))};
}

// The larger near edge and the smaller far edge bound the overlap. Spans 0 to 10 and 20 to 25 give
// x 20 and width 10 - 20 = -10. IsEmpty tests for exactly 0, so a caller looking for "no overlap"
// has to test for zero or less.
Rectangle Rectangle::Intersection(const Rectangle& a, const Rectangle& b)
{
    const int32_t x = std::max(a.x, b.x);
    const int32_t y = std::max(a.y, b.y);
    return {x, y, static_cast<int32_t>(std::min(Right(a), Right(b)) - x),
            static_cast<int32_t>(std::min(Bottom(a), Bottom(b)) - y)};
}

Rectangle Rectangle::Union(const Rectangle& a, const Rectangle& b)
{
    // An empty rectangle is left out altogether, so its position cannot stretch the bounds.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int32_t x = std::min(a.x, b.x);
    const int32_t y = std::min(a.y, b.y);
    return {x, y, static_cast<int32_t>(std::max(Right(a), Right(b)) - x),
            static_cast<int32_t>(std::max(Bottom(a), Bottom(b)) - y)};
}

bool Rectangle::Contains(const Rectangle& outer, const Rectangle& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && Right(inner) <= Right(outer) && Bottom(inner) <= Bottom(outer);
}

bool Rectangle::Intersects(const Rectangle& a, const Rectangle& b)
{
    // The comparisons include equality: a span ending at 10 meets one starting at 10, although
    // their Intersection has width 0.
    return a.x <= Right(b) && b.x <= Right(a) && a.y <= Bottom(b) && b.y <= Bottom(a);
}

bool RectangleF::Intersects(const RectangleF& a, const RectangleF& b)
{
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

Rectangle CenterRectangleOn(const Rectangle& rect, Vector2 point)
{
    const Vector2 centre = rect.GetCenter();
    return {static_cast<int32_t>(int64_t{rect.x} + Trunc(point.x - centre.x)),
            static_cast<int32_t>(int64_t{rect.y} + Trunc(point.y - centre.y)), rect.width, rect.height};
}

RectangleF CenterRectangleOn(const RectangleF& rect, Vector2 point)
{
    const Vector2 centre = rect.GetCenter();
    return {rect.x + (point.x - centre.x), rect.y + (point.y - centre.y), rect.width, rect.height};
}

// Position and size are truncated separately, and toward zero: size 5 around 10 starts at 7 (from
// 7.5), but around 0 it starts at -2 (from -2.5).
Rectangle RectangleCentered(Vector2 centre, Vector2 size)
{
    return {Trunc(centre.x - 0.5f * size.x), Trunc(centre.y - 0.5f * size.y), Trunc(size.x), Trunc(size.y)};
}

void RectangleCentered(Vector2 centre, Vector2 size, Rectangle& out)
{
    out = RectangleCentered(centre, size);
}

Rectangle RectangleCentered(Vector2 centre, int32_t width, int32_t height)
{
    return {Trunc(centre.x - 0.5f * static_cast<float>(width)), Trunc(centre.y - 0.5f * static_cast<float>(height)),
            width, height};
}

// The position uses the scaled size before truncation. Width 5 at scale 1.5 is 7.5, so around 10
// the left edge is 6.25, stored as 6, and the width 7.
Rectangle RectangleCenteredScaled(Vector2 centre, int32_t width, int32_t height, float scale)
{
    const float w = static_cast<float>(width) * scale;
    const float h = static_cast<float>(height) * scale;
    return {Trunc(centre.x - w / 2.0f), Trunc(centre.y - h / 2.0f), Trunc(w), Trunc(h)};
}

// std::trunc stays in float, so the position is not limited to the 32-bit integer range.
RectangleF RectangleFCentered(Vector2 centre, Vector2 size)
{
    return {std::trunc(centre.x - size.x / 2.0f), std::trunc(centre.y - size.y / 2.0f), size.x, size.y};
}

Rectangle SquareAround(Vector2 centre, float half)
{
    const int32_t side = Trunc(2.0f * half);
    return {Trunc(centre.x - half), Trunc(centre.y - half), side, side};
}

Rectangle RectangleAround(Vector2 centre, float half)
{
    return RectangleAround(centre, half, half);
}

// With half 2.75 around 10 the size is 5, its integer centre 2 and the position 8, where
// SquareAround truncates 7.25 to 7.
Rectangle RectangleAround(Vector2 centre, float halfWidth, float halfHeight)
{
    return CenterRectangleOn(Rectangle(0, 0, Trunc(2.0f * halfWidth), Trunc(2.0f * halfHeight)), centre);
}

// The corners may come in any order, since min and fabs sort each axis. Size is truncated apart
// from position: 0.5 and 3.25 give x 0 and width 2.
Rectangle RectangleFromCorners(Vector2 p, Vector2 q)
{
    return {Trunc(std::min(p.x, q.x)), Trunc(std::min(p.y, q.y)), Trunc(std::fabs(p.x - q.x)),
            Trunc(std::fabs(p.y - q.y))};
}

Rectangle RotatedRectangleBounds(const Rectangle& rect, Vector2 pivot, float a)
{
    // The centre is rotated about the pivot, then the bounds are rebuilt around it, so the four
    // corners need not be rotated one by one.
    const Vector2 centre = pivot + RotateVector(rect.GetCenter() - pivot, a);
    // Absolute values make the half extents add up in every quadrant. For 10 by 4 turned a
    // quarter, the halves 5 and 2 swap and the bounds are 4 by 10.
    const float c = std::fabs(std::cos(a));
    const float s = std::fabs(std::sin(a));
    const float halfWidth = static_cast<float>(rect.width >> 1);
    const float halfHeight = static_cast<float>(rect.height >> 1);
    return RectangleAround(centre, c * halfWidth + s * halfHeight, s * halfWidth + c * halfHeight);
}

Rectangle ScaleRectangle(const Rectangle& rect, float scale)
{
    return ScaleRectangle(rect, Vector2(scale, scale));
}

Rectangle ScaleRectangle(const Rectangle& rect, Vector2 scaleXY)
{
    const int32_t width = Trunc(static_cast<float>(rect.width) * scaleXY.x);
    const int32_t height = Trunc(static_cast<float>(rect.height) * scaleXY.y);
    // Width 10 scaled by 1.5 is 15, and half the change of 5 truncates to 2, so x moves left by 2;
    // scaled by 0.5 it moves right by 2.
    return {static_cast<int32_t>(int64_t{rect.x} - (int64_t{width} - rect.width) / 2),
            static_cast<int32_t>(int64_t{rect.y} - (int64_t{height} - rect.height) / 2), width, height};
}

Vector2 RectangleCenterF(const Rectangle& rect)
{
    return {static_cast<float>(rect.x) + static_cast<float>(rect.width) / 2.0f,
            static_cast<float>(rect.y) + static_cast<float>(rect.height) / 2.0f};
}

RectangleF ToRectangleF(const Rectangle& rect)
{
    return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
            static_cast<float>(rect.height)};
}

Rectangle ToRectangle(const RectangleF& rect)
{
    return {Trunc(rect.x), Trunc(rect.y), Trunc(rect.width), Trunc(rect.height)};
}

Vector2 GetAlignmentOffset(Vector2 size, uint8_t horizontal, uint8_t vertical)
{
    // Each axis has its own code: size (100, 40) with codes 2 and 1 gives (50, 40).
    auto axis = [](float length, uint8_t code) { return code == 1 ? length : (code == 2 ? length / 2.0f : 0.0f); };
    return {axis(size.x, horizontal), axis(size.y, vertical)};
}

}  // namespace vel
