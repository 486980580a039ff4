// The grid's line queries: the cells a segment or band enters, the obstacles and units filed there
// in walk order, and the tests of those candidates against their polygons.
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace vel
{
namespace
{

// Distinct obstacles one GetObstaclesInLine can name.
constexpr uint64_t kLineObstacleBuckets = 256;
// IsLineBlocked's obstacle and unit sets, together the same stack space as one 512-bucket set.
constexpr uint64_t kLineBlockedBuckets = 256;
// The closest-intersection queries' set of things already pushed.
constexpr uint64_t kLineIntersectionBuckets = 256;

using LineCells = ScratchArray<int32_t>;

// Inverse of the packing in RayCast, (x << mGridHeightShift) + y. With shift 5 and height 32,
// index 100 is column 3, row 4. The mask gives the right row only while the height is a power of
// two matching the shift.
SpatialHash32::Cell CellOfIndex(int32_t index)
{
    const SpatialHash32& hash = GridManager::GetHash();
    return SpatialHash32::Cell{index >> hash.mGridHeightShift, index & (hash.GetGridHeight() - 1)};
}

// Hands back a reference to the list rather than a copy, so the grid must not be refiled while a
// caller is looping over the result.
const GridManager::Cell& LineCellIds(GridCategory category, int32_t index)
{
    return GridManager::GetCellIds(category, CellOfIndex(index));
}

// A thing without geometry yields a shared empty polygon. It is static so that the returned
// reference stays valid, and PushOutlineCrossings finds no edges in it and adds nothing.
const Polygon& LinePolygonOf(const Thing& thing)
{
    static const Polygon kNoLinePolygon;
    return thing.mGeometry.has_value() ? *thing.mGeometry : kNoLinePolygon;
}

// The boundary-crossing parameter of the first grid line after `from` along one axis; infinite
// when the segment does not move along it (so that axis never steps and nothing divides by 0).
float FirstCrossing(float from, float to, float side)
{
    const float span = std::fabs(to - from);
    if (span == 0.0f)
        return std::numeric_limits<float>::infinity();
    // Example with side 50: going from 70 to 190 the span is 120 and the next line is at 100, so
    // the parameter is 30 / 120 = 0.25. Going from 70 down to 10 the line at 50 comes first,
    // giving 20 / 60 = 0.33. Both arguments must be relative to the grid origin, since the lines
    // are taken as multiples of the side.
    const float boundary = std::floor(from / side) * side;
    return from > to ? (from - boundary) / span : (boundary + side - from) / span;
}

// Distance between two successive grid lines as a fraction of the segment: side 50 over a span of
// 120 is about 0.417. It is infinite for an axis without movement, matching FirstCrossing.
float CrossingStep(float from, float to, float side)
{
    const float span = std::fabs(to - from);
    return span == 0.0f ? std::numeric_limits<float>::infinity() : side / span;
}

// The swept shape of a line query: the segment itself for width 0, else the band around it. A band
// of zero length is the disc of its half width, which has a shape where the band's rectangle
// would fold to a point.
class LineShape
{
public:
    // The band polygon is built only when the width is nonzero and the ends differ. In the other
    // cases Touches returns before it reads mBand, so the two sets of conditions must change
    // together.
    LineShape(Vector2 start, Vector2 end, float width) : mStart(start), mEnd(end), mWidth(width)
    {
        if (mWidth != 0.0f && start != end)
            mBand.SetFromLine(start, end, width);
    }

    // Three exact tests, chosen by shape: segment, disc, or band polygon. A band of width 40 whose
    // ends coincide is tested as a disc of radius 20. The cell lists only propose candidates; this
    // decides whether the line really meets one.
    bool Touches(const Thing& thing) const
    {
        const Polygon& polygon = LinePolygonOf(thing);
        if (mWidth == 0.0f)
            return SegmentPolygonCollision(polygon.mPoints, mStart, mEnd).mIntersect;
        if (mStart == mEnd)
            return CirclePolygonCollision(polygon, mStart, std::fabs(mWidth) * 0.5f).mIntersect;
        return PolygonCollision(polygon, mBand, Vector2(), "").mIntersect;
    }

private:
    Vector2 mStart;
    Vector2 mEnd;
    float mWidth;
    Polygon mBand;
};

// The cells of a line query, thin or wide, with room for both edge walks of a band.
class LineCellList
{
public:
    // Needs a ScratchScope opened by the caller, as the cells come from the bump allocator. Only a
    // width above 0 takes the wide walk; zero or less takes the thin one. Each list built adds one
    // sample to the query size histogram, from which the debug window computes its average.
    LineCellList(ThreadBumpAllocator& allocator, Vector2 start, Vector2 end, float width)
        : mCells(allocator, static_cast<uint64_t>(GridManager::GetLineCellCapacity()) * 2)
    {
        const int32_t capacity = static_cast<int32_t>(mCells.Size());
        mCount = width > 0.0f ? GridManager::RayCastWide(start, end, width, mCells.Data(), capacity)
                              : GridManager::RayCast(start, end, mCells.Data(), capacity);
        ++GridManager::sQuerySizeHistogram[mCount];
    }

    const int32_t* begin() { return mCells.Data(); }
    // Stops after the cells actually written; the rest of the scratch array is unused room.
    const int32_t* end() { return mCells.Data() + mCount; }

private:
    LineCells mCells;
    int32_t mCount = 0;
};

// A FixedHashSet32 over its own bucket array on the stack.
template <uint64_t kBuckets>
class StackIdSet
{
public:
    // The bucket array has no initialiser of its own, so the set is usable only once Init has run
    // over it, which the constructor sees to through Reset.
    StackIdSet() { Reset(); }
    void Reset() { mSet.Init(mBuckets.data(), kBuckets); }
    // True the first time an id is added and false for a repeat, which is how the queries skip
    // things filed in several cells.
    bool Insert(uint32_t id) { return mSet.Insert(id); }

private:
    std::array<uint32_t, kBuckets> mBuckets;
    FixedHashSet32 mSet;
};

// Reads the life data through the thing's component and gives null if there is none.
// GetLineOfSightBlocker takes it from the obstacle's mData instead.
const LifeData* LifeComponentData(const Thing& thing)
{
    return thing.mLife != nullptr ? thing.mLife->GetData() : nullptr;
}

// A thing without data counts as not stopping projectiles.
bool StopsProjectilesByData(const Thing& thing)
{
    const ThingData* data = thing.GetData();
    return data != nullptr && data->mDef.mStopsProjectiles;
}

// The thing fills the heights from z to z + mTallness, and touching a limit counts as inside. At z
// 10 with tallness 50 it reaches 60: a range starting at 60 still includes it, one starting at 61
// does not.
bool OutsideHeights(const Thing& thing, float minimumZ, float maximumZ)
{
    const float z = thing.GetZLocation();
    return z > maximumZ || z + thing.mTallness < minimumZ;
}

// The standard heap functions keep the greatest element in front, so comparing with > brings the
// smallest squared distance there. Pushing and popping must use this same comparison or the heap
// order breaks.
bool IntersectionAfter(const GridManager::IntersectionCandidate& a, const GridManager::IntersectionCandidate& b)
{
    return a.mPriority > b.mPriority;
}

// Squared distance from the start orders points just as the distance does, without a square root:
// a point 3 across and 4 down gets priority 25.
void PushIntersection(Vector2 start, Vector2 point)
{
    GridManager::sIntersectionHeap.push_back(
        GridManager::IntersectionCandidate{Vector2LengthSquared(point - start), point});
    std::push_heap(GridManager::sIntersectionHeap.begin(), GridManager::sIntersectionHeap.end(), IntersectionAfter);
}

// Every crossing of the segment with the outline's edges, the last point joined to the first.
void PushOutlineCrossings(Vector2 start, Vector2 end, const std::vector<Vector2>& outline)
{
    const size_t count = outline.size();
    // The modulo joins the last point to the first. It is evaluated only inside the loop, so an
    // empty outline never divides by zero.
    for (size_t i = 0; i < count; ++i)
    {
        const Vector2 point = SegmentIntersection(start, end, outline[i], outline[(i + 1) % count]);
        // A zero vector from SegmentIntersection is read as no crossing. The closest-intersection
        // queries use the same value for an empty result.
        if (point != Vector2())
            PushIntersection(start, point);
    }
}

// The heap must not be empty. std::pop_heap moves the nearest point to the back, from where it is
// read and then removed.
Vector2 PopIntersection()
{
    std::vector<GridManager::IntersectionCandidate>& heap = GridManager::sIntersectionHeap;
    std::pop_heap(heap.begin(), heap.end(), IntersectionAfter);
    const Vector2 point = heap.back().mPoint;
    heap.pop_back();
    return point;
}

// The heap starts each query with fresh storage.
void StartIntersectionHeap()
{
    // Swapping with a temporary also releases the capacity, which clear() would keep. The heap is
    // shared by both closest-intersection queries, so points left from an earlier one would
    // compete with the new ones.
    std::vector<GridManager::IntersectionCandidate>().swap(GridManager::sIntersectionHeap);
}

// Decides whether a unit may stop the weapon's shot. No weapon, no owner or a different allegiance
// lets the unit count. A unit on the owner's side counts only if the projectile data exists and
// says it affects friends.
bool AllowsFriendlyUnit(const Weapon* weapon, const Unit& unit)
{
    if (weapon == nullptr)
        return true;
    const Unit* ownerUnit = weapon->Owner();
    if (ownerUnit == nullptr || !unit.IsSameAllegiance(ownerUnit))
        return true;
    const ProjectileData* projectile = weapon->GetProjectileData();
    return projectile != nullptr && projectile->mDef.mAffectsFriends;
}

}  // namespace

// Slot the next record goes into, which is also the oldest record once the ring is full. RecordRay
// keeps it below kRecentRayCount.
uint32_t GridManager::sNextRecentRay = 0;

// Enough for a thin walk between two cells of the grid: it moves one column or one row at a time
// and never turns back, so it enters at most width + height - 1 cells. A 64 by 32 grid needs at
// most 95 and gets 128.
int32_t GridManager::GetLineCellCapacity()
{
    return 2 * std::max(sHash.mGridWidth, sHash.GetGridHeight());
}

// Overwrites the oldest record when the ring is full. The name is kept by pointer, so its text
// must outlive the ring, as the literals passed by the queries do.
void GridManager::RecordRay(const char* name, Vector2 start, Vector2 end)
{
    sRecentRays[sNextRecentRay] = RayRecord{name, start, end};
    sNextRecentRay = (sNextRecentRay + 1) % kRecentRayCount;
}

// Steps from cell to cell in the order the segment enters them, beginning with the start's own
// cell, and writes flat indexes. tMaxX and tMaxY hold how far along the segment, as a fraction of
// it, the next column and row lines lie; the nearer one is crossed first. Returns the number
// written, 0 without a buffer.
int32_t GridManager::RayCast(Vector2 start, Vector2 end, int32_t* out, int32_t capacity)
{
    if (out == nullptr || capacity <= 0)
        return 0;
    SpatialHash32::Cell cell = GetCell(start);
    const SpatialHash32::Cell endCell = GetCell(end);
    const float side = static_cast<float>(sHash.GetSquareSize());
    // Relative to the origin, grid lines fall on multiples of the side, which FirstCrossing
    // depends on.
    const Vector2 a = start - sHash.mOrigin;
    const Vector2 b = end - sHash.mOrigin;
    const int32_t stepX = b.x > a.x ? 1 : (b.x < a.x ? -1 : 0);
    const int32_t stepY = b.y > a.y ? 1 : (b.y < a.y ? -1 : 0);
    const float deltaX = CrossingStep(a.x, b.x, side);
    const float deltaY = CrossingStep(a.y, b.y, side);
    float tMaxX = FirstCrossing(a.x, b.x, side);
    float tMaxY = FirstCrossing(a.y, b.y, side);
    int32_t count = 0;
    // With origin 0 and side 50, (70, 20) to (190, 80) starts with tMaxX 0.25 and tMaxY 0.5. It
    // enters (1, 0), (2, 0), (2, 1) and (3, 1), then stops because the next crossing is in x, at
    // 1.08, and the column is already the last one.
    while (count < capacity)
    {
        out[count++] = (cell.x << sHash.mGridHeightShift) + cell.y;
        // A tie goes to x, so a segment through a cell corner passes by way of the neighbour in
        // the next column. If the ends coincide both values are infinite and the x branch stops
        // after one cell.
        if (tMaxY < tMaxX)
        {
            if (cell.y == endCell.y)
                break;
            cell.y += stepY;
            tMaxY += deltaY;
        }
        else
        {
            if (cell.x == endCell.x)
                break;
            cell.x += stepX;
            tMaxX += deltaX;
        }
    }
    // Leaving by a break means one axis has reached its end. The condition fails only when the
    // buffer ran out with both axes short, and the cells found so far are still returned.
    VEL_CHECK(cell.x == endCell.x || cell.y == endCell.y, "i == iend || j == jend", nullptr,
              "WARNING: incomplete ray cast, size %d is too small, %.2f,%.2f -> %.2f,%.2f", capacity,
              static_cast<double>(start.x), static_cast<double>(start.y), static_cast<double>(end.x),
              static_cast<double>(end.y));
    return count;
}

// Walks the band's two long edges and merges the results: first the cells of one edge in order,
// then those of the other that are new. The output therefore holds no duplicates, but it is not
// sorted by distance from the start.
int32_t GridManager::RayCastWide(Vector2 start, Vector2 end, float width, int32_t* out, int32_t capacity)
{
    if (out == nullptr || capacity <= 0)
        return 0;
    const float length = Vector2Length(end - start);
    // A band without length has no direction to offset its edges across: both walk the start.
    const Vector2 direction = length > 0.0f ? (end - start) / length : Vector2();
    // The direction turned a quarter and scaled to half the width: for a line along x with width
    // 40 the offset is (0, 20), so the edges run 20 to either side.
    const Vector2 offset = Vector2(-direction.y, direction.x) * (width * 0.5f);
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    LineCells second(allocator, static_cast<uint64_t>(capacity));
    const int32_t count1 = RayCast(start + offset, end + offset, out, capacity);
    const int32_t count2 = RayCast(start - offset, end - offset, second.Data(), capacity);
    VEL_CHECK(count1 + count2 < 2 * capacity, "count + count2 < 2*size", nullptr, "%d + %d < %d", count1, count2,
              2 * capacity);
    // Room for both walks at under half load, so the set neither warns nor fills.
    const uint64_t buckets =
        std::max<uint64_t>(FixedHashSet32::kMinBuckets, std::bit_ceil(2 * static_cast<uint64_t>(count1 + count2)));
    // Walks of 10 and 12 cells ask for 44 buckets, rounded up to 64, unless kMinBuckets is larger.
    ScratchArray<uint32_t> storage(allocator, buckets);
    FixedHashSet32 seen;
    seen.Init(storage.Data(), buckets);
    // A single walk never enters a cell twice, so the results of these inserts need no check; they
    // only prepare the set for the second edge.
    for (int32_t i = 0; i < count1; ++i)
        seen.Insert(static_cast<uint32_t>(out[i]));
    int32_t count = count1;
    int32_t dropped = 0;
    for (int32_t i = 0; i < count2; ++i)
    {
        if (!seen.Insert(static_cast<uint32_t>(second[static_cast<uint64_t>(i)])))
            continue;
        // Cells beyond the capacity are counted rather than written, so the caller's buffer is not
        // overrun and the check below can report how many were left out.
        if (count < capacity)
            out[count++] = second[static_cast<uint64_t>(i)];
        else
            ++dropped;
    }
    VEL_CHECK(dropped == 0, "count <= size", nullptr,
              "The band %.2f,%.2f -> %.2f,%.2f crosses %d cells more than the %d its list holds; they are left out",
              static_cast<double>(start.x), static_cast<double>(start.y), static_cast<double>(end.x),
              static_cast<double>(end.y), dropped, capacity);
    return count;
}

// Collects candidates only: handles filed in the crossed cells, each once, in the order first met.
// No outline is tested, so a handle in the result may belong to an obstacle the line misses. The
// vector has storage of its own and outlives the scratch scope.
std::vector<uint32_t> GridManager::GetObstaclesInLine(Vector2 start, Vector2 end, float width, bool stopsProjectiles,
                                                      bool stopsUnits, bool movementReactions)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::GetObstaclesInLine", __FILE__, __LINE__);
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    LineCellList cells(allocator, start, end, width);
    ScratchArray<uint32_t> storage(allocator, kLineObstacleBuckets);
    FixedHashSet32 seen;
    seen.Init(storage.Data(), kLineObstacleBuckets);
    // One grid is searched, and the first flag set decides which: projectiles, then units, then
    // movement reactions, else all obstacles. With both stop flags set only the projectile grid is
    // read, and GetLineOfSightBlocker then applies the unit test to each obstacle itself.
    GridCategory category = GridCategory::AllObstacles;
    if (stopsProjectiles)
        category = GridCategory::StopsProjectileObstacles;
    else if (stopsUnits)
        category = GridCategory::StopUnitObstacles;
    else if (movementReactions)
        category = GridCategory::MovementReactionObstacles;
    std::vector<uint32_t> result;
    for (int32_t index : cells)
    {
        for (uint32_t handle : LineCellIds(category, index))
        {
            if (seen.Insert(handle))
                result.push_back(handle);
        }
    }
    return result;
}

