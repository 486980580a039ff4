// Distances between groups of things and the count of survivors, measured between the mean
// locations (centres) of the things found. Distances stay squared until a length is returned.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Script/ScriptQueryGeometry.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// The filters of GetClosest, read once per call.
struct ClosestFilters
{
    // 0 stands for "exclude nobody"; the queries also use 0 as their answer for "nothing found".
    int32_t mExcludeId = 0;
    bool mStopsUnits = false;
    bool mStopsProjectiles = false;
    bool mIgnoreHomingIneligible = false;
    bool mIgnoreInvulnerable = false;
    // The one filter that is on unless the script turns it off; the others have to be asked for.
    bool mIgnoreUntargetable = true;
};

// The tests of GetClosest that do not depend on where the candidate is, in their order.
bool PassesClosestFilters(const Thing& thing, const ClosestFilters& filters)
{
    if (thing.mId == filters.mExcludeId)
        return false;
    const Obstacle* obstacle = thing.cast<Obstacle>();
    // A thing that is no obstacle fails here, so StopsUnits narrows the candidates to obstacles
    // that currently stop units.
    if (filters.mStopsUnits && (obstacle == nullptr || !obstacle->StopsUnits()))
        return false;
    // Unlike StopsUnits this lets other things through if their data says they stop projectiles.
    // An obstacle has to pass twice: by its data and by its own present state.
    if (filters.mStopsProjectiles)
    {
        const ThingData* data = thing.GetData();
        if (data == nullptr || !data->mDef.mStopsProjectiles || (obstacle != nullptr && !obstacle->StopsProjectiles()))
            return false;
    }
    if (filters.mIgnoreHomingIneligible && !thing.GetLifeFlag())
        return false;
    if (filters.mIgnoreInvulnerable && thing.IsInvulnerable())
        return false;
    // A thing without a life component passes even while untargetable things are ignored.
    // IsTargetable is asked only of things that have one.
    return !filters.mIgnoreUntargetable || thing.mLife == nullptr || thing.IsTargetable();
}

// A thing whose hits need not reach its centre is measured at its nearest edge.
Vector2 ClosestMeasuringPoint(const Thing& thing, Vector2 centre)
{
    // Each link may be absent: the life component, its data, the geometry. If one is, or the flag
    // is off, the thing's own location is used.
    const LifeData* life = thing.mLife != nullptr ? thing.mLife->GetData() : nullptr;
    if (life != nullptr && life->mProjectilesNeverRequireHitCenter && thing.mGeometry.has_value())
        return thing.mGeometry->GetClosestEdgePoint(centre);
    return thing.GetLocation();
}

}  // namespace

// Takes the centre of the sources, then scans the destinations once and keeps the smallest squared
// distance that passes the tests. The answer is an id, or 0 when there is no source centre or no
// candidate is left.
int32_t ScriptAction::GetClosest(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    int32_t selfId = 0;
    for (const Thing* source : sources)
    {
        // selfId is still 0 at the first source, so this fires from the second one on. Beyond
        // that, selfId ends up as the id of the source visited last.
        if (args.GetBool("IgnoreSelf", false) && selfId != 0)
            LuaAssert(args, false, "Cannot use param IgnoreSelf with multiple sources!");
        selfId = source->mId;
    }
    Vector2 centre;
    if (!ScriptQueryCentreOfSet(sources, centre))
        return 0;
    const float distance = args.GetFloat("Distance", 0.0f);
    // Comparing squares spares a root per candidate: a Distance of 300 gives 90000. A Distance of
    // 0 gives 0, which the loop reads as no limit.
    const float limit = distance * distance;
    // The anchor is where the limit is measured from, while the ranking stays around the centre.
    // With MaxDistanceFromId the winner is thus the thing nearest the sources among those near
    // that other thing. An id that finds nothing leaves the anchor at the centre.
    Vector2 anchor = centre;
    const int32_t anchorId = args.GetInt("MaxDistanceFromId", 0);
    if (anchorId >= 1)
    {
        if (const Thing* thing = World::FindThing(anchorId))
            anchor = thing->GetLocation();
    }
    ClosestFilters filters;
    filters.mStopsProjectiles = args.GetBool("StopsProjectiles", false);
    filters.mStopsUnits = args.GetBool("StopsUnits", false);
    filters.mIgnoreHomingIneligible = args.GetBool("IgnoreHomingIneligible", false);
    filters.mIgnoreUntargetable = args.GetBool("IgnoreUntargetable", true);
    filters.mIgnoreInvulnerable = args.GetBool("IgnoreInvulnerable", false);
    const bool requireUnblocked = args.GetBool("RequiredLocationUnblocked", false);
    filters.mExcludeId = args.GetInt("ExcludeId", 0);
    // The presence of the key switches the ellipse test on, not its value.
    const bool hasYScale = args.HasKey("YScale");
    const float yScale = hasYScale ? args.GetFloat("YScale", 0.0f) : 0.0f;
    const bool ignoreSelf = args.GetBool("IgnoreSelf", false);
    float best = FLT_MAX;
    int32_t result = 0;
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    for (const Thing* thing : destinations)
    {
        if (!PassesClosestFilters(*thing, filters))
            continue;
        const Vector2 point = ClosestMeasuringPoint(*thing, centre);
        if (limit > 0.0f && Vector2LengthSquared(point - anchor) > limit)
            continue;
        // The grid is asked about the thing's own location, even when the distance was measured to
        // its nearest edge.
        if (requireUnblocked &&
            GridManager::IsLocationBlocked(thing->GetLocation(), false, true, true, false, false, false))
            continue;
        // This comes on top of the limit above: the circle is laid around the anchor, the ellipse
        // around the centre, and a candidate has to lie within both.
        if (hasYScale && !IsInScriptQueryEllipse(point, centre, distance, yScale))
            continue;
        const float squared = Vector2LengthSquared(point - centre);
        // On equal distances the earlier candidate stays. The set has no fixed order, so which of
        // two equals wins is not defined.
        if (squared >= best)
            continue;
        // The source may be skipped this late because best is not touched until after this test.
        if (ignoreSelf && thing->mId == selfId)
            continue;
        best = squared;
        result = thing->mId;
    }
    return result;
}

