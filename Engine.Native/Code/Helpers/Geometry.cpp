/*
 * Computes distances, projections, crossings, bounds and line fits on float points, keeping
 * nothing between calls. The two plain distance functions share one clamped nearest-point helper,
 * and the segment-to-segment minimum is built on them. Rectangles enter as corner points: one path
 * lists the corners for the point test, the other stretches them in place and then takes their
 * bounds. Callers must handle the fallback results, such as (0, 0), an empty list or NaN, because
 * no function reports an error code.
 */
#include "Code/Helpers/Geometry.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/MathHelpers.h"

#include <algorithm>
#include <cmath>

namespace vel
{

float ClosestPointOnSegment(Vector2 p, Vector2 a, Vector2 b, Vector2& closest)
{
    const Vector2 s = b - a;
    const float f = Vector2Dot(p - a, s);
    const float lengthSquared = Vector2LengthSquared(s);
    // f is the projection of p scaled by the length of s, so it can be compared with 0 and
    // lengthSquared before any division. Equal a and b give f = 0 and take the first branch. With
    // a (0, 0), b (10, 0) and p (3, 4), f is 30 of 100, closest is (3, 0) and the result is 4.
    if (f <= 0.0f)
        closest = a;
    else if (f >= lengthSquared)
        closest = b;
    else
        closest = a + s * (f / lengthSquared);
    return Vector2Length(p - closest);
}

namespace
{

Vector2 NearestOnSegment(Vector2 p, Vector2 a, Vector2 b)
{
    const Vector2 ab = b - a;
    const float lengthSquared = Vector2LengthSquared(ab);
    // A zero-length segment has no direction to project on and answers with a. A t below 0, or a
    // NaN t, also falls through to that return.
    if (lengthSquared != 0.0f)
    {
        const float t = Vector2Dot(p - a, ab) / lengthSquared;
        if (t >= 0.0f)
            return t > 1.0f ? b : a + ab * t;
    }
    return a;
}

}  // namespace

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b)
{
    return Vector2Length(p - NearestOnSegment(p, a, b));
}

float DistanceSquaredToSegment(Vector2 p, Vector2 a, Vector2 b)
{
    return Vector2LengthSquared(p - NearestOnSegment(p, a, b));
}

float MinEndpointSegmentDistance(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2)
{
    // Two segments that do not cross are nearest at an endpoint of one of them, so four tests
    // suffice. Crossing ones still measure endpoints: (-1, 0)-(1, 0) and (0, -1)-(0, 1) give 1.
    return std::min({DistanceToSegment(a1, b1, b2), DistanceToSegment(a2, b1, b2), DistanceToSegment(b1, a1, a2),
                     DistanceToSegment(b2, a1, a2)});
}

Vector2 ProjectPointOnLine(Vector2 p, Vector2 a, Vector2 b)
{
    // Axis-aligned lines are answered exactly, without a division. Equal points also stop here and
    // are treated as a vertical line.
    if (a.x == b.x)
        return {a.x, p.y};
    if (a.y == b.y)
        return {p.x, a.y};
    const Vector2 ab = b - a;
    return a + ab * (Vector2Dot(p - a, ab) / Vector2LengthSquared(ab));
}

Vector2 SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4)
{
    const Vector2 r = p2 - p1;
    const Vector2 s = p4 - p3;
    // The cross product is 0 for parallel directions. Otherwise t and u are the positions along
    // the two segments, and both must lie in 0 to 1. For (0, 0)-(2, 2) and (0, 2)-(2, 0), d is -8,
    // t and u are 0.5 and the crossing is (1, 1).
    const float d = r.x * s.y - r.y * s.x;
    if (d != 0.0f)
    {
        const float t = ((p1.y - p3.y) * s.x - (p1.x - p3.x) * s.y) / d;
        const float u = ((p1.y - p3.y) * r.x - (p1.x - p3.x) * r.y) / d;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)
            return p1 + r * t;
    }
    return {0.0f, 0.0f};
}

bool IsPointInEllipse(Vector2 p, Vector2 centre, float rx, float ry)
{
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    // The negated comparison puts the outline inside and lets NaN count as inside too: with rx 0,
    // a nonzero ry and dx 0 the first term is 0/0 and the result is true, while dx 1 gives
    // infinity and false.
    return !(dx * dx / (rx * rx) + dy * dy / (ry * ry) > 1.0f);
}

