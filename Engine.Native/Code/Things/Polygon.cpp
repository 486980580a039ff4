/*
 * Builds outlines, moves and reshapes them, and answers geometric queries by walking the edges,
 * each point joined to the next and the last to the first. Builders that take loose points put
 * them in counter-clockwise order through FixWinding, which also computes the derived values;
 * rectangles and lines emit their corners in that order already. Translations adjust the centre
 * and sort y in place, while the other changes of points end in CalcProperties, so code that
 * writes mPoints directly has to call it too. The queries read the points alone, not the derived
 * values.
 */
#include "Code/Things/Polygon.h"

#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Rendering/DrawManager.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

// Wrapping the last index to 0 supplies the closing edge. In a one-point list the point follows
// itself, which gives an edge of zero length.
size_t NextIndex(const std::vector<Vector2>& points, size_t i)
{
    return i + 1 < points.size() ? i + 1 : 0;
}

// The turn at the point after i: negative for a counter-clockwise turn on screen. Every collision
// test checks both outlines with it, so it steps around the outline without dividing.
float TurnAt(const std::vector<Vector2>& points, size_t i)
{
    const size_t j = NextIndex(points, i);
    const Vector2 a = points[i];
    const Vector2 b = points[j];
    const Vector2 c = points[NextIndex(points, j)];
    const Vector2 e1 = b - a;
    const Vector2 e2 = c - b;
    // For a rectangle 20 wide and 30 high walked from bottom-left to bottom-right to top-right, e1
    // is (20, 0) and e2 is (0, -30), so the result is -600. Collinear points and repeated
    // neighbours give 0.
    return e1.x * e2.y - e2.x * e1.y;
}

// The y of the line through an edge at x. A vertical edge has no single y there: its lower end
// on screen (the larger y) stands for it, where the line formula would divide by zero.
float EdgeYAtX(Vector2 first, Vector2 second, float x)
{
    if (first.x == second.x)
        return std::max(first.y, second.y);
    // For the edge (0, 10) to (10, 20) at x 4, the slope is 1 and the intercept 10, so y is 14.
    // Nothing here limits x to the edge; the callers test the range first.
    const float slope = (second.y - first.y) / (second.x - first.x);
    const float intercept = first.y - slope * first.x;
    return slope * x + intercept;
}

// Ascending, NaN last: a plain < would not be a strict weak order once a NaN is among the values.
bool IsBeforeNanLast(float a, float b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

// The whole-number part of a coordinate as the hash reads it: truncated toward zero, a negative
// value as its two's complement bit pattern.
uint64_t HashBits(float value)
{
    return static_cast<uint64_t>(TruncateToInt64(value));
}

constexpr uint64_t kHashMultiplier = 397;
constexpr float kDebugLineThickness = 2.0f;
constexpr float kDebugLineWeight = 1.0f;

}  // namespace

Polygon Polygon::FromRect(const Rectangle& rect)
{
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    // The sum is taken in 64 bits, so a rectangle near the end of the integer range does not
    // overflow before the conversion to float.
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
    // The winding does not depend on position, so it can be settled before the move, and the move
    // then only shifts the values FixWinding computed.
    polygon.Move(Vector2(), location, zLocation);
    return polygon;
}

template <typename Point, typename ToVector>
Polygon Polygon::FromPointList(Vector2 location, Span<const Point> points, float zLocation, ToVector toVector)
{
    Polygon polygon;
    // With no points the derived values are still at their defaults, so there is nothing to fix;
    // the Move below still carries the centre to the location.
    if (!points.IsEmpty())
    {
        polygon.mPoints.reserve(points.Size());
        for (const Point& point : points)
            polygon.mPoints.push_back(toVector(point));
        polygon.FixWinding();
    }
    polygon.Move(Vector2(), location, zLocation);
    return polygon;
}

Polygon Polygon::FromExtentPoints(Vector2 location, const std::vector<Vector2>& points, float zLocation)
{
    return FromPointSpan(location, Span<const Vector2>(points.data(), points.size()), zLocation);
}

