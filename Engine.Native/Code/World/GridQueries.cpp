// The grid's area and point queries: candidate obstacles and units of a rectangle, whether a point
// is blocked, and a free point near a blocked one.
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"

#include <tsl/robin_set.h>

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace vel
{
namespace
{

// Distinct obstacles GetObstacles remembers without touching the heap.
constexpr uint32_t kStackObstacleIds = 256;
// Buckets of the stack set: twice the ids, so its load stays under the set's 70 % warning.
constexpr uint32_t kStackObstacleBuckets = 512;
// The spacing of FindClosestNonBlockedLocation's rings, in pixels.
constexpr float kClosestLocationRing = 32.0f;

// A set of handles that keeps its first kStackObstacleIds on the stack and moves to the heap
// beyond them.
class ObstacleHandleSet
{
public:
    // mBuckets has no initializer of its own, so Init must run over it before the first lookup.
    // FixedHashSet32 works in that array and the set itself takes no heap memory.
    ObstacleHandleSet() { mStack.Init(mBuckets.data(), mBuckets.size()); }

    // True when the handle is new.
    bool Insert(uint32_t handle)
    {
        // kUnused marks an empty bucket, so a handle with that very value cannot be stored as a
        // key. The flag stands in for it in both modes, which is also why the move to the heap can
        // skip such buckets without losing a handle.
        if (handle == FixedHashSet32::kUnused)
        {
            const bool added = !mHasUnusedKey;
            mHasUnusedKey = true;
            return added;
        }
        // Once the heap set holds anything it holds every stored handle, and the stack set is no
        // longer consulted.
        if (!mHeap.empty())
            return mHeap.insert(handle).second;
        // The repeat test comes before the count test, so a handle already held does not cause the
        // move to the heap when the stack set is at its limit.
        const uint64_t slot = mStack.FindSlot(handle);
        if (slot != FixedHashSet32::kNoSlot && mBuckets[slot] == handle)
            return false;
        if (mStack.mCount < kStackObstacleIds)
            return mStack.Insert(handle);
        // The 257th distinct handle lands here: the 256 held ones are copied over first, then the
        // new one joins them. Without the copy, the earlier handles would count as new again.
        for (uint32_t held : mBuckets)
        {
            if (held != FixedHashSet32::kUnused)
                mHeap.insert(held);
        }
        return mHeap.insert(handle).second;
    }

private:
    std::array<uint32_t, kStackObstacleBuckets> mBuckets;
    FixedHashSet32 mStack;
    tsl::robin_set<uint32_t> mHeap;
    bool mHasUnusedKey = false;
};

// One category is chosen, not a combination: the first flag set wins, in the order projectiles,
// units, movement reactions. With stopsProjectiles and stopsUnits both true, a query reads the
// projectile lists alone; with no flag set it reads all obstacles.
GridCategory ObstacleCategoryOf(bool stopsProjectiles, bool stopsUnits, bool movementReactions)
{
    if (stopsProjectiles)
        return GridCategory::StopsProjectileObstacles;
    if (stopsUnits)
        return GridCategory::StopUnitObstacles;
    if (movementReactions)
        return GridCategory::MovementReactionObstacles;
    return GridCategory::AllObstacles;
}

// A thing without geometry holds no point, so it never blocks a location.
bool PolygonHolds(const Thing& thing, Vector2 point)
{
    return thing.mGeometry.has_value() && Polygon::ContainsPoint(thing.mGeometry->mPoints, point);
}

}  // namespace

// Collects the ids filed in the cells the area spans and drops repeats, since one obstacle can be
// filed in several cells. Nothing is tested against the area itself, so the result holds
// candidates that may lie outside it. They come in the order first met, column by column.
std::vector<uint32_t> GridManager::GetObstacles(const Rectangle& area, bool stopsProjectiles, bool stopsUnits,
                                                bool movementReactions)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::GetObstacles", __FILE__, __LINE__);
    const SpatialHash32::Cell first = GetCell(static_cast<float>(area.x), static_cast<float>(area.y));
    // The far corner is added up in 64 bits, so a large position plus a large size cannot overflow
    // before it becomes a float. The loops below include the last cell.
    const SpatialHash32::Cell last = GetCell(static_cast<float>(static_cast<int64_t>(area.x) + area.width),
                                             static_cast<float>(static_cast<int64_t>(area.y) + area.height));
    RecordQuerySize(first, last);
    const GridCategory category = ObstacleCategoryOf(stopsProjectiles, stopsUnits, movementReactions);
    ObstacleHandleSet seen;
    std::vector<uint32_t> result;
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            for (uint32_t handle : GetCellIds(category, {x, y}))
            {
                if (seen.Insert(handle))
                    result.push_back(handle);
            }
        }
    }
    return result;
}

