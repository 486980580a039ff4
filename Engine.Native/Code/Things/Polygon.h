#pragma once
// Polygon: the 2D collision shape of a thing: a short convex outline of world points (y down,
// counter-clockwise on screen) with four derived values kept beside the points (sort y, radius,
// centre, leftmost index), recomputed by every operation that moves the points.
//
// Least form: the collision shape is not built yet. A polygon holds its points and derived values
// and offers what things and the camera use so far: clearing, the vertical mirror, the even-odd
// point test and the closest outline point. A plain value.
#include "Code/Helpers/Vector2.h"

#include <cfloat>
#include <climits>
#include <cstddef>
#include <vector>

namespace vel
{

class Polygon
{
public:
    Polygon() { mPoints.reserve(kReservedPoints); }

    // Mirrors every point in y about the pivot and reverses their order, so the outline keeps
    // its winding.
    void FlipVertical(Vector2 pivot);
    // No points; the derived values at their defaults.
    void Clear();
    // Recomputes the four derived values from the points.
    void CalcProperties();
    // Even-odd crossing test of the point against the outline of `points`; an empty list contains
    // nothing. A point on the outline may count either way.
    static bool ContainsPoint(const std::vector<Vector2>& points, Vector2 point);
    // The point of the outline (closing edge included) nearest to `point`, the first nearest edge
    // winning; (0, 0) without points.
    Vector2 GetClosestEdgePoint(Vector2 point) const;

    static constexpr size_t kReservedPoints = 16;

    float mSortY = FLT_MIN;
    float mRadius = 0.0f;
    Vector2 mCenter;
    size_t mLeftmostIndex = INT_MAX;
    std::vector<Vector2> mPoints;
};

}  // namespace vel