Polygon Polygon::FromPointSpan(Vector2 location, Span<const Vector2> points, float zLocation)
{
    return FromPointList(location, points, zLocation, [](Vector2 point) { return point; });
}

Polygon Polygon::FromIntPoints(Vector2 location, Span<const IntPoint> points, float zLocation)
{
    return FromPointList(location, points, zLocation, [](IntPoint point) {
        return Vector2(static_cast<float>(point.x), static_cast<float>(point.y));
    });
}

Polygon Polygon::FromOffsetPoints(const OffsetPoints& record)
{
    Polygon polygon;
    polygon.mPoints.reserve(record.mPoints.size());
    // The offset goes in before the winding step, so the derived values are computed once, at the
    // final positions.
    for (const Vector2& point : record.mPoints)
        polygon.mPoints.push_back(point + record.mOffset);
    polygon.FixWinding();
    return polygon;
}

Polygon Polygon::FromPolygon(const Polygon& other)
{
    Polygon polygon;
    // Points and derived values come over as they are, with no winding step and no recalculation.
    polygon = other;
    return polygon;
}

void Polygon::SetFromLine(Vector2 a, Vector2 b, float width)
{
    const Vector2 along = b - a;
    const float length = Vector2Length(along);
    const float half = 0.5f * width;
    // A line of zero length has no side to offset to: its four corners stay at its ends.
    Vector2 side;
    if (length != 0.0f)
        side = Vector2(-along.y / length * half, along.x / length * half);
    mPoints.clear();
    mPoints.push_back(a + side);
    mPoints.push_back(b + side);
    mPoints.push_back(b - side);
    mPoints.push_back(a - side);
    CalcProperties();
}

void Polygon::FixWinding()
{
    // Both branches end in CalcProperties, since ReversePoints calls it as well. An outline with
    // as many positive turns as others does not count as counter-clockwise and is reversed.
    if (IsCounterClockwise())
        CalcProperties();
    else
        ReversePoints();
}

void Polygon::CalcProperties()
{
    if (mPoints.empty())
    {
        // Leaving here also avoids the division by a count of zero below.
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
        // Written as a negated >= so that a NaN x is taken as the low point and then gives way to
        // whatever point follows it. Among equal x values the first point keeps the index.
        if (!(point.x >= low.x))
        {
            low = point;
            mLeftmostIndex = i;
        }
        if (point.x > high.x)
            high = point;
        sum += point;
    }
    // The larger y of the leftmost and rightmost points, not of the whole outline. The corners
    // (10, 50), (30, 50), (30, 20), (10, 20) give sort y 50, leftmost index 0, centre (20, 35) and
    // a radius of about 18.03.
    mSortY = low.y > high.y ? low.y : high.y;
    const float count = static_cast<float>(mPoints.size());
    // The centre is the average of the points, not the centre of the area, so extra points along
    // one edge pull it that way. The radius is measured from here and must be computed after it.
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
    // A translation changes neither the distances between points nor their order in x, which is
    // why the radius and the leftmost index can stay.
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
    // The general path clears mPoints before it reads other's points, so a polygon copied onto
    // itself would lose its outline; it is offset in place instead.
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
    // Reversal gives the leftmost point a new index, and among points of equal x another one may
    // now come first, which can change the sort y too.
    CalcProperties();
}

