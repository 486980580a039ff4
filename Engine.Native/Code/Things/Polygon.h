#pragma once
// Polygon: the 2D collision shape of a thing: a short convex outline of world points (y down,
// counter-clockwise on screen: for consecutive edges e1, e2 the cross e1.x * e2.y - e2.x * e1.y is
// negative) with four derived values kept beside the points (sort y, radius, centre, leftmost
// index). Every operation that moves points keeps the derived values current: translations move the
// centre and sort y with the points, every other change recomputes all four. A plain value: copied
// freely, nothing shared.
//
// Operations report invalid input through the assertion macros and carry on with the values at
// hand. A polygon without points has the default derived values; its centre is (0, 0) until moved.
//
// So far the shape offers what things build and transform their geometry with: the builders from a
// rectangle and from point lists, translation, mirroring, rotation and scaling about a pivot,
// stretching along a direction, the winding and convexity tests and the bounding rectangle, and
// what the camera clamps with: the even-odd point test and the closest outline point. The other
// collision queries come with the collision code.
#include "Code/Helpers/Vector2.h"

#include <cfloat>
#include <climits>
#include <cstddef>
#include <vector>

namespace vel
{

struct Rectangle;

class Polygon
{
public:
    static constexpr size_t kReservedPoints = 16;

    Polygon() { mPoints.reserve(kReservedPoints); }

    // --- Builders ---
    // The rectangle's corners bottom-left, bottom-right, top-right, top-left on screen.
    static Polygon FromRect(const Rectangle& rect);
    // The points (made counter-clockwise when they are not), then moved by location. A height
    // other than 0 is reported: the shape is flat.
    static Polygon FromPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation);
    // As FromPoints; an empty list gives a polygon without points whose centre is the location.
    static Polygon FromExtentPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation);

    // --- Derived data and movement ---
    // Recomputes the leftmost index, sort y, centre and radius from the points.
    void CalcProperties();
    // No points; the derived values at their defaults.
    void Clear();
    // Adds the offset to every point, the centre and the sort y; radius and leftmost index stay.
    void Offset(Vector2 offset);
    // Offset with both numbers checked first ("IsValid( x )", "IsValid( y )").
    void Offset(float x, float y);
    // Offsets by to - from; a height other than 0 is reported ("Polygon using zLocation") and ignored.
    void Move(Vector2 from, Vector2 to, float zLocation);
    // Becomes a copy of other moved so that its centre lies at location, reusing this storage.
    void CopyTranslated(const Polygon& other, Vector2 location);
    void ReversePoints();

    // --- Transforms about a pivot (each moved point is checked, "IsValid( point )") ---
    // Mirrors x about the pivot, then reverses the points so the winding stays.
    void FlipHorizontal(Vector2 pivot);
    void FlipVertical(Vector2 pivot);
    // Plain-formula rotation (RotateVector); an angle of 0 changes nothing.
    void Rotate(Vector2 pivot, float angle);
    void Scale(Vector2 pivot, float factor);
    void ScaleY(Vector2 pivot, float factor);
    // Stretches by factor along the screen direction of angle (cos angle, -sin angle) through the
    // pivot shifted down by yOffset; distances across the direction stay.
    void ScaleAlongDirection(Vector2 pivot, float factor, float angle, float yOffset);

    // --- Queries ---
    // A walk over the turns that stops at the first pair of opposite turns; collinear points
    // pass in a counter-clockwise outline. True without points.
    bool IsConvex() const;
    // More negative turns than others; false without points.
    bool IsCounterClockwise() const;
    // Integer bounds: the corner rounded, the size truncated; {0, 0, 0, 0} for no points.
    static Rectangle CalcBounds(const std::vector<Vector2>& points);
    // Even-odd crossing test of the point against the outline of `points`; an empty list contains
    // nothing. A point on the outline may count either way.
    static bool ContainsPoint(const std::vector<Vector2>& points, Vector2 point);
    // The point of the outline (closing edge included) nearest to `point`, the first nearest edge
    // winning; (0, 0) without points.
    Vector2 GetClosestEdgePoint(Vector2 point) const;

    float mSortY = FLT_MIN;
    float mRadius = 0.0f;
    Vector2 mCenter;
    size_t mLeftmostIndex = INT_MAX;
    std::vector<Vector2> mPoints;

private:
    // The builders' last step: counter-clockwise points keep their order, others are reversed.
    void FixWinding();
};

}  // namespace vel