// Returns the first obstacle in walk order that passes the filters and meets the line, which need
// not be the nearest one, since obstacles sharing a cell come in the order they are filed.
Thing* GridManager::GetLineOfSightBlocker(Vector2 start, Vector2 end, Thing* ignore, bool requireInvulnerable,
                                          float minimumHeight, float width, bool stopsProjectiles, bool stopsUnits)
{
    // Comes before RecordRay, so a line without length leaves no entry among the recent rays.
    if (start == end)
        return nullptr;
    ProfileZone zone;
    ProfileZone::Begin(zone, "GetLineOfSightBlocker", __FILE__, __LINE__);
    RecordRay("GetLineOfSightBlocker", start, end);
    const LineShape shape(start, end, width);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : GetObstaclesInLine(start, end, width, stopsProjectiles, stopsUnits, false))
    {
        Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle == nullptr || obstacle == ignore)
            continue;
        if (requireInvulnerable && !obstacle->IsInvulnerable())
            continue;
        // A minimum of zero or less turns the height filter off.
        if (minimumHeight > 0.0f && obstacle->mTallness < minimumHeight)
            continue;
        const LifeData* life = obstacle->mData.GetLifeData();
        if (stopsProjectiles && life != nullptr && life->mProjectilesAlwaysPenetrate)
            continue;
        // For a query about units, an obstacle that dies on collision does not count as a blocker,
        // even if it stops units otherwise.
        if (stopsUnits && (!obstacle->StopsUnits() || (life != nullptr && life->mDieOnCollision)))
            continue;
        if (shape.Touches(*obstacle))
            return obstacle;
    }
    return nullptr;
}