void Polygon::FlipHorizontal(Vector2 pivot)
{
    for (Vector2& point : mPoints)
    {
        // With the pivot at x 10, 13 becomes 7. Mirroring one axis turns counter-clockwise into
        // clockwise, and the reversal below undoes that.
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
    // Even about its own centre a rotated outline can have other leftmost and rightmost points, so
    // the sort y and index need recomputing.
    CalcProperties();
}

void Polygon::Scale(Vector2 pivot, float factor)
{
    for (Vector2& point : mPoints)
    {
        // A factor of 1 keeps the shape and 0 puts all the points on the pivot.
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

void Polygon::Expand(Vector2 pivot, float distance)
{
    for (Vector2& point : mPoints)
    {
        const Vector2 out = point - pivot;
        // A point at the pivot has no outward direction; normalising it would give NaN.
        if (out != Vector2())
            point = pivot + out + Vector2Normalize(out) * distance;
        VEL_ASSERT_VALID(point);
    }
    CalcProperties();
}

void Polygon::ExpandAxes(Vector2 pivot, float distance)
{
    const auto grow = [distance](float offset) {
        // With the pivot at 10 and a distance of 2, a coordinate of 13 becomes 15 and one of 7
        // becomes 5.
        if (offset > 0.0f)
            return offset + distance;
        return offset < 0.0f ? offset - distance : offset;
    };
    for (Vector2& point : mPoints)
    {
        const Vector2 out = point - pivot;
        point = pivot + Vector2(grow(out.x), grow(out.y));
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
    // Each turn has one vote and its size does not matter: a counter-clockwise rectangle sums to
    // -4. Zero turns vote -1, so lists of one or two points count as counter-clockwise and
    // FixWinding leaves their order alone.
    for (size_t i = 0; i < mPoints.size(); ++i)
        sum += TurnAt(mPoints, i) > 0.0f ? 1 : -1;
    return sum < 0;
}

void Polygon::AssertValid() const
{
    VEL_CHECK(IsConvex(), "IsConvex()", nullptr, "A polygon is not convex");
    // IsConvex accepts either direction as long as the turns agree, so the direction needs its own
    // check. A polygon without points passes the first check and fails this one.
    VEL_CHECK(IsCounterClockwise(), "IsCounterClockwise()", nullptr, "A polygon is not counter-clockwise");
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
    // For x from 1.6 to 4.4 the corner is 2 and the width 2, so the right side lands at 4 and the
    // bounds can fall short of the outline by part of a unit.
    return Rectangle(TruncateToInt32(std::roundf(low.x)), TruncateToInt32(std::roundf(low.y)),
                     TruncateToInt32(high.x - low.x), TruncateToInt32(high.y - low.y));
}

Vector2 Polygon::GetClosestEdgePoint(Vector2 point) const
{
    Vector2 result;
    float best = FLT_MAX;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 end = mPoints[NextIndex(mPoints, i)];
        Vector2 closest;
        const float distance = ClosestPointOnSegment(point, mPoints[i], end, closest);
        // The strict comparison keeps the earlier edge on a tie, and a NaN distance does not
        // replace the best one.
        if (distance < best)
        {
            best = distance;
            result = closest;
        }
    }
    return result;
}

Vector2 Polygon::GetClosestEdgeMidpoint(Vector2 point) const
{
    Vector2 result;
    float best = FLT_MAX;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 end = mPoints[NextIndex(mPoints, i)];
        const float distance = DistanceSquaredToSegment(point, mPoints[i], end);
        if (distance < best)
        {
            best = distance;
            // The choice rests on the distance to the whole edge, so the midpoint of a long near
            // edge can lie further from the point than that of another edge.
            result = (mPoints[i] + end) * 0.5f;
        }
    }
    return result;
}

Vector2 Polygon::GetClosestSegmentIntersection(Vector2 start, Vector2 end) const
{
    Vector2 result;
    float best = FLT_MAX;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 hit = SegmentIntersection(start, end, mPoints[i], mPoints[NextIndex(mPoints, i)]);
        // The zero vector is read as no crossing, so it must be skipped before the distance test;
        // otherwise it could win and hide a real hit further away.
        if (hit == Vector2())
            continue;
        const float distance = Vector2LengthSquared(start - hit);
        if (distance < best)
        {
            best = distance;
            result = hit;
        }
    }
    return result;
}

float Polygon::GetMinPointDistance() const
{
    if (mPoints.empty())
        return 0.0f;
    float best = FLT_MAX;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        for (size_t j = 0; j < mPoints.size(); ++j)
        {
            if (i != j)
                best = std::min(best, Vector2LengthSquared(mPoints[i] - mPoints[j]));
        }
    }
    return std::sqrt(best);
}