// Map things still waiting are measured where they will appear: mirrored about the map things'
// centre while the map is flipped. An id that names no waiting map thing is skipped.
int32_t ScriptAction::GetClosestInactiveId(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    Vector2 centre;
    World* world = World::Instance();
    if (world == nullptr || !ScriptQueryCentreOfSet(sources, centre))
        return 0;
    const float distance = args.GetFloat("Distance", 0.0f);
    const float limit = distance * distance;
    float best = FLT_MAX;
    int32_t result = 0;
    // Ids are walked here rather than things, because what is looked up is a map thing from the
    // world's inactive ones. The list has an order, so of two equally near the earlier id wins.
    for (int32_t id : args.GetDestinationIds())
    {
        const MapThing* mapThing = world->GetInactiveMapThing(id);
        if (mapThing == nullptr)
            continue;
        Vector2 location = mapThing->mDef.mLocation;
        // With the centre at x = 500, a map thing at 200 is measured at 2 * 500 - 200 = 800. The y
        // coordinate stays the same.
        if (ConfigOptions::FlipMapThings)
            location.x = 2.0f * world->mMap.mThingsCentre.x - location.x;
        const float squared = Vector2LengthSquared(location - centre);
        if (limit > 0.0f && squared > limit)
            continue;
        if (squared < best)
        {
            best = squared;
            result = mapThing->mDef.mId;
        }
    }
    return result;
}

int32_t ScriptAction::GetFarthest(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    Vector2 centre;
    if (!ScriptQueryCentreOfSet(sources, centre))
        return 0;
    // Distance is a lower bound here, not a reach: with 100, things whose squared distance is
    // below 10000 are skipped. 0 switches the bound off.
    const float minimum = args.GetFloat("Distance", 0.0f);
    const float minimumSquared = minimum * minimum;
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    // Together with the strict comparison below, starting at 0 means that a thing exactly on the
    // centre is not answered, even if it is the only one.
    float best = 0.0f;
    int32_t bestId = 0;
    for (const Thing* thing : destinations)
    {
        const float squared = Vector2LengthSquared(thing->GetLocation() - centre);
        if (minimumSquared > 0.0f && squared < minimumSquared)
            continue;
        if (squared > best)
        {
            best = squared;
            bestId = thing->mId;
        }
    }
    return bestId;
}