// Keeps no set of units already seen: one filed in several crossed cells may be tested again,
// which costs time but cannot change the answer. As in GetLineOfSightBlocker, walk order decides
// between several hits.
Unit* GridManager::GetUnitInLineOfSight(Vector2 start, Vector2 end, float width, Thing* ignore, bool requirePreferAvoid)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "GetUnitInLineOfSight", __FILE__, __LINE__);
    RecordRay("GetUnitInLineOfSight", start, end);
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    LineCellList cells(allocator, start, end, width);
    const LineShape shape(start, end, width);
    for (int32_t index : cells)
    {
        for (uint32_t id : LineCellIds(GridCategory::Units, index))
        {
            Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
            if (unit == nullptr || unit == ignore)
                continue;
            if (requirePreferAvoid && (unit->mUnitData == nullptr || !unit->mUnitData->mDef.mPathfindersPreferAvoid))
                continue;
            if (shape.Touches(*unit))
                return unit;
        }
    }
    return nullptr;
}

// Returns at the first blocker, so nothing is said about which one or where. The obstacle grids
// are read separately, and with both stop flags set an obstacle in either grid can block. With
// checkObstacles set but neither stop flag, no obstacle is tested.
bool GridManager::IsLineBlocked(Vector2 start, Vector2 end, bool checkObstacles, bool checkUnits,
                                bool stopsProjectiles, bool stopsUnits, bool requirePreferAvoid,
                                bool requireBlockSpawns)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "IsLineBlocked", __FILE__, __LINE__);
    RecordRay("IsLineBlocked", start, end);
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    LineCellList cells(allocator, start, end, 0.0f);
    // Obstacles by handle and units by id, apart: the two numberings meet, and obstacles that were
    // never given a thing id would otherwise all share one key.
    StackIdSet<kLineBlockedBuckets> seenObstacles;
    StackIdSet<kLineBlockedBuckets> seenUnits;
    // The second test makes a start point inside the polygon count as blocked, even for a short
    // segment that meets none of its edges.
    const auto blocks = [start, end](const Thing& thing) {
        const Polygon& polygon = LinePolygonOf(thing);
        return SegmentPolygonCollision(polygon.mPoints, start, end).mIntersect ||
               Polygon::ContainsPoint(polygon.mPoints, start);
    };
    ObstacleManager* obstacles = ObstacleManager::Instance();
    // The same set serves both categories, so an obstacle filed in both grids is tested once. That
    // loses nothing, because the outline test does not depend on the category.
    const auto obstacleBlocks = [&](GridCategory category, int32_t index) {
        for (uint32_t handle : LineCellIds(category, index))
        {
            const Obstacle* obstacle = obstacles->GetObstacle(handle);
            if (obstacle != nullptr && seenObstacles.Insert(handle) && blocks(*obstacle))
                return true;
        }
        return false;
    };
    for (int32_t index : cells)
    {
        if (checkObstacles && stopsProjectiles && obstacleBlocks(GridCategory::StopsProjectileObstacles, index))
            return true;
        if (checkObstacles && stopsUnits && obstacleBlocks(GridCategory::StopUnitObstacles, index))
            return true;
        if (!checkUnits)
            continue;
        for (uint32_t id : LineCellIds(GridCategory::Units, index))
        {
            // Marking the unit before the filters is harmless: they depend on the unit alone, so a
            // unit rejected in one cell would be rejected in the next as well.
            if (!seenUnits.Insert(id))
                continue;
            const Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
            if (unit == nullptr)
                continue;
            const UnitData* data = unit->mUnitData.get();
            // The two requirements add up: with both set a unit must have both flags, and a unit
            // without data fails either one.
            if (requirePreferAvoid && (data == nullptr || !data->mDef.mPathfindersPreferAvoid))
                continue;
            if (requireBlockSpawns && (data == nullptr || !data->mDef.mBlockSpawns))
                continue;
            if (blocks(*unit))
                return true;
        }
    }
    return false;
}

