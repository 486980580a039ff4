// The id-table actions that read groups, types and the map things still waiting on the map. Each
// builds a fresh table, stores it as its global (the latest call's table is the one the global
// holds) and returns it; a script that keeps a result keeps its own table.
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// The match is on exact text, and one listed name is enough. An empty list matches nothing, so a
// by-type query without names gives an empty table rather than the whole map.
bool IsIdTableNameListed(const std::vector<std::string>& names, HashGuid name)
{
    // The text is taken once, ahead of the loop, as the name does not change between candidates.
    const char* text = name.c_str();
    for (const std::string& candidate : names)
    {
        if (candidate == text)
            return true;
    }
    return false;
}

// Membership in any one of the listed groups is enough. As with the type names, an empty list
// matches nothing.
bool IsIdTableMapThingInGroups(const MapThing& mapThing, const std::vector<std::string>& groups)
{
    for (const std::string& group : groups)
    {
        if (mapThing.IsInGroup(group.c_str()))
            return true;
    }
    return false;
}

// Appends the live things' ids, one running index over all calls for the same table.
void AppendIdTableThings(const LuaTable& table, int32_t& index, const World::ThingSet& things, HashGuid type)
{
    // The index is a reference owned by the caller, which must start it at 0 and pass the same
    // variable for each group. After a first group of three things it stands at 3, and the next
    // group's first thing goes to slot 4.
    for (Thing* thing : things)
    {
        // A type whose id is 0 switches the filter off, so all things of the set are listed.
        if (type.GetId() != 0 && thing->GetName() != type)
            continue;
        // The increment comes before the write, so the first entry is slot 1, where Lua sequences
        // begin. Skipped things use up no slot.
        table.SetInt(++index, thing->mId);
    }
}

// The map things of every group of the current map, once per group that holds them.
template <typename Match>
void FillMapThingTable(const LuaTable& table, Match&& match)
{
    // Both the world and its group manager may be absent, and the table then stays as the caller
    // made it, which is empty.
    World* world = World::Instance();
    if (world == nullptr || world->GetGroupManager() == nullptr)
        return;
    for (const MapThingGroup& group : world->GetGroupManager()->GetGroups())
    {
        for (const auto& entry : group.mDef.mThings)
        {
            const MapThing* mapThing = entry.second;
            // The key is the map thing's own id, not a running index. A thing held by two groups
            // is written twice to the same key and so appears once, and the keys can have gaps, so
            // a script has to walk the table with pairs rather than by length.
            if (mapThing != nullptr && match(*mapThing))
                table.SetString(mapThing->mDef.mId, mapThing->mDef.mName.c_str());
        }
    }
}

// Unlike FillMapThingTable, this writes a list: slots count up from 1 and the values are the ids.
// The match sees the map thing only, and the id comes from the key of the world's inactive
// collection.
template <typename Match>
void FillInactiveIdTable(const LuaTable& table, Match&& match)
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    int32_t index = 0;
    for (const auto& [id, mapThing] : world->GetInactiveMapThings())
    {
        // The index rises only for an entry that is written, so null and unmatched entries leave
        // no hole. If the second of three entries fails, the other two land in slots 1 and 2.
        if (mapThing != nullptr && match(*mapThing))
            table.SetInt(++index, id);
    }
}

// The filters of GetClosestIds that do not depend on where a thing is, in their order.
struct ClosestIdsFilter
{
    // Keeps only obstacles that stop units, so a thing that is not an obstacle is rejected.
    bool mStopsUnits = false;
    // Keeps only things whose data is marked as stopping projectiles. An obstacle must also say so
    // itself.
    bool mStopsProjectiles = false;
    // Rejects things whose life flag is not set.
    bool mIgnoreHomingIneligible = false;
    // Rejects things that are invulnerable at the moment of the call.
    bool mIgnoreInvulnerable = false;
};

// A set flag can only reject, never admit, so flags combine as "and". With all of them clear, the
// targetable rule at the end still applies.
bool PassesClosestIdsFilter(const Thing& thing, const ClosestIdsFilter& filter)
{
    // Null here means the thing is no obstacle. The unit test treats that as a failure, while the
    // projectile test tolerates it and relies on the thing's data.
    const Obstacle* obstacle = thing.cast<Obstacle>();
    if (filter.mStopsUnits && (obstacle == nullptr || !obstacle->StopsUnits()))
        return false;
    if (filter.mStopsProjectiles)
    {
        const ThingData* data = thing.GetData();
        // The data is shared by kind and the obstacle answers for itself, so both have to agree:
        // an obstacle that currently lets projectiles through is left out even if its data says it
        // stops them.
        if (data == nullptr || !data->mDef.mStopsProjectiles || (obstacle != nullptr && !obstacle->StopsProjectiles()))
            return false;
    }
    if (filter.mIgnoreHomingIneligible && !thing.GetLifeFlag())
        return false;
    if (filter.mIgnoreInvulnerable && thing.IsInvulnerable())
        return false;
    // A thing without life is accepted as it is. A thing with life must be targetable, whatever
    // the call's parameters say.
    return thing.mLife == nullptr || thing.IsTargetable();
}

}  // namespace

