/*
 * Answers whether polygons, points, circles and segments meet, now or over a motion, and how far
 * to push them apart. PolygonCollision reports bad input and hands over to
 * ComputePolygonCollision, which settles coincident centres itself and otherwise runs
 * WalkSeparatingAxes from a remembered edge; the uncached variant enters the same walk at edge 0.
 * Outline tests turn edges into wall quads and send them through PolygonCollision one after
 * another, carrying the accumulated push along. Circle and segment tests work on the edges
 * directly. The axis cache is the one thing kept between calls.
 */
#include "Code/Things/PolygonCollision.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel
{

// Zero-initialised, so the first walk for a key starts at edge 0. An entry is a hint: it may come
// from another pair with another edge count, which is why the walk reduces it modulo its own
// total.
std::array<std::atomic<uint64_t>, kSeparatingAxisCacheSize> sSeparatingAxisCache{};

namespace
{

constexpr uint64_t kPairKeyMultiplier = 41;
// Closer than this to an edge, a point counts as on it.
constexpr float kOnEdgeDistance = 1e-4f;
// Below this cross product a point is parallel to a direction.
constexpr float kParallelCross = 1e-4f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint64_t kNoSeparatingEdge = ~0ull;

PolygonCollisionResult Touching()
{
    // Both flags start set because a separating-axis test can only disprove contact: an axis with
    // a gap clears them, and whatever is left standing is the answer.
    return PolygonCollisionResult{true, true, Vector2()};
}

size_t NextPointIndex(size_t i, size_t count)
{
    return i + 1 < count ? i + 1 : 0;
}

// The outward normal (-e.y, e.x) of the edge from first to second, not normalised.
Vector2 EdgeNormal(Vector2 first, Vector2 second)
{
    // The normal is outward only for points that run counter-clockwise on screen, with y pointing
    // down: the right side of a unit square, from (1, 1) to (1, 0), has edge (0, -1) and normal
    // (1, 0). A clockwise outline gets inward normals, and the walk then picks the edges on the
    // far side.
    const Vector2 edge = second - first;
    return Vector2(-edge.y, edge.x);
}

// Where a polygon lies along its own outward normal: on the tested edge, so it is never projected.
// The cached walk takes the larger of the edge's two ends, the uncached one its first point.
enum class OwnerExtreme : uint8_t
{
    BothEnds,
    FirstPoint,
};

float OwnerMax(Vector2 axis, Vector2 first, Vector2 second, OwnerExtreme extreme)
{
    const float fromFirst = Vector2Dot(axis, first);
    return extreme == OwnerExtreme::BothEnds ? std::max(fromFirst, Vector2Dot(axis, second)) : fromFirst;
}

// The separating-axis walk over the facing edges of both polygons, starting at edge `start` of
// the combined numbering. `separatingEdge` receives the edge that separated both now and over the
// motion; it keeps its value when none did.
PolygonCollisionResult WalkSeparatingAxes(const Polygon& a, const Polygon& b, Vector2 velocity, uint64_t start,
                                          OwnerExtreme extreme, uint64_t& separatingEdge)
{
    PolygonCollisionResult result = Touching();
    const Vector2 d = a.mCenter - b.mCenter;
    const size_t countA = a.mPoints.size();
    const size_t countB = b.mPoints.size();
    const uint64_t total = countA + countB;
    float minDistance = kInfinity;
    Vector2 translationAxis;
    // The remembered edge may lie beyond this pair's edges: 9 with 8 edges starts at 1. The guard
    // keeps the modulo from dividing by zero.
    uint64_t index = total > 0 ? start % total : 0;
    for (uint64_t i = 0; i < total; ++i, index = index + 1 < total ? index + 1 : 0)
    {
        Vector2 axis;
        float distance = 0.0f;
        if (index < countA)
        {
            const Vector2 first = a.mPoints[index];
            const Vector2 second = a.mPoints[NextPointIndex(index, countA)];
            axis = EdgeNormal(first, second);
            // Only an edge facing b can separate; this also skips edges of zero length.
            if (!(Vector2Dot(axis, d) < 0.0f))
                continue;
            axis = Vector2Normalize(axis);
            float minB = 0.0f;
            float maxB = 0.0f;
            ProjectPolygon(axis, b, minB, maxB);
            // Example: a spans x 0 to 1, b spans 3 to 4 and the axis is (1, 0), so the gap is 3 -
            // 1 = 2 and mIntersect is cleared. With velocity (2.5, 0) the distance becomes -0.5,
            // contact is still expected, and this axis offers the push (-0.5, 0): a, moved to
            // 2.5..3.5, is put back to 2..3.
            distance = minB - OwnerMax(axis, first, second, extreme);
            if (distance > 0.0f)
                result.mIntersect = false;
            const float along = Vector2Dot(axis, velocity);
            // Only motion towards b narrows the gap; motion away leaves it alone, since the
            // polygons are then closest at the start. The distance can therefore only shrink here.
            if (along > 0.0f)
                distance -= along;
        }
        else
        {
            const size_t j = index - countA;
            const Vector2 first = b.mPoints[j];
            const Vector2 second = b.mPoints[NextPointIndex(j, countB)];
            axis = EdgeNormal(first, second);
            if (!(Vector2Dot(axis, d) > 0.0f))
                continue;
            axis = Vector2Normalize(axis);
            float minA = 0.0f;
            float maxA = 0.0f;
            ProjectPolygon(axis, a, minA, maxA);
            distance = minA - OwnerMax(axis, first, second, extreme);
            if (distance > 0.0f)
                result.mIntersect = false;
            const float along = Vector2Dot(axis, velocity);
            if (along < 0.0f)
                distance += along;
        }
        if (distance > 0.0f)
            result.mWillIntersect = false;
        // An edge whose gap closes during the motion clears only mIntersect, so the walk goes on.
        // An edge that clears mWillIntersect has cleared mIntersect too, and nothing later could
        // set either flag again.
        if (!result.mIntersect && !result.mWillIntersect)
        {
            separatingEdge = index;
            break;
        }
        distance = std::fabs(distance);
        // Strictly smaller, so of equally deep axes the first one visited wins; the starting edge
        // can therefore decide between two pushes of the same length.
        if (distance < minDistance)
        {
            minDistance = distance;
            translationAxis = Vector2Dot(axis, d) < 0.0f ? -axis : axis;
        }
    }
    // A walk that found no axis to push along (every edge skipped or its distance NaN) has no
    // vector to give; infinity times the zero axis would be NaN.
    if (result.mWillIntersect && minDistance != kInfinity)
        result.mMinimumTranslationVector = translationAxis * minDistance;
    return result;
}

// The outline turns at `corner` between the edges from `before` and to `after`.
bool TurnsAt(Vector2 before, Vector2 corner, Vector2 after)
{
    const Vector2 in = corner - before;
    const Vector2 out = after - corner;
    return in.x * out.y - out.x * in.y != 0.0f;
}

Polygon UnitSquareAt(Vector2 point)
{
    return Polygon::FromRect(Rectangle(TruncateToInt32(point.x), TruncateToInt32(point.y), 1, 1));
}

}  // namespace

uint64_t SeparatingAxisPairKey(const Polygon& a, const Polygon& b)
{
    // Not symmetric: hashes 10 and 3 give 10 * 41 + 3 = 413, swapped they give 133. That suits the
    // cache, whose edge numbers count the first polygon's edges first and mean other edges when
    // the order is reversed.
    return (a.GetHash() * kPairKeyMultiplier + b.GetHash()) % kSeparatingAxisCacheSize;
}

void ResetSeparatingAxisCache()
{
    for (std::atomic<uint64_t>& entry : sSeparatingAxisCache)
        entry.store(0, std::memory_order_relaxed);
}

PolygonCollisionResult PolygonCollision(const Polygon& a, const Polygon& b, Vector2 velocity, const char* description)
{
    const char* text = description != nullptr ? description : "";
    if (a.mPoints.empty() || b.mPoints.empty())
    {
        VEL_REPORT("false", nullptr, "Collision request on null polygons %s", text);
        return PolygonCollisionResult();
    }
    VEL_CHECK(a.IsConvex(), "polygonA.IsConvex()", nullptr, "A polygon is concave %s", text);
    VEL_CHECK(b.IsConvex(), "polygonB.IsConvex()", nullptr, "A polygon is concave %s", text);
    VEL_CHECK(a.IsCounterClockwise(), "polygonA.IsCounterClockwise()", nullptr, "A polygon is clockwise %s", text);
    VEL_CHECK(b.IsCounterClockwise(), "polygonB.IsCounterClockwise()", nullptr, "A polygon is clockwise %s", text);
    ProfileZone zone;
    ProfileZone::Begin(zone, "PolygonCollision", __FILE__, __LINE__);
    return ComputePolygonCollision(a, b, velocity);
}

PolygonCollisionResult ComputePolygonCollision(const Polygon& a, const Polygon& b, Vector2 velocity)
{
    if (a.mPoints.empty() || b.mPoints.empty())
        return PolygonCollisionResult();
    // With coincident centres no edge would face the other polygon, and the walk would report
    // contact without a push to resolve it. This branch supplies a push and leaves the cache
    // untouched.
    if (a.mCenter == b.mCenter)
    {
        // No axis runs between coincident centres: push along the motion, or anywhere.
        PolygonCollisionResult result = Touching();
        if (velocity != Vector2())
        {
            result.mMinimumTranslationVector = Vector2Normalize(velocity) * std::max(a.mRadius, b.mRadius);
        }
        else
        {
            // Drawn in separate statements, y first: as constructor arguments their order would be
            // unspecified in C++, and the same generator state could give a different vector.
            const float y = RandomFloat(1.0f);
            const float x = RandomFloat(1.0f);
            result.mMinimumTranslationVector = Vector2(x, y);
        }
        return result;
    }
    const uint64_t key = SeparatingAxisPairKey(a, b);
    uint64_t separatingEdge = kNoSeparatingEdge;
    const PolygonCollisionResult result =
        WalkSeparatingAxes(a, b, velocity, sSeparatingAxisCache[key].load(std::memory_order_relaxed),
                           OwnerExtreme::BothEnds, separatingEdge);
    if (separatingEdge != kNoSeparatingEdge)
        sSeparatingAxisCache[key].store(separatingEdge, std::memory_order_relaxed);
    return result;
}

PolygonCollisionResult ComputePolygonCollisionUncached(const Polygon& a, const Polygon& b, Vector2 velocity)
{
    if (a.mPoints.empty() || b.mPoints.empty())
        return PolygonCollisionResult();
    // The walk needs somewhere to put its edge; here it is dropped. With coincident centres every
    // edge is skipped, so both flags stay set and the push is (0, 0).
    uint64_t separatingEdge = kNoSeparatingEdge;
    return WalkSeparatingAxes(a, b, velocity, 0, OwnerExtreme::FirstPoint, separatingEdge);
}

void ProjectPolygon(Vector2 axis, const Polygon& polygon, float& min, float& max)
{
    const std::vector<Vector2>& points = polygon.mPoints;
    if (points.empty())
    {
        min = kInfinity;
        max = -kInfinity;
        return;
    }
    // Seeding both ends with a real point keeps low <= high, so one value can never pass both
    // comparisons and the else in the lambda loses nothing.
    float low = Vector2Dot(axis, points.back());
    float high = low;
    const auto take = [&low, &high](float value) {
        if (value < low)
            low = value;
        else if (value > high)
            high = value;
    };
    // From the last point down to the first, four per step while four remain.
    size_t remaining = points.size();
    for (; remaining >= 4; remaining -= 4)
    {
        take(Vector2Dot(axis, points[remaining - 1]));
        take(Vector2Dot(axis, points[remaining - 2]));
        take(Vector2Dot(axis, points[remaining - 3]));
        take(Vector2Dot(axis, points[remaining - 4]));
    }
    for (; remaining > 0; --remaining)
        take(Vector2Dot(axis, points[remaining - 1]));
    min = low;
    max = high;
}

PolygonCollisionResult CirclePolygonCollision(const Polygon& polygon, Vector2 centre, float radius)
{
    const std::vector<Vector2>& points = polygon.mPoints;
    if (points.empty())
        return PolygonCollisionResult();
    const float radiusSquared = radius * radius;
    Vector2 previous = points.back();
    for (const Vector2& current : points)
    {
        if (DistanceSquaredToSegment(centre, previous, current) <= radiusSquared)
            return Touching();
        previous = current;
    }
    // Reached only when the outline is farther away than the radius, so what is left is a circle
    // wholly inside the polygon or wholly outside it.
    return Polygon::ContainsPoint(points, centre) ? Touching() : PolygonCollisionResult();
}

PolygonCollisionResult MovingCirclePolygonCollision(const Polygon& polygon, Vector2 centre, float radius,
                                                    Vector2 velocity)
{
    if (velocity == Vector2())
        return CirclePolygonCollision(polygon, centre, radius);
    const std::vector<Vector2>& points = polygon.mPoints;
    if (points.empty())
        return PolygonCollisionResult();
    if (Polygon::ContainsPoint(points, centre))
        return Touching();
    const Vector2 end = centre + velocity;
    Vector2 previous = points.back();
    for (const Vector2& current : points)
    {
        if (MinEndpointSegmentDistance(centre, end, previous, current) <= radius)
            return Touching();
        previous = current;
    }
    return PolygonCollisionResult();
}

PolygonCollisionResult SegmentPolygonCollision(const std::vector<Vector2>& points, Vector2 start, Vector2 end)
{
    PolygonCollisionResult result;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2 hit = SegmentIntersection(start, end, points[i], points[NextPointIndex(i, points.size())]);
        if (hit == Vector2())
            continue;
        result.mIntersect = true;
        // The crossing farthest from the end is the first one met from the start.
        const Vector2 offset = hit - end;
        // From (0, 5) to (10, 5) with crossings at x = 2 and x = 6, the offsets are (-8, 0) and
        // (-4, 0); 64 beats 16, so (-8, 0) stays, and end plus the vector is (2, 5). A crossing
        // exactly at end has offset (0, 0) and shows in mIntersect alone.
        if (Vector2LengthSquared(offset) > Vector2LengthSquared(result.mMinimumTranslationVector))
            result.mMinimumTranslationVector = offset;
    }
    return result;
}