// Gathers the outline crossings of all qualifying things in the heap, then drops the nearest
// skipCount and returns the next, or a zero vector if none is left. The ignore and weapon
// arguments are consulted only in the unit pass, and grow only in the obstacle pass.
Vector2 GridManager::GetClosestStopsProjectilesIntersection(Vector2 start, Vector2 end, Thing* ignore, float minimumZ,
                                                            float maximumZ, float grow, int32_t skipCount,
                                                            bool includeUnits, Weapon* weapon)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::GetClosestStopsProjectilesIntersection", __FILE__, __LINE__);
    RecordRay("GetClosestStopsProjectilesIntersection", start, end);
    StartIntersectionHeap();
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    LineCellList cells(allocator, start, end, 0.0f);
    StackIdSet<kLineIntersectionBuckets> seen;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    Polygon grown;
    for (int32_t index : cells)
    {
        for (uint32_t handle : LineCellIds(GridCategory::StopsProjectileObstacles, index))
        {
            if (!seen.Insert(handle))
                continue;
            const Obstacle* obstacle = obstacles->GetObstacle(handle);
            if (obstacle == nullptr)
                continue;
            const LifeData* life = LifeComponentData(*obstacle);
            // Being filed in the projectile grid is not enough: the obstacle's current data must
            // still say it stops projectiles, and its height span must meet the requested range.
            if ((life != nullptr && life->mProjectilesAlwaysPenetrate) || !StopsProjectilesByData(*obstacle) ||
                OutsideHeights(*obstacle, minimumZ, maximumZ))
                continue;
            const Polygon& polygon = LinePolygonOf(*obstacle);
            if (grow == 0.0f)
            {
                PushOutlineCrossings(start, end, polygon.mPoints);
                continue;
            }
            // The expansion works on a separate polygon, leaving the obstacle's own outline as it
            // was. With grow at 0 the outline is used directly and this step is skipped.
            grown = Polygon::FromPolygon(polygon);
            grown.Expand(grown.mCenter, grow);
            PushOutlineCrossings(start, end, grown.mPoints);
        }
    }
    if (includeUnits)
    {
        // Unit ids and obstacle handles are separate numberings. Without the reset, a unit whose
        // id equals a handle already seen would be skipped.
        seen.Reset();
        for (int32_t index : cells)
        {
            for (uint32_t id : LineCellIds(GridCategory::Units, index))
            {
                if (!seen.Insert(id))
                    continue;
                const Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
                if (unit == nullptr || unit == ignore)
                    continue;
                const LifeData* life = LifeComponentData(*unit);
                if ((life != nullptr && life->mProjectilesAlwaysPenetrate) || !StopsProjectilesByData(*unit) ||
                    unit->IsAnimationFlagSet() || OutsideHeights(*unit, minimumZ, maximumZ) ||
                    !AllowsFriendlyUnit(weapon, *unit))
                    continue;
                PushOutlineCrossings(start, end, LinePolygonOf(*unit).mPoints);
            }
        }
    }
    // Counts crossings, not things. With crossings at distances 10, 20, 50 and 60, where the first
    // two enter and leave one outline, a skipCount of 2 returns the point at 50.
    for (int32_t i = 0; i < skipCount && !sIntersectionHeap.empty(); ++i)
        PopIntersection();
    return sIntersectionHeap.empty() ? Vector2() : sIntersectionHeap.front().mPoint;
}

