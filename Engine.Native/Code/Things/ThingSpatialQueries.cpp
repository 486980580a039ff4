// What a thing could see and where it could be: line of sight, the sweep of its collision polygon
// through the grid, free-place searches and its use distance.
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vel
{
namespace
{

// The ids one sweep remembers as handled, on the stack.
constexpr uint64_t kSweepSeenBuckets = 512;
// Scatter try i draws its radius from [kScatterStep, kScatterStep * i).
constexpr float kScatterStep = 32.0f;
constexpr float kMinUseDistance = 125.0f;
// The use distance of an interaction without its own distance: the bounds' width over this.
constexpr double kUseDistanceWidthDivisor = 1.2;

// First sight of an id in a sweep. A full set refuses new ids; those are tested again rather than
// skipped, since a repeated collision test gives the same answer.
bool SweepFirstVisit(FixedHashSet32& seen, uint32_t id)
{
    if (seen.Insert(id))
        return true;
    if (seen.mCount < seen.mNumBuckets)
        return false;
    const uint64_t slot = seen.FindSlot(id);
    return slot == FixedHashSet32::kNoSlot || seen.mBuckets[slot] != id;
}

// The grid cells a polygon of `radius` may touch on its way from `from` to `to`: the band twice
// the radius wide along the segment, lengthened by the radius at both ends (the polygon reaches
// that far behind its start and past its end), walked by RayCastWide. RayCastWide walks only the
// band's two edges, so a band wider than a cell is walked again at widths one cell narrower each
// time: no two walked lines are more than a cell apart, and no cell between them is skipped. A
// band that would need more walks than a line query has cells is wider than the grid itself and
// takes every cell.
class SweepCellList
{
public:
    SweepCellList(ThreadBumpAllocator& allocator, Vector2 from, Vector2 to, float radius)
        : mWalkCapacity(static_cast<uint64_t>(GridManager::GetLineCellCapacity()) * 2),
          mWalks(WalkCount(radius)),
          mCells(allocator, CellCapacity(mWalkCapacity, mWalks))
    {
        if (mWalks == kEveryCell)
            TakeEveryCell();
        else
            Walk(allocator, from, to, radius);
        ++GridManager::sQuerySizeHistogram[mCount];
    }

    const int32_t* begin() { return mCells.Data(); }
    const int32_t* end() { return mCells.Data() + mCount; }

private:
    static constexpr uint64_t kEveryCell = 0;

    static uint64_t WalkCount(float radius)
    {
        const float side = static_cast<float>(GridManager::GetHash().GetSquareSize());
        const float width = 2.0f * radius;
        if (side <= 0.0f || !(width > side))
            return 1;
        const float walks = std::ceil(width / side);
        if (!(walks <= static_cast<float>(GridManager::GetLineCellCapacity())))
            return kEveryCell;
        return static_cast<uint64_t>(walks);
    }

    // One walk's list at least (a single walk writes there directly); the merged cells of several
    // walks are distinct cells of the grid.
    static uint64_t CellCapacity(uint64_t walkCapacity, uint64_t walks)
    {
        const uint64_t squares = static_cast<uint64_t>(GridManager::GetHash().GridSquareCount());
        if (walks == kEveryCell)
            return squares;
        return std::max(walkCapacity, std::min(walkCapacity * walks, squares));
    }

    void TakeEveryCell()
    {
        const SpatialHash32& hash = GridManager::GetHash();
        for (int32_t x = 0; x < hash.mGridWidth; ++x)
        {
            for (int32_t y = 0; y < hash.GetGridHeight(); ++y)
                mCells[static_cast<uint64_t>(mCount++)] = hash.GetSquareIndex({x, y});
        }
    }

    void Walk(ThreadBumpAllocator& allocator, Vector2 from, Vector2 to, float radius)
    {
        const float length = Vector2Length(to - from);
        // A sweep that does not move covers its polygon's square: any direction serves.
        const Vector2 direction = length > 0.0f ? (to - from) / length : Vector2(1.0f, 0.0f);
        const Vector2 start = from - direction * radius;
        const Vector2 end = to + direction * radius;
        const float width = 2.0f * radius;
        if (mWalks == 1)
        {
            mCount = GridManager::RayCastWide(start, end, width, mCells.Data(), static_cast<int32_t>(mWalkCapacity));
            return;
        }
        const float side = static_cast<float>(GridManager::GetHash().GetSquareSize());
        ScratchArray<int32_t> walk(allocator, mWalkCapacity);
        const uint64_t buckets = std::max(FixedHashSet32::kMinBuckets, std::bit_ceil(2 * mCells.Size()));
        ScratchArray<uint32_t> storage(allocator, buckets);
        FixedHashSet32 seen;
        seen.Init(storage.Data(), buckets);
        for (uint64_t i = 0; i < mWalks; ++i)
        {
            const float walkWidth = width - side * static_cast<float>(i);
            const int32_t count =
                GridManager::RayCastWide(start, end, walkWidth, walk.Data(), static_cast<int32_t>(mWalkCapacity));
            for (int32_t j = 0; j < count; ++j)
            {
                const int32_t cell = walk[static_cast<uint64_t>(j)];
                if (seen.Insert(static_cast<uint32_t>(cell)))
                    mCells[static_cast<uint64_t>(mCount++)] = cell;
            }
        }
    }

    uint64_t mWalkCapacity;
    uint64_t mWalks;
    ScratchArray<int32_t> mCells;
    int32_t mCount = 0;
};

const GridManager::Cell& SweepCellIds(GridCategory category, int32_t index)
{
    const SpatialHash32& hash = GridManager::GetHash();
    return GridManager::GetCellIds(category,
                                   SpatialHash32::Cell{index >> hash.mGridHeightShift, index & (hash.GetGridHeight() - 1)});
}

bool SweepHits(const Polygon& sweep, const Thing& other, Vector2 velocity)
{
    if (!other.mGeometry.has_value() || other.mGeometry->mPoints.empty())
        return false;
    const PolygonCollisionResult result = PolygonCollision(sweep, *other.mGeometry, velocity, other.GetDebugName());
    return result.mWillIntersect || result.mIntersect;
}

// The sweep polygon already is the geometry placed with its centre at `location`: the same
// points, each moved by the same offset CopyTranslated would add.
bool SweepPolygonMatches(const Polygon& sweep, const Polygon& geometry, Vector2 location)
{
    if (sweep.mCenter != location || sweep.mPoints.size() != geometry.mPoints.size())
        return false;
    const Vector2 delta = location - geometry.mCenter;
    for (size_t i = 0; i < sweep.mPoints.size(); ++i)
    {
        if (sweep.mPoints[i] != geometry.mPoints[i] + delta)
            return false;
    }
    return true;
}

}  // namespace

// --- Line of sight ---

bool Thing::HasLineOfSight(Vector2 from, Vector2 to, Thing* ignore, bool requireInvulnerable, float minimumHeight,
                           float width, float stopShort)
{
    if (!IsValid(from) || !IsValid(to))
    {
        VEL_ASSERT_FAIL_MSG("Line of sight between invalid points %f,%f -> %f,%f", static_cast<double>(from.x),
                            static_cast<double>(from.y), static_cast<double>(to.x), static_cast<double>(to.y));
        return false;
    }
    if (from == to)
        return true;
    if (stopShort > 0.0f)
    {
        if (Vector2LengthSquared(to - from) < stopShort * stopShort)
            return true;
        to = MoveTowardsPoint(to, from, stopShort);
    }
    return GridManager::GetLineOfSightBlocker(from, to, ignore, requireInvulnerable, minimumHeight, width, true,
                                              false) == nullptr;
}

bool Thing::HasLineOfSightTo(Vector2 point) const
{
    return HasLineOfSight(mLocation, point, nullptr, false, 0.0f, 0.0f, 0.0f);
}

bool Thing::HasLineOfSightToThing(Thing* target, bool requireInvulnerable, float minimumHeight, float width) const
{
    if (target == nullptr)
        return false;
    if (target == this)
        return true;
    return HasLineOfSight(mLocation, target->GetLocation(), target, requireInvulnerable, minimumHeight, width, 0.0f);
}

// --- Sweep ---

bool Thing::SweepTest(Vector2 from, Vector2 to, Thing* ignoreUnit, bool checkUnits, bool checkObstacles)
{
    if (!IsValid(from) || !IsValid(to))
    {
        VEL_ASSERT_FAIL_MSG("Sweep of %s between invalid points %f,%f -> %f,%f", GetDebugName(),
                            static_cast<double>(from.x), static_cast<double>(from.y), static_cast<double>(to.x),
                            static_cast<double>(to.y));
        return false;
    }
    if (!mGeometry.has_value() || mGeometry->mPoints.empty())
        return true;
    // Path probing sweeps from one place many times: the placed polygon is kept until the start or
    // the geometry (turned or scaled meanwhile) changes.
    if (!SweepPolygonMatches(mSweepPolygon, *mGeometry, from))
        mSweepPolygon.CopyTranslated(*mGeometry, from);
    const Vector2 velocity = to - from;
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    SweepCellList cells(allocator, from, to, mSweepPolygon.mRadius);
    // Units are numbered by thing id and obstacles by handle, and the two numberings meet, so the
    // one set serves the units first and is emptied for the obstacles.
    std::array<uint32_t, kSweepSeenBuckets> buckets;
    FixedHashSet32 seen;
    if (checkUnits)
    {
        seen.Init(buckets.data(), kSweepSeenBuckets);
        if (ignoreUnit != nullptr && ignoreUnit->mId >= 0)
            seen.Insert(static_cast<uint32_t>(ignoreUnit->mId));
        if (mId >= 0)
            seen.Insert(static_cast<uint32_t>(mId));
        const bool strict = IsSweepStrict();
        for (int32_t index : cells)
        {
            for (uint32_t id : SweepCellIds(GridCategory::Units, index))
            {
                if (!SweepFirstVisit(seen, id))
                    continue;
                const Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
                if (unit == nullptr || unit == this || unit == ignoreUnit)
                    continue;
                const bool counts = unit->ShouldCollideWithUnits(true) ||
                                    (strict && unit->mUnitData != nullptr &&
                                     unit->mUnitData->mDef.mPathfindersPreferAvoid);
                if (counts && SweepHits(mSweepPolygon, *unit, velocity))
                    return false;
            }
        }
    }
    if (checkObstacles)
    {
        seen.Init(buckets.data(), kSweepSeenBuckets);
        const float z = GetZLocation();
        ObstacleManager* obstacles = ObstacleManager::Instance();
        for (int32_t index : cells)
        {
            for (uint32_t handle : SweepCellIds(GridCategory::StopUnitObstacles, index))
            {
                if (!SweepFirstVisit(seen, handle))
                    continue;
                const Obstacle* obstacle = obstacles->GetObstacle(handle);
                if (obstacle == nullptr || obstacle == this || obstacle == ignoreUnit || z > obstacle->mTallness)
                    continue;
                if (SweepHits(mSweepPolygon, *obstacle, velocity))
                    return false;
            }
        }
    }
    return true;
}

// --- Free places ---

bool Thing::ScatterToFreeLocation(int32_t tries)
{
    const Vector2 centre = GetLocation();
    for (int32_t i = 1; i <= tries; ++i)
    {
        const float radius = RandomFloatRange(kScatterStep, kScatterStep * static_cast<float>(i));
        const float angle = RandomFloat(kTwoPi);
        const Vector2 candidate = PointAtAngle(centre, angle, radius);
        if (MoveTo(candidate, CollisionCheckType::PolygonContainsPoint, CollisionCheckType::PolygonContainsPoint, true,
                   true, false))
        {
            SetLocation(candidate);
            return true;
        }
    }
    return false;
}

Vector2 Thing::FindFreePointToward(Vector2 from, Vector2 to, int32_t steps)
{
    const float distance = Vector2Length(to - from);
    // Equal points have no direction; every candidate would be `from` itself.
    if (!(distance > 0.0f))
        return from;
    const Vector2 direction = (to - from) / distance;
    Vector2 best = from;
    float step = distance;
    for (int32_t i = 0; i < steps; ++i)
    {
        step /= 2.0f;
        const Vector2 candidate = best + direction * step;
        if (MoveTo(candidate, CollisionCheckType::PolygonContainsPoint, CollisionCheckType::PolygonContainsPoint, true,
                   true, false))
            best = candidate;
    }
    return best;
}

Vector2 Thing::FindFreePointAlong(Vector2 start, Vector2 origin, Vector2 target, int32_t steps, float sideAngle)
{
    const auto isFree = [this](Vector2 point) {
        return MoveTo(point, CollisionCheckType::Polygon, CollisionCheckType::PolygonContainsPoint, false, true, false);
    };
    const auto fraction = [steps](int32_t i) { return static_cast<float>(i) / static_cast<float>(steps); };
    for (int32_t i = 1; i <= steps; ++i)
    {
        const Vector2 point = Vector2Lerp(start, target, fraction(i));
        if (isFree(point))
            return point;
    }
    for (int32_t j = 1; j < steps; ++j)
    {
        const Vector2 point = Vector2Lerp(start, origin, fraction(j));
        if (isFree(point))
            return point;
    }
    if (!(sideAngle > 0.0f))
        return Vector2();
    const float angle = AngleTo(origin, target);
    const float reach = Vector2Length(target - origin);
    const Vector2 left = PointAtAngle(origin, angle + sideAngle, reach);
    const Vector2 right = PointAtAngle(origin, angle - sideAngle, reach);
    if (isFree(left))
        return left;
    if (isFree(right))
        return right;
    for (int32_t l = 1; l < steps; ++l)
    {
        const Vector2 fromLeft = Vector2Lerp(left, origin, fraction(l));
        if (isFree(fromLeft))
            return fromLeft;
        const Vector2 fromRight = Vector2Lerp(right, origin, fraction(l));
        if (isFree(fromRight))
            return fromRight;
    }
    return Vector2();
}

// --- Use distance ---

float Thing::GetUseDistance() const
{
    if (mInteract == nullptr)
        return 0.0f;
    if (mInteract->mData != nullptr && mInteract->mData->mDistance > 0.0f)
        return mInteract->mData->mDistance;
    const float fromWidth = static_cast<float>(static_cast<double>(mBounds.width) / kUseDistanceWidthDivisor);
    return std::max(kMinUseDistance, fromWidth);
}

}  // namespace vel
