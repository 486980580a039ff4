#include "Code/Things/Polygon.h"

#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/ValidValue.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

// The turn at the point after i: negative for a counter-clockwise turn on screen.
float TurnAt(const std::vector<Vector2>& points, size_t i)
{
    const size_t count = points.size();
    const Vector2 a = points[i];
    const Vector2 b = points[(i + 1) % count];
    const Vector2 c = points[(i + 2) % count];
    const Vector2 e1 = b - a;
    const Vector2 e2 = c - b;
    return e1.x * e2.y - e2.x * e1.y;
}

}  // namespace

Polygon Polygon::FromRect(const Rectangle& rect)
{
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    const float right = static_cast<float>(static_cast<int64_t>(rect.x) + rect.width);
    const float bottom = static_cast<float>(static_cast<int64_t>(rect.y) + rect.height);
    Polygon polygon;
    polygon.mPoints = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    polygon.CalcProperties();
    return polygon;
}

Polygon Polygon::FromPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation)
{
    Polygon polygon;
    polygon.mPoints = points;
    polygon.FixWinding();
    polygon.Move(Vector2(), location, zLocation);
    return polygon;
}

Polygon Polygon::FromExtentPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation)
{
    Polygon polygon;
    if (!points.empty())
    {
        polygon.mPoints.insert(polygon.mPoints.end(), points.begin(), points.end());
        polygon.FixWinding();
    }
    polygon.Move(Vector2(), location, zLocation);
    return polygon;
}

void Polygon::FixWinding()
{
    if (IsCounterClockwise())
        CalcProperties();
    else
        ReversePoints();
}

void Polygon::CalcProperties()
{
    if (mPoints.empty())
    {
        Clear();
        return;
    }
    // The high seed is the smallest positive float, not -FLT_MAX: world x is positive, and the
    // sort key relies on the seed's rule for the rightmost point.
    Vector2 low(FLT_MAX, FLT_MAX);
    Vector2 high(FLT_MIN, FLT_MIN);
    Vector2 sum;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 point = mPoints[i];
        if (!(point.x >= low.x))
        {
            low = point;
            mLeftmostIndex = i;
        }
        if (point.x > high.x)
            high = point;
        sum += point;
    }
    mSortY = low.y > high.y ? low.y : high.y;
    const float count = static_cast<float>(mPoints.size());
    mCenter = Vector2(sum.x / count, sum.y / count);
    float largest = 0.0f;
    for (const Vector2& point : mPoints)
        largest = std::max(largest, Vector2LengthSquared(mCenter - point));
    mRadius = std::sqrt(largest);
}

void Polygon::Clear()
{
    mPoints.clear();
    mSortY = FLT_MIN;
    mRadius = 0.0f;
    mCenter = Vector2();
    mLeftmostIndex = INT_MAX;
}

void Polygon::Offset(Vector2 offset)
{
    if (offset == Vector2())
        return;
    for (Vector2& point : mPoints)
        point += offset;
    mCenter += offset;
    mSortY += offset.y;
}

void Polygon::Offset(float x, float y)
{
    VEL_ASSERT_VALID(x);
    VEL_ASSERT_VALID(y);
    Offset(Vector2(x, y));
}

void Polygon::Move(Vector2 from, Vector2 to, float zLocation)
{
    VEL_CHECK(zLocation == 0.0f, "zLocation == 0.0f", nullptr, "Polygon using zLocation");
    Offset(to - from);
}

void Polygon::CopyTranslated(const Polygon& other, Vector2 location)
{
    if (this == &other)
    {
        Offset(location - mCenter);
        return;
    }
    const Vector2 delta = location - other.mCenter;
    mRadius = other.mRadius;
    mLeftmostIndex = other.mLeftmostIndex;
    mCenter = other.mCenter + delta;
    mSortY = other.mSortY + delta.y;
    mPoints.clear();
    mPoints.reserve(other.mPoints.size());
    for (const Vector2& point : other.mPoints)
        mPoints.push_back(point + delta);
}

void Polygon::ReversePoints()
{
    std::reverse(mPoints.begin(), mPoints.end());
    CalcProperties();
}

void Polygon::FlipHorizontal(Vector2 pivot)
{
    for (Vector2& point : mPoints)
    {
        point.x = pivot.x - (point.x - pivot.x);
        VEL_ASSERT_VALID(point);
    }
    ReversePoints();
}

void Polygon::FlipVertical(Vector2 pivot)
{
    for (Vector2& point : mPoints)
    {
        point.y = pivot.y - (point.y - pivot.y);
        VEL_ASSERT_VALID(point);
    }
    ReversePoints();
}

void Polygon::Rotate(Vector2 pivot, float angle)
{
    if (angle == 0.0f)
        return;
    for (Vector2& point : mPoints)
    {
        point = pivot + RotateVector(point - pivot, angle);
        VEL_ASSERT_VALID(point);
    }
    CalcProperties();
}

void Polygon::Scale(Vector2 pivot, float factor)
{
    for (Vector2& point : mPoints)
    {
        point = pivot + (point - pivot) * factor;
        VEL_ASSERT_VALID(point);
    }
    CalcProperties();
}

void Polygon::ScaleY(Vector2 pivot, float factor)
{
    for (Vector2& point : mPoints)
    {
        point.y = pivot.y + (point.y - pivot.y) * factor;
        VEL_ASSERT_VALID(point);
    }
    CalcProperties();
}

void Polygon::ScaleAlongDirection(Vector2 pivot, float factor, float angle, float yOffset)
{
    const Vector2 direction = DirectionFromAngle(angle);
    const Vector2 origin = pivot + Vector2(0.0f, yOffset);
    for (Vector2& point : mPoints)
        point += direction * ((factor - 1.0f) * Vector2Dot(direction, point - origin));
    CalcProperties();
}

bool Polygon::IsConvex() const
{
    bool turnedPositive = false;
    bool turnedOther = false;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        // NaN counts with the non-positive turns.
        if (TurnAt(mPoints, i) > 0.0f)
            turnedPositive = true;
        else
            turnedOther = true;
        if (turnedPositive && turnedOther)
            return false;
    }
    return true;
}

bool Polygon::IsCounterClockwise() const
{
    if (mPoints.empty())
        return false;
    int32_t sum = 0;
    for (size_t i = 0; i < mPoints.size(); ++i)
        sum += TurnAt(mPoints, i) > 0.0f ? 1 : -1;
    return sum < 0;
}

Rectangle Polygon::CalcBounds(const std::vector<Vector2>& points)
{
    if (points.empty())
        return Rectangle();
    Vector2 low = points.front();
    Vector2 high = points.front();
    for (const Vector2& point : points)
    {
        low.x = std::min(low.x, point.x);
        low.y = std::min(low.y, point.y);
        high.x = std::max(high.x, point.x);
        high.y = std::max(high.y, point.y);
    }
    return Rectangle(TruncateToInt32(std::roundf(low.x)), TruncateToInt32(std::roundf(low.y)),
                     TruncateToInt32(high.x - low.x), TruncateToInt32(high.y - low.y));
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
