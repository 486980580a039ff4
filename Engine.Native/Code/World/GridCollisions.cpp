// The grid's collision query: the units and obstacles a query shape collides with, through the
// cells its bounds cover, and how far the shape must move to separate.
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"

#include <cfloat>
#include <cmath>

namespace vel
{
namespace
{

constexpr const char* kCollisionOwner = "GridManager";
// The pathfinder's avoid circle in the debug view: orange, a 0.2 fade, scaled from a 149 radius.
constexpr Color kAvoidCircleColor = Color(0xFFFFA500u);
constexpr float kAvoidCircleFade = 0.2f;
constexpr float kAvoidCircleArtRadius = 149.0f;

using CellList = ScratchArray<SpatialHash32::Cell>;

// The thing's polygon; an empty one for a thing without geometry, which nothing meets.
const Polygon& PolygonOf(const Thing& thing)
{
    // Static because the function returns a reference, which must outlive the call; all things
    // without geometry share this one polygon.
    static const Polygon kNoPolygon;
    return thing.mGeometry.has_value() ? *thing.mGeometry : kNoPolygon;
}

bool BoundsOverlap(const CollisionParameters& parameters, const Thing& thing)
{
    return Rectangle::Intersects(parameters.mBounds, thing.mBounds);
}

Vector2 OffsetAlongAngle(Vector2 origin, float angle, float distance)
{
    // The sine is negated because y grows downward: an angle of pi / 2 and a distance of 10 move
    // the origin by (0, -10).
    return origin + Vector2(std::cos(angle), -std::sin(angle)) * distance;
}

// Both the same sign: the larger push of the two; otherwise the sum.
float MergeShift(float total, float shift)
{
    // Pushes of -3 and -5 merge to -5, while 4 and -1 give 3. A zero on either side falls through
    // to the sum. With mixed signs the result depends on the order: 3, -1, 3 ends at 3, but 3, 3,
    // -1 ends at 2.
    if (total < 0.0f && shift < 0.0f)
        return std::min(total, shift);
    if (total > 0.0f && shift > 0.0f)
        return std::max(total, shift);
    return total + shift;
}

// Holds the tests that need no geometry, so DetectGeneral can run it before the bounds and shape
// tests. A unit skipped here is not added to mIgnoredUnits, so it goes through these tests again
// in each further cell that lists it.
bool SkipsUnit(const CollisionParameters& parameters, Unit& unit)
{
    if (parameters.mRequireCollidingUnits && !unit.ShouldCollideWithUnits(true))
        return true;
    // A unit without data counts as one that does not stop projectiles.
    if (parameters.mRequireStopsProjectiles && (unit.GetData() == nullptr || !unit.GetData()->mDef.mStopsProjectiles))
        return true;
    if (parameters.mIgnoreDead && unit.mDead)
        return true;
    if (unit.GetMapThing() != nullptr && !unit.GetMapThing()->mDef.mCollision)
        return true;
    const float z = unit.GetZLocation();
    const float height = unit.mTallness;
    // The height ranges may touch: a unit at 20 with tallness 80 is kept for a minimum of 100, and
    // one standing exactly at the maximum is kept too.
    if (z > parameters.mMaximumZ || z + height < parameters.mMinimumZ)
        return true;
    if (!parameters.mIgnoreUnitsWithEffect.empty() && unit.mStatus.HasEffect(parameters.mIgnoreUnitsWithEffect))
        return true;
    if (unit.IsAnimationFlagSet())
        return true;
    if (parameters.mIgnoredUnits.count(&unit) != 0)
        return true;
    if (parameters.mSource != nullptr)
    {
        const Unit* source = parameters.mSource->cast<Unit>();
        // A source that is not a unit shares no allegiance, so mIgnoreEnemies then skips every
        // unit that gets this far and mIgnoreAllies skips none.
        const bool sameAllegiance = source != nullptr && unit.IsSameAllegiance(source);
        if (parameters.mIgnoreAllies && sameAllegiance)
            return true;
        if (parameters.mIgnoreEnemies && !sameAllegiance)
            return true;
        // Applies whichever of the two ignore flags is set, so a charmed source passes these units
        // even in a query that ignores neither side.
        if (source != nullptr && source->mStatus.mCharmed && unit.mUnitData != nullptr &&
            unit.mUnitData->mDef.mTraitorsTreatAsFriendly)
            return true;
    }
    return false;
}

// Whether the unit is hit, adding its push to the translation.
bool TestUnit(const CollisionParameters& parameters, const Unit& unit, Vector2& translation)
{
    const Polygon& query = parameters.mPolygon;
    const Polygon& polygon = PolygonOf(unit);
    // Polygon, CirclePolygon and, for a moving query, CircleCircle add a push, and the pushes of
    // several units are summed. The point and bounding checks only answer yes or no and leave the
    // translation as it was.
    switch (parameters.mUnitCheck)
    {
    case CollisionCheckType::Polygon:
    {
        const PolygonCollisionResult result = PolygonCollision(query, polygon, parameters.mMotion, "");
        // An overlap that would come about only through the motion counts just when the query asks
        // for it with mIncludeWillIntersect.
        if (!result.mIntersect && !(parameters.mIncludeWillIntersect && result.mWillIntersect))
            return false;
        translation += result.mMinimumTranslationVector;
        return true;
    }
    case CollisionCheckType::CirclePolygon:
    {
        const PolygonCollisionResult result =
            MovingCirclePolygonCollision(polygon, query.mCenter, query.mRadius, parameters.mMotion);
        if (!result.mIntersect)
            return false;
        translation += result.mMinimumTranslationVector;
        return true;
    }
    // The two point checks look in opposite directions: this one asks whether the unit's location
    // lies in the query polygon, the next whether the query's mPoint lies in the unit's polygon.
    case CollisionCheckType::PointInPolygon:
        return Polygon::ContainsPoint(query.mPoints, unit.GetLocation());
    case CollisionCheckType::PolygonContainsPoint:
        return Polygon::ContainsPoint(polygon.mPoints, parameters.mPoint);
    case CollisionCheckType::CircleCircle:
    {
        const float reach = polygon.mRadius + query.mRadius;
        const Vector2 apart = query.mCenter - unit.GetLocation();
        const float distanceSquared = Vector2LengthSquared(apart);
        // Circles that merely touch do not hit, and the negated form also turns a NaN distance
        // into a miss.
        if (!(reach * reach > distanceSquared))
            return false;
        // The push leads from the unit to the query centre and is as long as the overlap: radii of
        // 5 and 5 at distance 6 give a push of 4. Coinciding centres have no direction to
        // normalize, so they count as a hit without a push.
        if (parameters.mMotion != Vector2() && distanceSquared > 0.0f)
            translation += Vector2Normalize(apart) * (reach - std::sqrt(distanceSquared));
        return true;
    }
    // DetectGeneral has already found the bounds overlapping before it calls this, so nothing is
    // left to test.
    case CollisionCheckType::Bounding:
        return true;
    }
    return true;
}

bool SkipsObstacle(const CollisionParameters& parameters, const Obstacle& obstacle)
{
    const float height = obstacle.mTallness;
    // Only the lower limit is tested for obstacles; mMaximumZ limits units alone.
    if (obstacle.GetZLocation() + height < parameters.mMinimumZ)
        return true;
    if (parameters.mRequireStopsProjectiles && !obstacle.StopsProjectiles())
        return true;
    if (parameters.mRequireStopsUnits && !obstacle.StopsUnits())
        return true;
    const float maxUpward = obstacle.mData.mDef.mMaxUpwardVelocityToCollide;
    // A limit of 0 or less turns this rule off. With a limit of 100, an obstacle rising at 150 is
    // passed by, while one rising at exactly 100 can still be hit.
    if (maxUpward > 0.0f && obstacle.mPhysics != nullptr && obstacle.mPhysics->mUpwardVelocity > maxUpward)
        return true;
    // The set holds non-const pointers, so the lookup needs the cast; the obstacle itself is not
    // changed.
    return parameters.mIgnoredObstacles.count(const_cast<Obstacle*>(&obstacle)) != 0;
}

bool TestObstacle(const CollisionParameters& parameters, const Obstacle& obstacle, Vector2& translation)
{
    const Polygon& query = parameters.mPolygon;
    const Polygon& polygon = PolygonOf(obstacle);
    switch (parameters.mObstacleCheck)
    {
    case CollisionCheckType::Polygon:
    {
        const PolygonCollisionResult result =
            PolygonCollision(query, polygon, parameters.mMotion, obstacle.GetDebugName());
        const Vector2 push = result.mMinimumTranslationVector;
        // The hit is decided by the push alone, not by mIntersect, so mIncludeWillIntersect plays
        // no part for obstacles.
        if (push == Vector2())
            return false;
        // An obstacle that fails this condition is still reported as hit; it just does not move
        // the shape. The merge works on each axis separately, so neighbouring obstacles pushing
        // (0, -4) and (0, -6) give (0, -6) instead of a doubled push of -10.
        if (obstacle.mData.mDef.mUseCollisionShift &&
            (!parameters.mRequireCollidesWithUnits || obstacle.StopsUnits()))
        {
            translation.x = MergeShift(translation.x, push.x);
            translation.y = MergeShift(translation.y, push.y);
        }
        return true;
    }
    case CollisionCheckType::CirclePolygon:
    {
        const PolygonCollisionResult result =
            MovingCirclePolygonCollision(polygon, query.mCenter, query.mRadius, parameters.mMotion);
        if (!result.mIntersect)
            return false;
        translation += result.mMinimumTranslationVector;
        return true;
    }
    case CollisionCheckType::PointInPolygon:
        return Polygon::ContainsPoint(query.mPoints, obstacle.GetLocation());
    case CollisionCheckType::PolygonContainsPoint:
        return Polygon::ContainsPoint(polygon.mPoints, parameters.mPoint);
    // For obstacles both of these checks rest on the bounds overlap the caller has already found;
    // no circles are compared.
    case CollisionCheckType::Bounding:
    case CollisionCheckType::CircleCircle:
        return true;
    }
    return true;
}

// Walks the units of all cells first and the obstacles after them, adding both kinds of push to
// one translation. With mFirstCollisionOnly a hit unit therefore ends the query before any
// obstacle is looked at.
GridManager::CollisionResult DetectGeneral(CollisionParameters& parameters, const CellList& cells, uint64_t count)
{
    GridManager::CollisionResult result;
    if (parameters.mCheckUnits)
    {
        for (uint64_t i = 0; i < count; ++i)
        {
            for (uint32_t id : GridManager::GetCellIds(GridCategory::Units, cells[i]))
            {
                Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
                if (unit == nullptr || SkipsUnit(parameters, *unit))
                    continue;
                // A unit can be listed in several cells, so it is marked before the shape test;
                // otherwise its push would be added once per cell. The marks stay in the caller's
                // parameters, so a second query with the same object skips the units tested here.
                parameters.mIgnoredUnits.insert(unit);
                if (!BoundsOverlap(parameters, *unit) || !TestUnit(parameters, *unit, result.mTranslation))
                    continue;
                result.mUnits.push_back(unit);
                if (parameters.mFirstCollisionOnly)
                    return result;
            }
        }
    }
    if (!parameters.mCheckObstacles)
        return result;
    VEL_CHECK(!(parameters.mRequireStopsProjectiles && parameters.mRequireCollidesWithUnits),
              "!( parameters.mRequireStopsProjectiles && parameters.mRequireCollidesWithUnits )", kCollisionOwner);
    // The narrower lists spare the walk obstacles that could not count. If both requirements are
    // set despite the check, stopping projectiles wins. mRequireStopsUnits does not choose a list;
    // SkipsObstacle applies it to each obstacle.
    GridCategory category = GridCategory::AllObstacles;
    if (parameters.mRequireStopsProjectiles)
        category = GridCategory::StopsProjectileObstacles;
    else if (parameters.mRequireCollidesWithUnits)
        category = GridCategory::StopUnitObstacles;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint64_t i = 0; i < count; ++i)
    {
        for (uint32_t handle : GridManager::GetCellIds(category, cells[i]))
        {
            Obstacle* obstacle = obstacles->GetObstacle(handle);
            if (obstacle == nullptr || SkipsObstacle(parameters, *obstacle))
                continue;
            parameters.mIgnoredObstacles.insert(obstacle);
            if (!BoundsOverlap(parameters, *obstacle) || !TestObstacle(parameters, *obstacle, result.mTranslation))
                continue;
            result.mObstacles.push_back(obstacle);
            if (parameters.mFirstCollisionOnly)
                return result;
        }
    }
    return result;
}

// The movement variant expects the pathfinder's fixed options; each one it does not get is
// reported, and the query goes on with what it received.
void CheckMovementParameters(const CollisionParameters& parameters)
{
    // Apart from mMotion, which is handed to the shape tests, DetectMovement does not read the
    // options checked here. A query with other values still gets its fixed behaviour: no upper
    // height limit, polygon tests and a stop at the first hit.
    VEL_CHECK(parameters.mMaximumZ == FLT_MAX, "parameters.mMaximumZ == 3.402823466e+38F", kCollisionOwner);
    VEL_CHECK(parameters.mUnitCheck == CollisionCheckType::Bounding,
              "parameters.mUnitCheck == CollisionCheckType::Bounding", kCollisionOwner);
    VEL_CHECK(!(parameters.mRequireStopsProjectiles && parameters.mRequireCollidesWithUnits),
              "!(parameters.mRequireStopsProjectiles && parameters.mRequireCollidesWithUnits)", kCollisionOwner);
    VEL_CHECK(parameters.mRequireCollidesWithUnits && !parameters.mRequireStopsProjectiles,
              "parameters.mRequireCollidesWithUnits && !parameters.mRequireStopsProjectiles", kCollisionOwner);
    VEL_CHECK(!parameters.mRequireStopsProjectiles, "!parameters.mRequireStopsProjectiles", kCollisionOwner);
    VEL_CHECK(parameters.mRequireStopsUnits, "parameters.mRequireStopsUnits", kCollisionOwner);
    VEL_CHECK(parameters.mObstacleCheck == CollisionCheckType::Polygon,
              "parameters.mObstacleCheck == CollisionCheckType::Polygon", kCollisionOwner);
    VEL_CHECK(parameters.mMotion == Vector2(), "parameters.mMotion == Vector2{0.0f}", kCollisionOwner);
    VEL_CHECK(parameters.mFirstCollisionOnly, "parameters.mFirstCollisionOnly", kCollisionOwner);
}

bool PolygonPushes(const Polygon& a, const Polygon& b, Vector2 motion)
{
    // As in the obstacle polygon check, a push other than zero is what counts as a hit, not the
    // intersect flag.
    return PolygonCollision(a, b, motion, "").mMinimumTranslationVector != Vector2();
}

// A unit the pathfinders prefer to avoid counts where the query meets its avoid shape and the
// source, standing where it is, does not already.
bool MeetsAvoidedUnit(const CollisionParameters& parameters, const Unit& unit)
{
    const UnitData::Def& data = unit.mUnitData->mDef;
    const Polygon& query = parameters.mPolygon;
    const Polygon* source = parameters.mSource != nullptr ? &PolygonOf(*parameters.mSource) : nullptr;
    // Without a source the failed check is reported, and then the query's own overlap decides
    // alone.
    VEL_CHECK(source != nullptr, "parameters.mSource", kCollisionOwner);
    const float radius = data.mPathfindersPreferAvoidOverrideRadius;
    // Without an override radius the unit's own polygon serves as the avoid shape.
    if (radius <= 0.0f)
    {
        const Polygon& polygon = PolygonOf(unit);
        if (!PolygonCollision(query, polygon, parameters.mMotion, "").mIntersect)
            return false;
        // A source already overlapping the shape is not held there by it, since its moves would
        // otherwise all count as collisions until it had left.
        return source == nullptr || !PolygonCollision(*source, polygon, parameters.mMotion, "").mIntersect;
    }
    // The circle may sit ahead of the unit: at (100, 100) with angle 0 and an offset of 50, its
    // centre is (150, 100).
    const Vector2 centre =
        OffsetAlongAngle(unit.GetLocation(), unit.GetAngle(), data.mPathfindersPreferAvoidOverrideOffset);
    if (ConfigOptions::DebugDrawPathfinding)
        Debug::DrawFadingCircle(centre, kAvoidCircleColor, kAvoidCircleFade, radius / kAvoidCircleArtRadius, 0.0f);
    if (!MovingCirclePolygonCollision(query, centre, radius, parameters.mMotion).mIntersect)
        return false;
    return source == nullptr || !MovingCirclePolygonCollision(*source, centre, radius, parameters.mMotion).mIntersect;
}

// Answers whether a spot is blocked, and by what: the result holds at most one unit or one
// obstacle, and its translation is never written.
GridManager::CollisionResult DetectMovement(CollisionParameters& parameters, const CellList& cells, uint64_t count)
{
    CheckMovementParameters(parameters);
    GridManager::CollisionResult result;
    if (parameters.mCheckUnits)
    {
        for (uint64_t i = 0; i < count; ++i)
        {
            for (uint32_t id : GridManager::GetCellIds(GridCategory::Units, cells[i]))
            {
                Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
                // One insert covers both reasons to pass over a unit: the caller listed it, or an
                // earlier cell already brought it up. Unlike in DetectGeneral, units that fail the
                // later tests are marked as well.
                if (unit == nullptr || !parameters.mIgnoredUnits.insert(unit).second)
                    continue;
                bool counts = false;
                // Units to be avoided bypass the collidability, height and bounds tests of the
                // other branch. Their avoid circle can reach beyond their own bounds, so a bounds
                // test could wrongly drop them.
                if (parameters.mIgnoreOverlappedUnits && unit->mUnitData != nullptr &&
                    unit->mUnitData->mDef.mPathfindersPreferAvoid)
                {
                    counts = MeetsAvoidedUnit(parameters, *unit);
                }
                else
                {
                    const float height = unit->mTallness;
                    // The conditions run from cheap to costly, so the polygon test is reached only
                    // by units that pass all the others.
                    counts = (!parameters.mRequireCollidingUnits || unit->ShouldCollideWithUnits(true)) &&
                             unit->GetZLocation() + height >= parameters.mMinimumZ && BoundsOverlap(parameters, *unit) &&
                             PolygonPushes(parameters.mPolygon, PolygonOf(*unit), parameters.mMotion);
                }
                if (counts)
                {
                    result.mUnits.push_back(unit);
                    return result;
                }
            }
        }
    }
    if (!parameters.mCheckObstacles)
        return result;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint64_t i = 0; i < count; ++i)
    {
        for (uint32_t handle : GridManager::GetCellIds(GridCategory::StopUnitObstacles, cells[i]))
        {
            Obstacle* obstacle = obstacles->GetObstacle(handle);
            if (obstacle == nullptr || !parameters.mIgnoredObstacles.insert(obstacle).second)
                continue;
            const LifeData* life = obstacle->mData.GetLifeData();
            // An obstacle that dies on collision does not block movement, but this needs both a
            // life component and life data with the flag set.
            const bool diesOnCollision = obstacle->mLife != nullptr && life != nullptr && life->mDieOnCollision;
            const float height = obstacle->mTallness;
            if (obstacle->StopsUnits() && !diesOnCollision &&
                obstacle->GetZLocation() + height >= parameters.mMinimumZ && BoundsOverlap(parameters, *obstacle) &&
                PolygonPushes(parameters.mPolygon, PolygonOf(*obstacle), parameters.mMotion))
            {
                result.mObstacles.push_back(obstacle);
                return result;
            }
        }
    }
    return result;
}

}  // namespace

