#pragma once
// Integer and float rectangles (x, y, width, height; y grows down the screen) and the helpers that
// build and transform them. A Rectangle is empty when its width or height is 0. Every float to
// integer conversion truncates toward zero (a value outside the 32-bit range gives INT32_MIN, see
// FloatToInt.h); integer edges are summed in 64 bits, so extreme rectangles never overflow.
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

struct Rectangle
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight)
        : x(inX),
          y(inY),
          width(inWidth),
          height(inHeight)
    {
    }
    constexpr bool operator==(const Rectangle& o) const = default;

    constexpr bool IsEmpty() const { return width == 0 || height == 0; }
    // The integer centre (x + width / 2, y + height / 2), halves truncated toward zero.
    Vector2 GetCenter() const;

    // Overlap of a and b; disjoint rectangles give a zero or negative width or height.
    static Rectangle Intersection(const Rectangle& a, const Rectangle& b);
    // Bounds of both; an empty a gives b, else an empty b gives a.
    static Rectangle Union(const Rectangle& a, const Rectangle& b);
    // True when inner lies wholly inside outer, edges included.
    static bool Contains(const Rectangle& outer, const Rectangle& inner);
    // True when a and b overlap or touch along an edge.
    static bool Intersects(const Rectangle& a, const Rectangle& b);
};

struct RectangleF
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr RectangleF() = default;
    constexpr RectangleF(float inX, float inY, float inWidth, float inHeight)
        : x(inX),
          y(inY),
          width(inWidth),
          height(inHeight)
    {
    }
    constexpr bool operator==(const RectangleF& o) const = default;

    Vector2 GetCenter() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Half-open: the left and top edges are inside, the right and bottom edges outside; a NaN
    // coordinate is never inside.
    constexpr bool Contains(Vector2 point) const
    {
        return x <= point.x && point.x < x + width && y <= point.y && point.y < y + height;
    }
    // True when a and b overlap or touch along an edge.
    static bool Intersects(const RectangleF& a, const RectangleF& b);
};

// Moves rect so that its centre lands on point, keeping its size (integer centre; the offset is
// truncated).
Rectangle CenterRectangleOn(const Rectangle& rect, Vector2 point);
RectangleF CenterRectangleOn(const RectangleF& rect, Vector2 point);
// A rectangle of the given size centred on centre.
Rectangle RectangleCentered(Vector2 centre, Vector2 size);
void RectangleCentered(Vector2 centre, Vector2 size, Rectangle& out);
Rectangle RectangleCentered(Vector2 centre, int32_t width, int32_t height);
Rectangle RectangleCenteredScaled(Vector2 centre, int32_t width, int32_t height, float scale);
// The position is truncated to whole units, the size is kept as given.
RectangleF RectangleFCentered(Vector2 centre, Vector2 size);
Rectangle SquareAround(Vector2 centre, float half);
// Sized first, then centred with CenterRectangleOn: rounds differently from SquareAround.
Rectangle RectangleAround(Vector2 centre, float half);
Rectangle RectangleAround(Vector2 centre, float halfWidth, float halfHeight);
Rectangle RectangleFromCorners(Vector2 p, Vector2 q);
// Axis-aligned bounds of rect rotated by a about pivot (plain rotation formula).
Rectangle RotatedRectangleBounds(const Rectangle& rect, Vector2 pivot, float a);
// Grows or shrinks rect about its centre; the position moves by half the change, truncated.
Rectangle ScaleRectangle(const Rectangle& rect, float scale);
Rectangle ScaleRectangle(const Rectangle& rect, Vector2 scaleXY);
// The centre in float, without the integer halving of Rectangle::GetCenter.
Vector2 RectangleCenterF(const Rectangle& rect);
RectangleF ToRectangleF(const Rectangle& rect);
Rectangle ToRectangle(const RectangleF& rect);
// Per axis by a byte code: 1 gives the full size, 2 half of it, anything else 0.
Vector2 GetAlignmentOffset(Vector2 size, uint8_t horizontal, uint8_t vertical);

}  // namespace vel