std::vector<Unit*> GridManager::GetUnits(const Rectangle& area)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::GetUnits", __FILE__, __LINE__);
    const SpatialHash32::Cell first = GetCell(static_cast<float>(area.x), static_cast<float>(area.y));
    const SpatialHash32::Cell last = GetCell(static_cast<float>(static_cast<int64_t>(area.x) + area.width),
                                             static_cast<float>(static_cast<int64_t>(area.y) + area.height));
    RecordQuerySize(first, last);
    // Twice the filed ids, so the set never passes its 70 % load warning, let alone fills.
    const uint64_t filed = sEntries[static_cast<size_t>(GridIdKind::Unit)].size();
    // The bucket count is a power of two: 300 filed ids give 600, rounded up to 1024. With none
    // filed, bit_ceil gives 1 and kMinBuckets takes over.
    const uint64_t buckets = std::max<uint64_t>(FixedHashSet32::kMinBuckets, std::bit_ceil(filed * 2));
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    // The scope is declared before the storage and so is destroyed after it. The result is an
    // ordinary vector and does not depend on the scratch memory.
    ScratchScope scope(allocator);
    ScratchArray<uint32_t> storage(allocator, buckets);
    FixedHashSet32 seen;
    seen.Init(storage.Data(), buckets);
    std::vector<Unit*> result;
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            for (uint32_t id : GetCellIds(GridCategory::Units, {x, y}))
            {
                if (!seen.Insert(id))
                    continue;
                // Callers get live units only; an id whose unit is gone is passed over.
                if (Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id)))
                    result.push_back(unit);
            }
        }
    }
    return result;
}

// Looks only at the one cell that holds the point, then tests the point against each polygon. The
// two stops flags filter obstacles and the two require flags filter units; flags set together must
// all hold.
bool GridManager::IsLocationBlocked(Vector2 location, bool stopsProjectiles, bool stopsUnits, bool checkObstacles,
                                    bool checkUnits, bool requirePreferAvoid, bool requireBlockSpawns)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "IsLocationBlocked", __FILE__, __LINE__);
    if (!checkObstacles && !checkUnits)
        return false;
    const SpatialHash32::Cell cell = GetCell(location);
    if (checkObstacles)
    {
        const ObstacleManager* obstacles = ObstacleManager::Instance();
        // The full list is read because a category answers for one property only. With both stops
        // flags set, an obstacle that stops units but not projectiles is passed over.
        for (uint32_t handle : GetCellIds(GridCategory::AllObstacles, cell))
        {
            const Obstacle* obstacle = obstacles->GetObstacle(handle);
            if (obstacle == nullptr || (stopsProjectiles && !obstacle->StopsProjectiles()) ||
                (stopsUnits && !obstacle->StopsUnits()))
                continue;
            if (PolygonHolds(*obstacle, location))
                return true;
        }
    }
    if (checkUnits)
    {
        for (uint32_t id : GetCellIds(GridCategory::Units, cell))
        {
            const Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
            if (unit == nullptr)
                continue;
            const UnitData* data = unit->mUnitData.get();
            // A unit without data fails either requirement, yet it can still block when neither is
            // asked for.
            if (requirePreferAvoid && (data == nullptr || !data->mDef.mPathfindersPreferAvoid))
                continue;
            if (requireBlockSpawns && (data == nullptr || !data->mDef.mBlockSpawns))
                continue;
            if (PolygonHolds(*unit, location))
                return true;
        }
    }
    return false;
}

// Tries random points around a blocked location and returns the first free one, which need not be
// the nearest. Each point tried is kept in a record, starting with the location itself.
Vector2 GridManager::FindClosestNonBlockedLocation(Vector2 location, int32_t maxAttempts, bool stopsProjectiles,
                                                   bool stopsUnits, bool checkUnits, bool requireBlockSpawns)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "FindClosestNonBlockedLocation", __FILE__, __LINE__);
    // The records form a ring: after the last one, the next call reuses the first, so its old
    // points and failure mark are cleared here.
    ClosestLocationRecord& record = sClosestLocationRecords[sNextClosestLocationRecord];
    sNextClosestLocationRecord = (sNextClosestLocationRecord + 1) % kClosestLocationRecordCount;
    record.mPoints.clear();
    record.mFailed = false;
    record.mPoints.push_back(location);
    const auto blocked = [&](Vector2 point) {
        return IsLocationBlocked(point, stopsProjectiles, stopsUnits, true, checkUnits, false, requireBlockSpawns);
    };
    if (!blocked(location))
        return location;
    for (int32_t attempt = 0; attempt < maxAttempts; ++attempt)
    {
        // The upper bound grows by one ring per attempt: the first uses 32 to 32 pixels, the
        // fourth 32 to 128. Near points therefore stay possible in later attempts.
        const float distance =
            RandomFloatRange(kClosestLocationRing, kClosestLocationRing * static_cast<float>(attempt + 1));
        const float angle = RandomFloat(2.0f * std::numbers::pi_v<float>);
        const Vector2 candidate = location + Vector2(std::cos(angle), -std::sin(angle)) * distance;
        record.mPoints.push_back(candidate);
        if (!blocked(candidate))
            return candidate;
    }
    // Reached when all attempts were blocked, or at once when maxAttempts is zero or less. The
    // caller gets a default Vector2, not the original location; mFailed tells this case apart.
    record.mFailed = true;
    return Vector2();
}

}  // namespace vel