// Takes the parameters by non-const reference because the walks record the things they have
// handled in the ignore sets.
GridManager::CollisionResult GridManager::DetectCollisions(CollisionParameters& parameters)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GridManager::DetectCollisions", __FILE__, __LINE__);
    if (!parameters.mCheckUnits && !parameters.mCheckObstacles)
        return CollisionResult();
    const Rectangle& bounds = parameters.mBounds;
    const SpatialHash32::Cell first = GetCell(static_cast<float>(bounds.x), static_cast<float>(bounds.y));
    // The far corner is added in 64 bits, as x + width could overflow an int: 2,000,000,000 +
    // 500,000,000 is past its limit of 2,147,483,647.
    const SpatialHash32::Cell last = GetCell(static_cast<float>(static_cast<int64_t>(bounds.x) + bounds.width),
                                             static_cast<float>(static_cast<int64_t>(bounds.y) + bounds.height));
    RecordQuerySize(first, last);
    // Sized from the bounds' own cells, so bounds of any size are walked whole.
    const uint64_t count = static_cast<uint64_t>(last.x - first.x + 1) * static_cast<uint64_t>(last.y - first.y + 1);
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    // Declared before the cell list, so it is destroyed after it, and the list stays usable until
    // the detection call has returned.
    ScratchScope scope(allocator);
    CellList cells(allocator, count);
    uint64_t index = 0;
    // Both ends are included: cells 2 to 4 across and 1 to 2 down give 3 * 2 = 6 entries, exactly
    // the count reserved. This order also decides which hit comes first when a query stops at one.
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
            cells[index++] = SpatialHash32::Cell{x, y};
    }
    if (parameters.mMovementQuery)
        return DetectMovement(parameters, cells, count);
    return DetectGeneral(parameters, cells, count);
}

}  // namespace vel