// The names are group names, and "Type" narrows the result to things of one name. Groups are
// appended in the order given without removing repeats: with things 10 and 11 in the first group
// and 11 in the second, the table holds three entries.
LuaTable ScriptAction::GetIds(ScriptActionArgs& args)
{
    // The table is made before the world is checked, so a call without a world still replaces the
    // global with an empty table instead of leaving an earlier result there.
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("IdsTable");
    const HashGuid type = args.GetHashGuid("Type", HashGuid());
    World* world = World::Instance();
    if (world == nullptr)
        return table;
    int32_t index = 0;
    for (const std::string& group : args.GetNames())
        AppendIdTableThings(table, index, world->GetGroupThingsByName(group), type);
    return table;
}

// Destinations within "Distance" of the sources' mean location, in set order (not by distance).
// Without a source there is no centre to measure from, so the table stays empty.
LuaTable ScriptAction::GetClosestIds(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("IdsTable");
    const bool ignoreSelf = args.GetBool("IgnoreSelf", false);
    // A set holds each thing once, so a source named twice does not pull the mean towards itself.
    std::unordered_set<Thing*> sources;
    args.GetThingIds(sources);
    if (sources.empty())
        return table;
    // This ends up as the id of the last source visited, and an unordered set promises no order.
    // It therefore identifies "self" only when there is a single source, which is what the
    // assertion in the loop guards.
    int32_t selfId = 0;
    bool sourceSeen = false;
    Vector2 centre;
    for (Thing* source : sources)
    {
        // Raised from the second source on, since only then is "self" ambiguous.
        if (ignoreSelf && sourceSeen)
            LuaAssert(args, false, "Cannot use param IgnoreSelf with multiple sources!");
        sourceSeen = true;
        selfId = source->mId;
        centre = centre + source->GetLocation();
    }
    // The early return for an empty set keeps this division from being by zero. Sources at (0, 0)
    // and (10, 0) give the centre (5, 0).
    centre = centre / static_cast<float>(sources.size());

    const float distance = args.GetFloat("Distance", 0.0f);
    // Squared once here so that the loop can compare squared lengths without a root. A missing
    // "Distance" gives a limit of 0, which no squared length is below, so nothing is listed.
    const float limit = distance * distance;
    ClosestIdsFilter filter;
    filter.mStopsProjectiles = args.GetBool("StopsProjectiles", false);
    filter.mStopsUnits = args.GetBool("StopsUnits", false);
    filter.mIgnoreHomingIneligible = args.GetBool("IgnoreHomingIneligible", false);
    filter.mIgnoreInvulnerable = args.GetBool("IgnoreInvulnerable", false);
    const bool precise = args.GetBool("PreciseCollision", false);
    // The scales shape an ellipse that is tested in addition to the circle of "Distance". With a
    // distance of 100 and a "ScaleY" of 0.5, a thing 60 straight above the centre is inside the
    // circle but outside the vertical radius of 50. A scale above 1 cannot reach past the circle.
    const float radiusX = distance * args.GetFloat("ScaleX", 1.0f);
    const float radiusY = distance * args.GetFloat("ScaleY", 1.0f);
    // The default is the largest int32_t value, which amounts to no cap.
    const int32_t maximumCount = args.GetInt("MaximumCount", 2147483647);

    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    int32_t index = 0;
    for (Thing* thing : destinations)
    {
        if (!PassesClosestIdsFilter(*thing, filter))
            continue;
        // Precise mode measures to the nearest point of the thing's outline, so a large thing
        // counts once its edge is in range even if its location is not. A thing without geometry
        // falls back to its location.
        const Vector2 point = precise && thing->mGeometry.has_value() ? thing->mGeometry->GetClosestEdgePoint(centre)
                                                                      : thing->GetLocation();
        // The circle's bound is exclusive: at a distance of 100, a thing exactly 100 away has
        // 10000 against a limit of 10000 and is left out.
        if (!IsPointInEllipse(point, centre, radiusX, radiusY) || Vector2LengthSquared(point - centre) >= limit)
            continue;
        if (ignoreSelf && thing->mId == selfId)
            continue;
        // The cap counts written entries, and a cap of 0 or less lists nothing. As the set is not
        // sorted, the things kept are the first ones met, not the nearest.
        if (index < maximumCount)
            table.SetInt(++index, thing->mId);
    }
    return table;
}

// A destination counts as intersecting when its location lies inside a source's polygon. The
// destination's own outline plays no part, so two shapes that merely overlap at the edges are not
// reported.
LuaTable ScriptAction::GetIntersectingIds(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("IdsTable");
    std::unordered_set<Thing*> sources;
    std::unordered_set<Thing*> destinations;
    args.GetThingIds(sources);
    args.GetDestinationThingIds(destinations);
    int32_t index = 0;
    for (Thing* source : sources)
    {
        // A source without geometry has no area and cannot contain anything. Destinations need no
        // geometry.
        if (!source->mGeometry.has_value())
            continue;
        const Polygon& polygon = *source->mGeometry;
        for (Thing* destination : destinations)
        {
            // The pairs are tested independently, so a destination inside two sources is listed
            // twice. A thing that is both source and destination is tested against its own polygon
            // too.
            if (Polygon::ContainsPoint(polygon.mPoints, destination->GetLocation()))
                table.SetInt(++index, destination->mId);
        }
    }
    return table;
}

