#pragma once
// Polygon: the 2D collision shape of a thing: a short convex outline of world points (y down,
// counter-clockwise on screen: for consecutive edges e1, e2 the cross e1.x * e2.y - e2.x * e1.y is
// negative) with four derived values kept beside the points (sort y, radius, centre, leftmost
// index). Every operation that moves points keeps the derived values current: translations move the
// centre and sort y with the points, every other change recomputes all four. A plain value: copied
// freely, nothing shared. A copy holds exactly the source's points (its capacity is their count); a
// moved-from polygon has no points and no storage.
//
// World positions are positive in practice, and several queries rely on it: (0, 0) means "none"
// for the point results, 0 for GetMaxYAtX, and the rightmost-point search starts from the smallest
// positive float.
//
// Operations report invalid input through the assertion macros and carry on with the values at
// hand. Degenerate input never produces NaN by itself: a polygon without points has the default
// derived values (centre (0, 0) until moved, radius 0), a line of zero length gives four points at
// its end, and a point at the pivot of Expand stays where it is.
//
// The point-in-outline tests live with the collision tests (PolygonCollision.cpp).
#include "Code/Helpers/Span.h"
#include "Code/Helpers/Vector2.h"

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

struct Color;
struct Rectangle;

class Polygon
{
public:
    // Outlines up to this many points are built without growing the storage.
    static constexpr size_t kReservedPoints = 16;

    struct IntPoint
    {
        int32_t x = 0;
        int32_t y = 0;
    };

    // A point list placed by an offset, as outline records keep them.
    struct OffsetPoints
    {
        std::vector<Vector2> mPoints;
        Vector2 mOffset;
    };

    Polygon() { mPoints.reserve(kReservedPoints); }

    // --- Builders ---
    // The rectangle's corners bottom-left, bottom-right, top-right, top-left on screen.
    static Polygon FromRect(const Rectangle& rect);
    // The points (made counter-clockwise when they are not), then moved by location. A height
    // other than 0 is reported: the shape is flat.
    static Polygon FromPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation);
    // As FromPoints; an empty list gives a polygon without points whose centre is the location.
    static Polygon FromExtentPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation);
    static Polygon FromPointSpan(Vector2 location, Span<const Vector2> points, float zLocation);
    static Polygon FromIntPoints(Vector2 location, Span<const IntPoint> points, float zLocation);
    // Each point plus the record's offset, made counter-clockwise; not moved further.
    static Polygon FromOffsetPoints(const OffsetPoints& record);
    static Polygon FromPolygon(const Polygon& other);
    // Rebuilds this polygon as the rectangle `width` wide centred on the segment a-b,
    // counter-clockwise for every direction; equal ends give four points there.
    void SetFromLine(Vector2 a, Vector2 b, float width);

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
    // Moves every point `distance` further out along the pivot-to-point direction.
    void Expand(Vector2 pivot, float distance);
    // Moves every point `distance` further out along each axis separately: a coordinate above the
    // pivot's grows, one below shrinks, one equal to it stays.
    void ExpandAxes(Vector2 pivot, float distance);
    // Stretches by factor along the screen direction of angle (cos angle, -sin angle) through the
    // pivot shifted down by yOffset; distances across the direction stay. Points are not checked.
    void ScaleAlongDirection(Vector2 pivot, float factor, float angle, float yOffset);

    // --- Queries ---
    // A walk over the turns that stops at the first pair of opposite turns; collinear points
    // pass in a counter-clockwise outline. True without points.
    bool IsConvex() const;
    // More negative turns than others; false without points.
    bool IsCounterClockwise() const;
    // Reports a concave ("A polygon is not convex") or clockwise outline ("A polygon is not
    // counter-clockwise").
    void AssertValid() const;
    // Integer bounds: the corner rounded, the size truncated; {0, 0, 0, 0} for no points.
    static Rectangle CalcBounds(const std::vector<Vector2>& points);
    // Even-odd crossing test of the point against the outline of `points`; an empty list contains
    // nothing. A point on the outline may count either way.
    static bool ContainsPoint(const std::vector<Vector2>& points, Vector2 point);
    // As ContainsPoint, with a point on a corner or within 1e-4 of an edge counted as inside.
    static bool ContainsPointInclusive(const std::vector<Vector2>& points, Vector2 point);
    // The point of the outline (closing edge included) nearest to `point`, the first nearest edge
    // winning; (0, 0) without points.
    Vector2 GetClosestEdgePoint(Vector2 point) const;
    // The midpoint of the edge nearest to `point`, the first nearest edge winning; (0, 0) without
    // points.
    Vector2 GetClosestEdgeMidpoint(Vector2 point) const;
    // The crossing of the segment with the outline nearest to start; (0, 0) when none.
    Vector2 GetClosestSegmentIntersection(Vector2 start, Vector2 end) const;
    // The shortest distance between two points of different index: 0 without points,
    // sqrt(FLT_MAX) with one.
    float GetMinPointDistance() const;
    // FLT_MAX without points.
    float GetMinX() const;
    float GetMinY() const;
    // The largest x, never below 0.
    float GetMaxX() const;
    // The largest y at x over the edges whose x range holds x (a vertical edge counts with its
    // lower end); 0 when none does.
    float GetMaxYAtX(float x) const;
    // Whether this outline lies lower on screen than other where their x ranges meet.
    bool IsBelow(const Polygon& other) const;
    // Some edge running rightwards over point.x lies lower on screen than the point there.
    bool HasEdgeBelow(Vector2 point) const;
    // A hash of the whole-number parts of the coordinates: the key of the separating-axis cache.
    uint64_t GetHash() const;

    // One debug line per edge, 2 wide, raised by heightOffset; `flag` as DrawManager::DrawLine's.
    void DebugDraw(Color colour, float heightOffset, bool flag) const;

    float mSortY = FLT_MIN;
    float mRadius = 0.0f;
    Vector2 mCenter;
    size_t mLeftmostIndex = INT_MAX;
    std::vector<Vector2> mPoints;

private:
    // The builders' last step: counter-clockwise points keep their order, others are reversed.
    void FixWinding();
    // Appends the points, fixes the winding, then moves by location (FromExtentPoints' steps).
    template <typename Point, typename ToVector>
    static Polygon FromPointList(Vector2 location, Span<const Point> points, float zLocation, ToVector toVector);
};

}  // namespace vel
