// Fuzzes the polygon builders, transforms and queries, the collision tests and the grid's cell
// arithmetic with arbitrary floats (NaN, infinities and huge values included). Input:
//   byte 0    the builder of polygon A (low 3 bits) and the transform applied to it (the rest)
//   byte 1    the point count of A, byte 2 that of B (each modulo 17)
//   then      little-endian 32-bit floats: A's points (x, y), B's points, then eight parameters;
//             missing bytes read as 0
// B is taken as given (its points straight into the list). Every query and test then runs on A and
// B, and A's bounds are filed in the grid and removed again.
//
// Reports from the polygon, collision and grid code are their expected answer to bad input and
// are accepted; any other report, a sanitizer report or a broken invariant is a finding.
#include "FuzzSupport.h"

#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/World/GridManager.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <vector>

namespace
{
using namespace vel;
using fuzz::Check;

// Used as a modulus, so the counts run from 0 to 16 and the empty polygon is among the cases.
constexpr size_t kMaxPoints = 17;
// The functions that take p index it from 0 to 7 without a check, so a smaller count would make
// them read past the array.
constexpr size_t kParameterCount = 8;

// The Polygon entry stands for the collision code too, whose file name begins the same way.
bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Code/Things/Polygon", "Code/Helpers/SpatialHash32", "Code/World/GridManager"},
                                   expression, message, file, line);
}

// Turns the input into floats and never runs out: past the end it goes on giving zeros, so a short
// input still yields a full set of points and parameters.
class FloatReader
{
public:
    FloatReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    // Copies the bit pattern instead of converting a number, which is how NaN and infinities get
    // in. The bytes 00 00 80 3F give 1.0 on a little-endian machine. If the input ends inside a
    // float, the remaining bytes stay 0.
    float Next()
    {
        uint8_t bytes[4] = {};
        for (uint8_t& byte : bytes)
            byte = mOffset < mSize ? mData[mOffset++] : 0;
        float value = 0.0f;
        memcpy(&value, bytes, sizeof(value));
        return value;
    }