// Measures from the centre of the ids to the centre of the destination ids. A side that yields no
// centre gives 0, which a script cannot tell from two centres that coincide.
float ScriptAction::GetDistance(ScriptActionArgs& args)
{
    const bool useLocationZ = args.GetBool("UseLocationZ", false);
    LuaAssert(args, args.GetNames().empty() && args.GetDestinationNames().empty(),
              "Names not supported by ScriptAction::GetDistance");
    Vector2 source;
    if (!ScriptQueryCentreOfIds(args.GetIds(), useLocationZ, false, source))
        return 0.0f;
    Vector2 target;
    // UseTargetMoveTarget is applied to the destinations alone; the source side passes a fixed
    // false.
    if (!ScriptQueryCentreOfIds(args.GetDestinationIds(), useLocationZ, args.GetBool("UseTargetMoveTarget", false),
                                 target))
        return 0.0f;
    const float offsetY = args.GetFloat("OffsetY", 0.0f);
    const float offsetX = args.GetFloat("OffsetX", 0.0f);
    // The offset shifts the target, not the source: source x 10, target x 4 and OffsetX 2 leave 10
    // - (4 + 2) = 4.
    const float ex = source.x - (target.x + offsetX);
    // Tested before OnlyY, so OnlyX wins when a script sets both.
    if (args.GetBool("OnlyX", false))
        return std::fabs(ex);
    const float ey = source.y - (target.y + offsetY);
    if (args.GetBool("OnlyY", false))
        return std::fabs(ey);
    return std::sqrt(ex * ex + ey * ey);
}

// A missing side counts as no distance at all, as GetDistance answers 0 for it.
bool ScriptAction::IsWithinDistance(ScriptActionArgs& args)
{
    const bool useLocationZ = args.GetBool("UseLocationZ", false);
    Vector2 source;
    Vector2 target;
    if (!ScriptQueryCentreOfIds(args.GetIds(), useLocationZ, false, source) ||
        !ScriptQueryCentreOfIds(args.GetDestinationIds(), useLocationZ, false, target))
        return true;
    const float distance = args.GetFloat("Distance", 0.0f);
    const float scaleY = args.GetFloat("ScaleY", 1.0f);
    // Exactly 1 means an unscaled circle, which the cheaper comparison below handles. There the
    // edge counts as inside: at Distance 100 a target 100 away gives 10000 <= 10000.
    if (scaleY != 1.0f)
        return IsInScriptQueryEllipse(target, source, distance, scaleY);
    return Vector2LengthSquared(target - source) <= distance * distance;
}

// The sources' facing is their angles averaged on the circle: a plain mean of 350 and 10 degrees
// would face the opposite way. One source keeps its own angle.
bool ScriptAction::IsHeadedToward(ScriptActionArgs& args)
{
    const float minDistance = args.GetFloat("MinDistance", 0.0f);
    const float maxDistance = args.GetFloat("MaxDistance", FLT_MAX);
    const float maxArc = args.GetFloat("MaxArcDistance", FLT_MAX);
    // MaxArcDistance comes in degrees while the angles are in radians: 90 becomes about 1.571.
    // FLT_MAX means no limit and is passed on without going through the conversion.
    const float arc = maxArc == FLT_MAX ? FLT_MAX : maxArc * kPi / 180.0f;
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    Vector2 source;
    if (!ScriptQueryCentreOfSet(sources, source))
        return false;
    float facing = 0.0f;
    if (sources.size() == 1)
        facing = (*sources.begin())->GetAngle();
    else
    {
        double sumSin = 0.0;
        double sumCos = 0.0;
        for (const Thing* thing : sources)
        {
            // For 350 and 10 degrees the sines cancel (-0.174 + 0.174) and the cosines add up to
            // 1.970, so atan2 gives 0. The sums need no division by the count, since atan2 depends
            // on their ratio and signs alone.
            sumSin += std::sin(thing->GetAngle());
            sumCos += std::cos(thing->GetAngle());
        }
        facing = static_cast<float>(std::atan2(sumSin, sumCos));
    }
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    Vector2 target;
    if (!ScriptQueryCentreOfSet(destinations, target))
        return false;
    // A real length is needed because both bounds are compared unsquared. Both ends are included:
    // with 50 and 200, distances of exactly 50 and 200 pass.
    const float distance = Vector2Length(target - source);
    if (distance > maxDistance || distance < minDistance)
        return false;
    return AngleDifference(facing, AngleTo(source, target)) <= arc;
}

// Counts the sources that are not dead. The roles are the reverse of GetClosest: here the
// destinations supply the centre and the sources are the candidates.
int32_t ScriptAction::NumAlive(ScriptActionArgs& args)
{
    const float distance = args.GetFloat("Distance", 0.0f);
    const float limit = distance * distance;
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    Vector2 centre;
    const bool hasCentre = ScriptQueryCentreOfSet(destinations, centre);
    // A script that asks for a reach but names no destination found gets 0. Without a reach the
    // missing centre does not matter and the living sources are counted wherever they are.
    if (distance > 0.0f && !hasCentre)
        return 0;
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    int32_t count = 0;
    for (const Thing* thing : sources)
    {
        if (thing->mDead)
            continue;
        if (!hasCentre || limit <= 0.0f || Vector2LengthSquared(thing->GetLocation() - centre) <= limit)
            ++count;
    }
    return count;
}

