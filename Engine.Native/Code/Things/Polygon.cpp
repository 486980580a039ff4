#include "Code/Things/Polygon.h"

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

}  // namespace vel