Vector2 GetAverageEdgeIntersection(const Polygon& moved, Vector2 offset, const Polygon& other)
{
    const std::vector<Vector2>& movedPoints = moved.mPoints;
    const std::vector<Vector2>& otherPoints = other.mPoints;
    uint32_t count = 0;
    Vector2 sum;
    for (size_t j = 0; j < movedPoints.size(); ++j)
    {
        const Vector2 first = movedPoints[j] + offset;
        const Vector2 second = movedPoints[NextPointIndex(j, movedPoints.size())] + offset;
        for (size_t k = 0; k < otherPoints.size(); ++k)
        {
            const Vector2 hit =
                SegmentIntersection(first, second, otherPoints[k], otherPoints[NextPointIndex(k, otherPoints.size())]);
            if (hit == Vector2())
                continue;
            sum += hit;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : Vector2();
}

PolygonCollisionResult PointPolygonCollision(Vector2 point, const Polygon& polygon, Vector2 velocity)
{
    return PolygonCollision(UnitSquareAt(point), polygon, velocity, "");
}

PolygonCollisionResult PolygonOutlineCollision(const Polygon& a, const Polygon& outline, Vector2 velocity,
                                               std::vector<Polygon>& out)
{
    PolygonCollisionResult result = Touching();
    // A copy takes the pushes, so a stays put while later walls see the position the earlier ones
    // left.
    Polygon moving = a;
    // Refers into outline for the whole loop, so outline must not be an element of out: push_back
    // may move the elements and leave this reference dangling.
    const std::vector<Vector2>& points = outline.mPoints;
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Vector2 previous = points[(i + count - 1) % count];
        const Vector2 first = points[i];
        const Vector2 second = points[NextPointIndex(i, count)];
        const Vector2 next = points[NextPointIndex(NextPointIndex(i, count), count)];
        const float length = Vector2Length(second - first);
        // An edge of zero length has no sides to build walls on.
        if (!(length > 0.0f))
            continue;
        // Example for the edge (0, 0) to (0, -4) with velocity (3, 2): along is (0, -1), outward
        // (1, 0) and thickness 3. If both corners turn, the wall runs from (0, 3) to (0, -7), with
        // one quad over x 0 to 3 and one over -3 to 0.
        const Vector2 along = (second - first) / length;
        const Vector2 outward(-along.y, along.x);
        // As thick as the motion across the edge, so that one step cannot pass through the wall.
        const float thickness = std::max(1.0f, std::fabs(Vector2Dot(velocity, outward)));
        // Where the outline turns, the walls of neighbouring edges would leave a wedge open at the
        // corner: each wall runs on past that end.
        const Vector2 start = first - (TurnsAt(previous, first, second) ? along * thickness : Vector2());
        const Vector2 end = second + (TurnsAt(first, second, next) ? along * thickness : Vector2());
        for (const float side : {1.0f, -1.0f})
        {
            const Vector2 across = outward * (thickness * side);
            const Vector2 corners[] = {start, end, end + across, start + across};
            out.push_back(Polygon::FromPointSpan(Vector2(), Span<const Vector2>(corners, 4), 0.0f));
            const PolygonCollisionResult hit = PolygonCollision(moving, out.back(), velocity, "");
            // The flags survive only if every wall is hit; one miss clears them for good, while
            // pushes go on being added whatever the flags say.
            result.mIntersect = result.mIntersect && hit.mIntersect;
            result.mWillIntersect = result.mWillIntersect && hit.mWillIntersect;
            if (hit.mWillIntersect)
            {
                moving.Offset(hit.mMinimumTranslationVector);
                result.mMinimumTranslationVector += hit.mMinimumTranslationVector;
            }
        }
    }
    return result;
}

PolygonCollisionResult PointOutlineCollision(Vector2 point, const Polygon& outline, Vector2 velocity,
                                             std::vector<Polygon>& out)
{
    return PolygonOutlineCollision(UnitSquareAt(point), outline, velocity, out);
}

bool HasPointParallelTo(Vector2 direction, const std::vector<Vector2>& points)
{
    // The cross product grows with both lengths, so the limit is not an angle. (2, 4) against (1,
    // 2) gives 2 * 2 - 1 * 4 = 0; a point at the origin is parallel to everything.
    return std::any_of(points.begin(), points.end(), [direction](Vector2 point) {
        return std::fabs(point.x * direction.y - direction.x * point.y) < kParallelCross;
    });
}

bool Polygon::ContainsPoint(const std::vector<Vector2>& points, Vector2 point)
{
    if (points.empty())
        return false;
    Vector2 previous = points.back();
    // A corner level with the point counts as above, by the same expression for both ends of an
    // edge, so two edges meeting at that height agree on which side their shared corner lies.
    bool previousAbove = !(point.y > previous.y);
    bool inside = false;
    for (const Vector2& current : points)
    {
        const bool currentAbove = !(point.y > current.y);
        if (previousAbove != currentAbove)
        {
            // The crossing test in multiplication form: no division by the edge's height.
            const bool crosses =
                (current.y - point.y) * (previous.x - current.x) >= (current.x - point.x) * (previous.y - current.y);
            // Flips when the edge passes the point's height to its right; an odd number of flips
            // means inside, whatever the winding. For (1, 1) in a square from 0 to 2, the edge (2,
            // 2) to (2, 0) tests 0 >= 2, false, and currentAbove is false: flip. The edge (0, 0)
            // to (0, 2) also tests false, but currentAbove is true: no flip.
            if (crosses == currentAbove)
                inside = !inside;
        }
        previous = current;
        previousAbove = currentAbove;
    }
    return inside;
}

bool Polygon::ContainsPointInclusive(const std::vector<Vector2>& points, Vector2 point)
{
    for (size_t i = 0; i < points.size(); ++i)
    {
        // ContainsPoint may answer either way for a point on an edge, so the edges are tried
        // first, with a small tolerance.
        if (DistanceToSegment(point, points[i], points[NextPointIndex(i, points.size())]) <= kOnEdgeDistance)
            return true;
    }
    return ContainsPoint(points, point);
}

}  // namespace vel