// Takes its candidates from GetObstaclesInLine with only the unit flag set and zero width.
// Obstacles that die on collision or have the animation flag set are passed over. The heap is only
// peeked at, and an empty one gives a zero vector.
Vector2 GridManager::GetClosestStopsUnitsIntersection(Vector2 start, Vector2 end)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::GetClosestStopsUnitsIntersection", __FILE__, __LINE__);
    RecordRay("GetClosestStopsUnitsIntersection", start, end);
    StartIntersectionHeap();
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : GetObstaclesInLine(start, end, 0.0f, false, true, false))
    {
        const Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle == nullptr)
            continue;
        const LifeData* life = LifeComponentData(*obstacle);
        if ((life != nullptr && life->mDieOnCollision) || obstacle->IsAnimationFlagSet())
            continue;
        PushOutlineCrossings(start, end, LinePolygonOf(*obstacle).mPoints);
    }
    return sIntersectionHeap.empty() ? Vector2() : sIntersectionHeap.front().mPoint;
}

// The cells and the shape are made from the same width, so the candidates suit the exact test.
// Reactions are added while looping over a vector of handles, not over the grid's own lists, and
// an obstacle crossed in several cells is added once per call.
void GridManager::CheckMovementReactions(Vector2 start, Vector2 end, float width)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::CheckMovementReactions", __FILE__, __LINE__);
    RecordRay("CheckMovementReactions", start, end);
    const LineShape shape(start, end, width);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : GetObstaclesInLine(start, end, width, false, false, true))
    {
        const Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle != nullptr && shape.Touches(*obstacle))
            obstacles->AddMovementReaction(handle);
    }
}

}  // namespace vel