// Only ids are read, straight from the table, and the units are walked in the unit manager's order,
// so a unit created this step (still pending) is not found yet.
int32_t ScriptAction::GetClosestUnitOfType(ScriptActionArgs& args)
{
    LuaAssert(args,
              !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("DestinationId") &&
                  !args.HasKey("DestinationIds"),
              "Unsupported GetClosestUnitOfType lookup");
    Vector2 centre;
    if (!ScriptQueryCentreOfIds(ReadScriptQueryRawIds(args), false, false, centre))
        return 0;
    const float distance = args.GetFloat("Distance", 0.0f);
    const float minimum = args.GetFloat("MinDistance", 0.0f);
    const float limit = distance * distance;
    const float minimumSquared = minimum * minimum;
    // The names are hashed once, so the loop compares HashGuids. Without destination names the
    // list stays empty, no unit matches and the answer is 0.
    std::vector<HashGuid> types;
    for (const std::string& name : args.GetDestinationNames())
        types.emplace_back(name.c_str());
    float best = FLT_MAX;
    int32_t result = 0;
    for (const Unit* unit : UNITS)
    {
        if (std::find(types.begin(), types.end(), unit->mUnitData->mName) == types.end())
            continue;
        const float squared = Vector2LengthSquared(unit->GetLocation() - centre);
        // The two bounds form a ring with both edges included, and either is off at 0. Distance
        // 500 and MinDistance 100 let squares from 10000 to 250000 pass.
        if ((limit > 0.0f && squared > limit) || (minimumSquared > 0.0f && squared < minimumSquared))
            continue;
        if (squared < best)
        {
            best = squared;
            result = unit->mId;
        }
    }
    return result;
}

// The target is the last thing of the ids found, or the projectile of "ProjectileId"; under
// "UseDamageRadius" a target projectile's own damage radius widens the reach.
LuaTable ScriptAction::GetInProjectilesBlast(ScriptActionArgs& args)
{
    // Made before the target is known, so that a call without a target still answers an empty
    // table.
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("IdsTable");
    const Thing* target = nullptr;
    for (int32_t id : ReadScriptQueryRawIds(args))
    {
        if (const Thing* thing = World::FindThing(id))
            target = thing;
    }
    const Projectile* targetProjectile = nullptr;
    if (args.HasKey("ProjectileId"))
    {
        // A projectile that is found replaces a target found by id. If it is not found, the
        // earlier target stays and no radius is added for it below.
        targetProjectile = ProjectileManager::GetProjectile(args.GetInt("ProjectileId", 0));
        if (targetProjectile != nullptr)
            target = targetProjectile;
    }
    if (target == nullptr)
        return table;
    std::vector<HashGuid> names;
    for (const std::string& name : args.GetDestinationNames())
        names.emplace_back(name.c_str());
    const bool useDamageRadius = args.GetBool("UseDamageRadius", false);
    // Lua lists start at 1. The index moves on only when an id is written, so the list has no
    // gaps.
    int32_t index = 1;
    for (const Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        if (std::find(names.begin(), names.end(), projectile->GetName()) == names.end())
            continue;
        bool inBlast = false;
        if (useDamageRadius)
        {
            const ProjectileData::Def& def = projectile->mProjectileData.mDef;
            float radius = def.mDamageRadius * projectile->mBlastRadiusModifier;
            // For example, a radius of 100 with modifier 1.5 gives 150, and a target projectile of
            // 40 with modifier 1 makes it 190. Scales of 1 and 0.5 then test an ellipse reaching
            // 190 across and 95 down.
            if (targetProjectile != nullptr)
                radius += targetProjectile->mProjectileData.mDef.mDamageRadius * targetProjectile->mBlastRadiusModifier;
            inBlast = IsPointInEllipse(target->GetLocation(), projectile->GetLocation(), radius * def.mDamageRadiusScaleX,
                                       radius * def.mDamageRadiusScaleY);
        }
        else
            inBlast = projectile->IsInBlast(target);
        if (inBlast)
            table.SetInt(index++, projectile->mId);
    }
    return table;
}

}  // namespace vel