float Polygon::GetMinX() const
{
    float result = FLT_MAX;
    for (const Vector2& point : mPoints)
        result = std::min(result, point.x);
    return result;
}

float Polygon::GetMinY() const
{
    float result = FLT_MAX;
    for (const Vector2& point : mPoints)
        result = std::min(result, point.y);
    return result;
}

float Polygon::GetMaxX() const
{
    float result = 0.0f;
    for (const Vector2& point : mPoints)
        result = std::max(result, point.x);
    return result;
}

float Polygon::GetMaxYAtX(float x) const
{
    bool found = false;
    float result = 0.0f;
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 first = mPoints[i];
        const Vector2 second = mPoints[NextIndex(mPoints, i)];
        if (x < std::min(first.x, second.x) || x > std::max(first.x, second.x))
            continue;
        const float y = EdgeYAtX(first, second, x);
        // The first matching edge sets the result without a comparison, so an outline wholly at
        // negative y gives its own largest y and not the starting 0.
        result = found ? std::max(result, y) : y;
        found = true;
    }
    return result;
}

bool Polygon::IsBelow(const Polygon& other) const
{
    float xs[] = {GetMinX(), GetMaxX(), other.GetMinX(), other.GetMaxX()};
    std::sort(std::begin(xs), std::end(xs), IsBeforeNanLast);
    for (const float x : xs)
    {
        const float thisY = GetMaxYAtX(x);
        const float otherY = other.GetMaxYAtX(x);
        // A result of 0 means the outline has no edge at that x, so the first x where both are
        // positive decides. An outline over x 10 to 30 with its bottom at 50, against one over 20
        // to 40 with its bottom at 40, is decided at x 20: 50 > 40, so it is below.
        if (thisY > 0.0f && otherY > 0.0f)
            return thisY > otherY;
    }
    // The x ranges do not meet: compare the facing ends.
    float thisY = 0.0f;
    float otherY = 0.0f;
    if (GetMaxX() < other.GetMinX())
    {
        thisY = GetMaxYAtX(GetMaxX());
        otherY = other.GetMaxYAtX(other.GetMinX());
    }
    else
    {
        thisY = GetMaxYAtX(GetMinX());
        otherY = other.GetMaxYAtX(other.GetMaxX());
    }
    VEL_CHECK(thisY > 0.0f && otherY > 0.0f, "thisY > 0.0f && otherY > 0.0f", nullptr);
    return thisY > otherY;
}

bool Polygon::HasEdgeBelow(Vector2 point) const
{
    for (size_t i = 0; i < mPoints.size(); ++i)
    {
        const Vector2 first = mPoints[i];
        const Vector2 second = mPoints[NextIndex(mPoints, i)];
        // The range test needs first.x <= second.x, which in a counter-clockwise outline picks the
        // edges along its lower side. A vertical edge passes only when the point has exactly its
        // x.
        if (point.x >= first.x && point.x <= second.x && EdgeYAtX(first, second, point.x) > point.y)
            return true;
    }
    return false;
}

uint64_t Polygon::GetHash() const
{
    uint64_t hash = 0;
    for (const Vector2& point : mPoints)
    {
        // Order counts: the same outline started from another point generally hashes differently.
        // The single point (1, 2) gives 1 and then 397 ^ 2 = 399. Movement within the same whole
        // numbers, such as 10.2 to 10.9, leaves the hash unchanged, and overflow wraps because the
        // type is unsigned.
        hash = (hash * kHashMultiplier) ^ HashBits(point.x);
        hash = (hash * kHashMultiplier) ^ HashBits(point.y);
    }
    return hash;
}

void Polygon::DebugDraw(Color colour, float heightOffset, bool flag) const
{
    for (size_t i = 0; i < mPoints.size(); ++i)
        DrawManager::DrawLine(mPoints[i], mPoints[NextIndex(mPoints, i)], kDebugLineThickness, colour, flag,
                              kDebugLineWeight, heightOffset);
}

}  // namespace vel
