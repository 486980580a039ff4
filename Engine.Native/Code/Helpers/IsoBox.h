#pragma once
// The isometric projection between the ground plane (x, y, with height z) and the screen, and
// IsoBox, the volume of a thing, light or animation that decides which of two is drawn first.
//
// A ground point (x, y) is drawn at screen (0.8944272 (x + y), 0.4472136 (y - x)); a height z
// raises it by z * 0.8660254, the same screen shift as moving the ground point by (+h, -h) with
// h = z * 0.8660254 * 0.5 / 0.4472136 (evaluated in float in this order).
//
// Everything here is a pure float computation: no allocation, no state; the outline functions
// return fixed arrays.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Span.h"
#include "Code/Helpers/Vector2.h"

#include <array>
#include <cstdint>

namespace vel
{

constexpr float kIsoProjectX = 0.8944272f;   // 2 / sqrt(5)
constexpr float kIsoProjectY = 0.4472136f;   // 1 / sqrt(5)
constexpr float kIsoHeightScale = 0.8660254f;  // cos 30 degrees
// Relative tolerance of the draw-order comparison.
constexpr float kIsoCompareTolerance = 1e-4f;

Vector2 IsoProject(float x, float y);
Vector2 IsoUnproject(Vector2 screen);
// The ground shift (+h, -h) that raises a point on screen as much as the height z does.
float IsoHeightShift(float z);

// True when |a - b| is at most the float of bit pattern 8 (about 1.121e-44) or at most
// max(|a|, |b|) * relTol.
bool ApproxEqual(float a, float b, float relTol);
// True when one interval lies beyond the other by more than `margin` (and not approximately by
// exactly it). A negative margin lets intervals overlap by up to its size and still count.
bool IntervalsSeparated(float aMin, float aMax, float bMin, float bMax, float margin);
// True when [aMin, aMax] lies within [bMin, bMax], ends approximately equal included.
bool IntervalInside(float aMin, float aMax, float bMin, float bMax);

// The order of two boxes a and b for drawing. Larger ground x lies further back, larger y and
// larger z further front; the box behind is drawn first.
enum IsoDrawOrder : uint8_t
{
    kIsoDrawOrderApart = 0,     // the boxes do not interact
    kIsoDrawOrderOverlap = 1,   // they interpenetrate
    kIsoDrawOrderAInFront = 2,  // b lies behind a
    kIsoDrawOrderBInFront = 3,  // a lies behind b
    kIsoDrawOrderAInsideB = 4,
    kIsoDrawOrderBInsideA = 5,
};

struct IsoBox
{
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;

    constexpr bool operator==(const IsoBox& o) const = default;

    // A box of +-0.01 around the ground point under `screenPoint` at `height`.
    static IsoBox FromScreenPoint(Vector2 screenPoint, float height);
    // Each point is scaled about `origin` by scale1 * scale2, then unprojected; x and y span the
    // unprojected points, z spans [minZ, maxZ]. No points: x and y run from FLT_MAX to -FLT_MAX.
    static IsoBox FromScreenPoints(Span<const Vector2> points, Vector2 origin, float minZ, float maxZ, float scale1,
                                   float scale2);
    // The ground box under the rectangle's four corners, at height 0.
    static IsoBox FromScreenRectangle(const Rectangle& rect);

    // Screen points of (minX, minY), (minX, maxY), (maxX, maxY), (maxX, minY).
    static std::array<Vector2, 4> GetGroundCorners(const IsoBox& box);
    // The six screen points of the box's silhouette.
    static std::array<Vector2, 6> GetOutline(const IsoBox& box);
    static RectangleF GetScreenBounds(const IsoBox& box);
    // The box's reach for the draw-order comparison: x and y ranges widened by the height shift,
    // and the screen-x range in place of z.
    static IsoBox GetScreenExtent(const IsoBox& box);

    // Which of a and b is drawn first (IsoDrawOrder). The second form takes extents computed
    // before with GetScreenExtent, for callers that compare one box with many.
    static uint8_t CompareDrawOrder(const IsoBox& a, const IsoBox& b);
    static uint8_t CompareDrawOrder(const IsoBox& a, const IsoBox& aExtent, const IsoBox& b, const IsoBox& bExtent);
};

}  // namespace vel