    std::vector<Vector2> Points(size_t count)
    {
        std::vector<Vector2> points;
        for (size_t i = 0; i < count; ++i)
        {
            // x is read in its own statement because C++ leaves the order of evaluating two
            // arguments open; with both reads in one call, x and y could swap between compilers.
            const float x = Next();
            points.emplace_back(x, Next());
        }
        return points;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mOffset = 0;
};

// The integer bits of a float, for the builders that take integers.
int32_t IntBits(float value)
{
    // Casting a NaN or an out-of-range float to int is undefined behaviour, while copying the bits
    // is defined for every value. The float 1.0 becomes 1065353216, so the builders also see very
    // large and negative integers.
    int32_t bits = 0;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The builder is 0 to 7, as the caller masks it to three bits, so default is builder 7. Cases 5
// and 6 ignore the points and build from the parameters alone. The parameters are shared with the
// transform and the tests, so one value can play several parts in an input.
Polygon Build(uint8_t builder, const std::vector<Vector2>& points, const float* p)
{
    const Vector2 location(p[0], p[1]);
    switch (builder)
    {
    case 0:
    {
        Polygon polygon;
        polygon.mPoints = points;
        polygon.CalcProperties();
        return polygon;
    }
    case 1:
        return Polygon::FromPoints(location, points, p[2]);
    case 2:
        return Polygon::FromExtentPoints(location, points, p[2]);
    case 3:
    {
        std::vector<Polygon::IntPoint> ints;
        for (const Vector2& point : points)
            ints.push_back({IntBits(point.x), IntBits(point.y)});
        // The span only points into ints, which has to stay alive until the call returns.
        return Polygon::FromIntPoints(location, Span<const Polygon::IntPoint>(ints.data(), ints.size()), p[2]);
    }
    case 4:
        return Polygon::FromOffsetPoints({points, location});
    case 5:
    {
        Polygon polygon;
        polygon.SetFromLine(location, Vector2(p[2], p[3]), p[4]);
        return polygon;
    }
    case 6:
        return Polygon::FromRect(Rectangle(IntBits(p[0]), IntBits(p[1]), IntBits(p[2]), IntBits(p[3])));
    default:
        return Polygon::FromPointSpan(location, Span<const Vector2>(points.data(), points.size()), p[2]);
    }
}

// The transform arrives as five bits, 0 to 31, and the modulo folds it onto 16 cases, so 3 and 19
// do the same. Other is polygon B, already built, and is only read.
void Transform(uint8_t transform, Polygon& polygon, const Polygon& other, const float* p)
{
    const Vector2 pivot(p[4], p[5]);
    switch (transform % 16)
    {
    case 0:
        polygon.Offset(Vector2(p[6], p[7]));
        break;
    case 1:
        polygon.Offset(p[6], p[7]);
        break;
    case 2:
        polygon.Move(pivot, Vector2(p[6], p[7]), p[2]);
        break;
    case 3:
        polygon.CopyTranslated(other, pivot);
        Check(polygon.mPoints.size() == other.mPoints.size(), "a translated copy has the source's points");
        break;
    case 4:
        polygon.FlipHorizontal(pivot);
        break;
    case 5:
        polygon.FlipVertical(pivot);
        break;
    case 6:
        polygon.Rotate(pivot, p[6]);
        break;
    case 7:
        polygon.Scale(pivot, p[6]);
        break;
    case 8:
        polygon.ScaleY(pivot, p[6]);
        break;
    case 9:
        polygon.Expand(pivot, p[6]);
        break;
    case 10:
        polygon.ExpandAxes(pivot, p[6]);
        break;
    case 11:
        polygon.ScaleAlongDirection(pivot, p[6], p[7], p[3]);
        break;
    case 12:
        polygon.ReversePoints();
        break;
    case 13:
        // Source and destination are the same object here, which tests that the copy copes with
        // overwriting the points it reads.
        polygon.CopyTranslated(polygon, pivot);
        break;
    case 14:
        polygon = Polygon::FromPolygon(other);
        break;
    default:
        polygon.Clear();
        Check(polygon.mPoints.empty() && polygon.mRadius == 0.0f, "a cleared polygon has no points");
        break;
    }
}

void CheckResult(const PolygonCollisionResult& result)
{
    // Only a pair that meets over the motion is pushed apart.
    if (!result.mWillIntersect)
        Check(result.mMinimumTranslationVector == Vector2(), "no push without a meeting");
}

// Circle tests keep a stricter contract than CheckResult: the two flags must agree and the vector
// stays zero even on a hit.
void CheckCircleResult(const PolygonCollisionResult& result)
{
    Check(result.mIntersect == result.mWillIntersect, "circle tests set both flags together");
    Check(result.mMinimumTranslationVector == Vector2(), "circle tests push nothing");
}

// Most results are dropped on purpose: for arbitrary floats there is no expected value to compare
// with, so these calls only have to finish without a sanitizer report. Checks are made where the
// answer is known, for an empty polygon and for the hash of a copy.
void RunQueries(const Polygon& a, const Polygon& b, const float* p)
{
    const Vector2 point(p[6], p[7]);
    a.IsConvex();
    a.IsCounterClockwise();
    a.AssertValid();
    const Rectangle bounds = Polygon::CalcBounds(a.mPoints);
    if (a.mPoints.empty())
    {
        Check(bounds == Rectangle(), "no points, no bounds");
        Check(!Polygon::ContainsPoint(a.mPoints, point), "no points contain nothing");
        Check(a.IsConvex() && !a.IsCounterClockwise(), "no points: convex, not counter-clockwise");
        Check(a.GetClosestEdgePoint(point) == Vector2(), "no points, no edge point");
    }
    Polygon::ContainsPoint(a.mPoints, point);
    Polygon::ContainsPointInclusive(a.mPoints, point);
    a.GetClosestEdgePoint(point);
    a.GetClosestEdgeMidpoint(point);
    a.GetClosestSegmentIntersection(Vector2(p[4], p[5]), point);
    a.GetMinPointDistance();
    a.GetMinX();
    a.GetMinY();
    a.GetMaxX();
    a.GetMaxYAtX(p[3]);
    a.IsBelow(b);
    a.HasEdgeBelow(point);
    Check(a.GetHash() == Polygon(a).GetHash(), "a copy hashes the same");
}

// Called twice with the polygons swapped, so each one takes both the moving and the standing role.
// The parameters are reused: p[3] is the circle's radius, p[4] and p[5] its centre, p[6] and p[7]
// the velocity.
void RunCollisions(const Polygon& a, const Polygon& b, const float* p)
{
    const Vector2 velocity(p[6], p[7]);
    const Vector2 centre(p[4], p[5]);
    const PolygonCollisionResult tested = PolygonCollision(a, b, velocity, "fuzz");
    CheckResult(tested);
    if (a.mPoints.empty() || b.mPoints.empty())
        Check(!tested.mIntersect && !tested.mWillIntersect, "an empty polygon overlaps nothing");
    CheckResult(ComputePolygonCollision(a, b, velocity));
    CheckResult(ComputePolygonCollisionUncached(a, b, velocity));
    CheckCircleResult(CirclePolygonCollision(a, centre, p[3]));
    CheckCircleResult(MovingCirclePolygonCollision(a, centre, p[3], velocity));
    // Not passed to CheckResult, because a segment test may return a vector while mWillIntersect
    // is false, which CheckResult would reject. Here the vector depends on mIntersect instead.
    const PolygonCollisionResult segment = SegmentPolygonCollision(a.mPoints, centre, velocity);
    Check(!segment.mWillIntersect, "a segment test never sets the motion flag");
    if (!segment.mIntersect)
        Check(segment.mMinimumTranslationVector == Vector2(), "no crossing, no vector");
    GetAverageEdgeIntersection(a, velocity, b);
    CheckResult(PointPolygonCollision(centre, b, velocity));
    // Both outline calls share this list without clearing it in between, so the second may start
    // with the walls of the first.
    std::vector<Polygon> walls;
    PolygonOutlineCollision(a, b, velocity, walls);
    PointOutlineCollision(centre, b, velocity, walls);
    HasPointParallelTo(velocity, a.mPoints);
    float min = 0.0f;
    float max = 0.0f;
    ProjectPolygon(velocity, a, min, max);
}

// The grid is global and outlives the input, so what is filed here must be taken out again or it
// would affect later inputs.
void RunGrid(const Polygon& a, const float* p)
{
    const SpatialHash32::Cell cell = GridManager::GetCell(p[0], p[1]);
    const SpatialHash32& hash = GridManager::GetHash();
    // Holds for any point, NaN or far outside the area included, so callers can index the grid
    // with the cell directly.
    Check(cell.x >= 0 && cell.x < hash.mGridWidth && cell.y >= 0 && cell.y < hash.GetGridHeight(),
          "a point's cell lies in the grid");
    const uint32_t range = GridManager::GetCellRange(Polygon::CalcBounds(a.mPoints));
    // The same id is queued as an obstacle and as a unit. Entries are looked up by id and kind, so
    // each kind needs its own removal and check below.
    GridManager::QueueRefile(1, GridCategoryBit(GridCategory::AllObstacles), range);
    GridManager::QueueRefile(1, GridCategoryBit(GridCategory::Units), range);
    // The refiles are only queued until this update, so it has to come before the cell is read and
    // the ids are removed.
    GridManager::Update();
    GridManager::GetCellIds(GridCategory::Units, cell);
    GridManager::Remove(1, GridIdKind::Unit);
    GridManager::Remove(1, GridIdKind::Obstacle);
    Check(GridManager::FindEntry(1, GridIdKind::Unit) == nullptr, "a removed unit is gone");
    Check(GridManager::FindEntry(1, GridIdKind::Obstacle) == nullptr, "a removed obstacle is gone");

    // A geometry of its own for an arbitrary area: sized or reported, never out of its bounds.
    SpatialHash32 other;
    other.Init(Rectangle(IntBits(p[0]), IntBits(p[1]), IntBits(p[2]), IntBits(p[3])), 0);
    const SpatialHash32::Cell otherCell = other.GetCell(p[4], p[5]);
    Check(otherCell.x >= 0 && otherCell.y >= 0, "cells are never negative");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    // Done once for the whole run, so all inputs share this 4000 x 3000 grid.
    GridManager::Init(Rectangle(0, 0, 4000, 3000));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Three header bytes are needed; with exactly three, every float reads as 0.
    if (size < 3)
        return 0;
    // A first byte of 27 gives builder 27 & 7 = 3 and transform 27 >> 3 = 3: integer points, then
    // a translated copy of B.
    const uint8_t builder = data[0] & 0x7;
    const uint8_t transform = data[0] >> 3;
    FloatReader reader(data + 3, size - 3);
    // The order of the reads is the input format, and changing it would give saved inputs another
    // meaning. A count byte of 20 gives 20 % 17 = 3 points, which take 24 bytes.
    const std::vector<Vector2> pointsA = reader.Points(data[1] % kMaxPoints);
    const std::vector<Vector2> pointsB = reader.Points(data[2] % kMaxPoints);
    float parameters[kParameterCount];
    for (float& parameter : parameters)
        parameter = reader.Next();

    // B is finished before A because some transforms of A copy from it.
    Polygon b;
    b.mPoints = pointsB;
    b.CalcProperties();
    Polygon a = Build(builder, pointsA, parameters);
    Transform(transform, a, b, parameters);

    RunQueries(a, b, parameters);
    RunCollisions(a, b, parameters);
    RunCollisions(b, a, parameters);
    RunGrid(a, parameters);
    return 0;
}
