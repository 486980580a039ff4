#pragma once
// Geometric tests and fits on Vector2 points: segments, lines, ellipses, rectangle corner lists,
// polygons, point-set bounds and stretching, and a least-squares line fit. Stateless; only
// RectangleCorners allocates. Degenerate input (zero-length segments, zero radii, all x equal)
// follows IEEE float rules.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstddef>
#include <vector>

namespace vel
{

// Writes the point of segment a-b closest to p and returns its distance from p.
float ClosestPointOnSegment(Vector2 p, Vector2 a, Vector2 b, Vector2& closest);
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b);
float DistanceSquaredToSegment(Vector2 p, Vector2 a, Vector2 b);
// The least endpoint-to-segment distance of the two segments; crossing segments are not 0.
float MinEndpointSegmentDistance(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2);
// Foot of the perpendicular from p onto the infinite line through a and b.
Vector2 ProjectPointOnLine(Vector2 p, Vector2 a, Vector2 b);
// The crossing point of segments p1-p2 and p3-p4, or (0, 0) when they do not cross (also for
// parallel segments).
Vector2 SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4);
bool IsPointInEllipse(Vector2 p, Vector2 centre, float rx, float ry);

// (x, y + height), (x + width, y + height), (x + width, y), (x, y); empty for an empty rectangle.
std::vector<Vector2> RectangleCorners(const Rectangle& rect);
// Tests p against the (possibly rotated) rectangle spanned by the first three corners; false when
// fewer than three are given or two neighbouring corners coincide.
bool IsPointInRectangleCorners(Vector2 p, const std::vector<Vector2>& corners);
// Bounds of count points (count of 0 reports and gives an empty rectangle).
Rectangle BoundingRectangle(const Vector2* points, size_t count);
// Stretches the points in place by factor along direction a, about the line through
// pivot + (0, pivotYOffset) perpendicular to that direction.
void StretchPoints(float factor, float a, Vector2* points, size_t count, float pivotYOffset, Vector2 pivot);
// Bounds of rect's corners stretched by StretchPoints about its integer centre.
Rectangle GetScaledRectangleBounds(float factor, float a, float pivotYOffset, const Rectangle& rect);

// Least-squares line through points[start] to points[end - 1], with sums in double precision.
void LinearRegression(const Vector2* points, size_t start, size_t end, float& rSquared, float& intercept,
                      float& slope);
// Signed area; (0, 0), (1, 0), (1, 1), (0, 1) gives -1.
float PolygonArea(const std::vector<Vector2>& points);

}  // namespace vel
