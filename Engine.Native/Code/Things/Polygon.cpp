#include "Code/Things/Polygon.h"

#include "Code/Helpers/Geometry.h"

#include <algorithm>
#include <cmath>

namespace vel
{

void Polygon::FlipVertical(Vector2 pivot)
{
    for (Vector2& point : mPoints)
        point.y = pivot.y - (point.y - pivot.y);
    std::reverse(mPoints.begin(), mPoints.end());
    CalcProperties();
}

void Polygon::Clear()
{
    mPoints.clear();
    mSortY = FLT_MIN;
    mRadius = 0.0f;
    mCenter = Vector2();
    mLeftmostIndex = INT_MAX;
}

void Polygon::CalcProperties()
{
    if (mPoints.empty())
    {
        Clear();
        return;
    }
    Vector2 sum;
    size_t leftmost = 0;
    size_t rightmost = 0;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        sum.x += mPoints[i].x;
        sum.y += mPoints[i].y;
        if (mPoints[i].x < mPoints[leftmost].x)
            leftmost = i;
        if (mPoints[i].x > mPoints[rightmost].x)
            rightmost = i;
    }
    const float count = static_cast<float>(mPoints.size());
    mCenter = Vector2(sum.x / count, sum.y / count);
    mLeftmostIndex = leftmost;
    mSortY = std::max(mPoints[leftmost].y, mPoints[rightmost].y);
    mRadius = 0.0f;
    for (const Vector2& point : mPoints)
        mRadius = std::max(mRadius, std::hypot(point.x - mCenter.x, point.y - mCenter.y));
}

bool Polygon::ContainsPoint(const std::vector<Vector2>& points, Vector2 point)
{
    if (points.empty())
        return false;
    Vector2 previous = points.back();
    bool previousAbove = !(point.y > previous.y);
    bool inside = false;
    for (const Vector2& current : points)
    {
        const bool currentAbove = !(point.y > current.y);
        if (previousAbove != currentAbove)
        {
            // The crossing test in multiplication form: no division by the edge's height.
            const bool crosses = (current.y - point.y) * (previous.x - current.x) >=
                                 (current.x - point.x) * (previous.y - current.y);
            if (crosses == currentAbove)
                inside = !inside;
        }
        previous = current;
        previousAbove = currentAbove;
    }
    return inside;
}

Vector2 Polygon::GetClosestEdgePoint(Vector2 point) const
{
    Vector2 result;
    float best = FLT_MAX;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 end = mPoints[i + 1 < mPoints.size() ? i + 1 : 0];
        Vector2 closest;
        const float distance = ClosestPointOnSegment(point, mPoints[i], end, closest);
        if (distance < best)
        {
            best = distance;
            result = closest;
        }
    }
    return result;
}

}  // namespace vel