// The things of the named groups and of all their sub-groups, group by group in the order the
// groups are collected (a thing in two of them is listed twice, as GetIds lists it).
LuaTable ScriptAction::GetIdsWithSubGroups(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("IdsWithSubGroupsTable");
    World* world = World::Instance();
    if (world == nullptr)
        return table;
    std::vector<HashGuid> groups;
    // The world expands the names into the groups and their sub-groups. The loop below only has to
    // list each group's direct things.
    world->CollectGroupIds(args.GetNames(), groups);
    int32_t index = 0;
    for (HashGuid group : groups)
        AppendIdTableThings(table, index, world->GetGroupThings(group), HashGuid());
    return table;
}

// Lists the group names themselves. It uses the same collection as GetIdsWithSubGroups, so the
// names stand in the order in which that action lists their things.
LuaTable ScriptAction::GetGroupWithSubGroups(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("GroupWithSubGroupsTable");
    World* world = World::Instance();
    if (world == nullptr)
        return table;
    std::vector<HashGuid> groups;
    world->CollectGroupIds(args.GetNames(), groups);
    int32_t index = 0;
    for (HashGuid group : groups)
        table.SetString(++index, group.c_str());
    return table;
}

// Attached things are listed as the parent stores them; a child obstacle only while it exists, as
// its handle outlives it.
LuaTable ScriptAction::GetAttachedIds(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("AttachedIdsTable");
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    // Without an obstacle manager the handles cannot be resolved, and only the ids in mChildIds
    // are listed.
    ObstacleManager* obstacles = ObstacleManager::Instance();
    int32_t index = 0;
    for (Thing* thing : things)
    {
        for (int32_t child : thing->mChildIds)
            table.SetInt(++index, child);
        const Obstacle* obstacle = thing->cast<Obstacle>();
        if (obstacle == nullptr || obstacles == nullptr)
            continue;
        for (uint32_t handle : obstacle->mChildren)
        {
            // The handle is resolved to an id, as a script works with ids. The index rises only
            // for a child that was found, so stale handles leave no hole.
            if (const Obstacle* child = obstacles->GetObstacle(handle))
                table.SetInt(++index, child->mId);
        }
    }
    return table;
}

// The names are thing names here, not groups. Things are gathered into one set before any is
// listed, so each appears once and in no promised order.
LuaTable ScriptAction::GetIdsByType(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("IdsByTypeTable");
    const bool requireAlive = args.GetBool("RequireAlive", false);
    World* world = World::Instance();
    if (world == nullptr)
        return table;
    World::ThingSet things;
    world->CollectThingsByName(args.GetNames(), things);
    int32_t index = 0;
    for (Thing* thing : things)
    {
        // Dead things still in the world are listed unless the call sets "RequireAlive".
        if (requireAlive && thing->mDead)
            continue;
        table.SetInt(++index, thing->mId);
    }
    return table;
}

// The names are groups. The lambda holds a reference to the call's own list, which is sound
// because the fill runs to its end before this action returns.
LuaTable ScriptAction::GetInactiveIds(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("InactiveIdsTable");
    const std::vector<std::string>& groups = args.GetNames();
    FillInactiveIdTable(table,
                        [&groups](const MapThing& mapThing) { return IsIdTableMapThingInGroups(mapThing, groups); });
    return table;
}

// The inactive counterpart of GetIdsByType: the names are compared with the map thing's own name,
// not with its groups.
LuaTable ScriptAction::GetInactiveIdsByType(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("InactiveIdsByTypeTable");
    const std::vector<std::string>& names = args.GetNames();
    FillInactiveIdTable(table,
                        [&names](const MapThing& mapThing) { return IsIdTableNameListed(names, mapThing.mDef.mName); });
    return table;
}

// Gives a table from id to name, unlike the id lists above. It reads the map's groups, so a map
// thing that is in no group's collection is not found.
LuaTable ScriptAction::GetMapThings(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("MapThingsTable");
    const std::vector<std::string>& groups = args.GetNames();
    FillMapThingTable(table,
                      [&groups](const MapThing& mapThing) { return IsIdTableMapThingInGroups(mapThing, groups); });
    return table;
}

// Shares its global with GetMapThings, so a call to either replaces what the other left there.
LuaTable ScriptAction::GetMapThingsByType(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("MapThingsTable");
    const std::vector<std::string>& names = args.GetNames();
    FillMapThingTable(table,
                      [&names](const MapThing& mapThing) { return IsIdTableNameListed(names, mapThing.mDef.mName); });
    return table;
}

}  // namespace vel