std::vector<Vector2> RectangleCorners(const Rectangle& rect)
{
    if (rect.width == 0 || rect.height == 0)
        return {};
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    // Added in 64 bits, so that a large position plus size does not overflow before the conversion
    // to float.
    const float right = static_cast<float>(int64_t{rect.x} + rect.width);
    const float bottom = static_cast<float>(int64_t{rect.y} + rect.height);
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

bool IsPointInRectangleCorners(Vector2 p, const std::vector<Vector2>& corners)
{
    if (corners.size() < 3)
        return false;
    const Vector2 p0 = corners[0];
    const Vector2 p1 = corners[1];
    const Vector2 p2 = corners[2];
    if (p0 == p1 || p1 == p2)
        return false;
    const Vector2 edge0 = p0 - p1;
    const Vector2 edge1 = p1 - p2;
    // Each value runs from 0 at the edge's first corner to the squared edge length at its second,
    // which needs no division. Corners (0, 2), (4, 2), (4, 0) with p (1, 1) give along0 = 4 of 16
    // and along1 = 2 of 4, so p is inside.
    const float along0 = Vector2Dot(edge0, p0 - p);
    const float along1 = Vector2Dot(edge1, p1 - p);
    return along0 >= 0.0f && along0 <= Vector2LengthSquared(edge0) && along1 >= 0.0f &&
           along1 <= Vector2LengthSquared(edge1);
}

Rectangle BoundingRectangle(const Vector2* points, size_t count)
{
    if (count == 0 || points == nullptr)
    {
        VEL_ASSERT_FAIL_MSG("BoundingRectangle needs at least one point");
        return {};
    }
    // Seeded from a real point, since a start at zero would pull the origin into the bounds.
    Vector2 low = points[0];
    Vector2 high = points[0];
    for (size_t i = 0; i < count; ++i)
    {
        low.x = std::min(low.x, points[i].x);
        low.y = std::min(low.y, points[i].y);
        high.x = std::max(high.x, points[i].x);
        high.y = std::max(high.y, points[i].y);
    }
    return RectangleFromCorners(low, high);
}

void StretchPoints(float factor, float a, Vector2* points, size_t count, float pivotYOffset, Vector2 pivot)
{
    const Vector2 dir = DirectionFromAngle(a);
    const float k = factor - 1.0f;
    const Vector2 origin = pivot + Vector2(0.0f, pivotYOffset);
    // Only the component along dir grows, by factor - 1 times its distance from origin. With dir
    // (1, 0), factor 2 and origin x 10, a point at x 14 moves to 18; y stays.
    for (size_t i = 0; i < count; ++i)
        points[i] += dir * (k * Vector2Dot(dir, points[i] - origin));
}

Rectangle GetScaledRectangleBounds(float factor, float a, float pivotYOffset, const Rectangle& rect)
{
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    const float right = static_cast<float>(int64_t{rect.x} + rect.width);
    const float bottom = static_cast<float>(int64_t{rect.y} + rect.height);
    Vector2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    StretchPoints(factor, a, corners, 4, pivotYOffset, rect.GetCenter());
    return BoundingRectangle(corners, 4);
}

void LinearRegression(const Vector2* points, size_t start, size_t end, float& rSquared, float& intercept,
                      float& slope)
{
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumYY = 0.0, sumXY = 0.0;
    for (size_t i = start; i < end; ++i)
    {
        const double x = points[i].x;
        const double y = points[i].y;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumYY += y * y;
        sumXY += x * y;
    }
    // Testing the order first keeps the unsigned subtraction from wrapping. An empty range leaves
    // n at 0 and all three outputs NaN.
    const double n = end > start ? static_cast<double>(end - start) : 0.0;
    // Points (0, 1), (1, 3), (2, 5) give (13 - 9) / (5 - 3) = 2 here, then intercept 1 and
    // rSquared 1.
    const double fitSlope = (sumXY - sumX * sumY / n) / (sumXX - sumX * sumX / n);
    const double r = (n * sumXY - sumX * sumY) / std::sqrt((n * sumXX - sumX * sumX) * (n * sumYY - sumY * sumY));
    slope = static_cast<float>(fitSlope);
    intercept = static_cast<float>(sumY / n - fitSlope * sumX / n);
    rSquared = static_cast<float>(r * r);
}

float PolygonArea(const std::vector<Vector2>& points)
{
    const size_t count = points.size();
    float twice = 0.0f;
    // j trails i by one and starts at the last point, so the closing edge is summed first. For an
    // empty list count - 1 wraps, but the loop body never runs.
    for (size_t i = 0, j = count - 1; i < count; j = i++)
        twice += (points[j].x + points[i].x) * (points[j].y - points[i].y);
    return twice / 2.0f;
}

}  // namespace vel
