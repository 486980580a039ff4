/*
 * Turns things, ids and script arguments into the points and means that script queries compare.
 * The mean over ids looks each thing up in the world and passes its position through
 * ScriptQueryPoint, while the mean over a set uses plain locations from pointers that must still
 * be valid. No state is kept between calls.
 */
#include "Code/Script/ScriptQueryGeometry.h"

#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

namespace vel
{

Vector2 ScriptQueryPoint(const Thing& thing, Vector2 location, bool useLocationZ)
{
    // A thing at y 500 with height 100 counts at about 413.4, which is 500 - 86.6.
    if (useLocationZ)
        location.y -= thing.GetZLocation() * kScriptHeightToScreen;
    return location;
}

bool ScriptQueryCentreOfIds(const std::vector<int32_t>& ids, bool useLocationZ, bool useMoveTarget, Vector2& centre,
                            Thing** first)
{
    Vector2 sum;
    int32_t count = 0;
    for (int32_t id : ids)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr)
            continue;
        if (count == 0 && first != nullptr)
            *first = thing;
        const Obstacle* obstacle = useMoveTarget ? thing->cast<Obstacle>() : nullptr;
        sum = sum + ScriptQueryPoint(*thing, obstacle != nullptr ? obstacle->GetMoveTarget() : thing->GetLocation(),
                                     useLocationZ);
        // Counts found things, not ids, so missing ones do not pull the mean towards zero. An id
        // given twice weighs twice: x values 0, 0 and 30 give 10.
        ++count;
    }
    if (count == 0)
        return false;
    centre = sum / static_cast<float>(count);
    return true;
}

bool ScriptQueryCentreOfSet(const std::unordered_set<Thing*>& things, Vector2& centre)
{
    if (things.empty())
        return false;
    Vector2 sum;
    for (const Thing* thing : things)
        sum = sum + thing->GetLocation();
    centre = sum / static_cast<float>(things.size());
    return true;
}

bool IsInScriptQueryEllipse(Vector2 point, Vector2 centre, float distance, float scaleY)
{
    return IsPointInEllipse(point, centre, distance, distance * scaleY);
}

std::vector<int32_t> ReadScriptQueryRawIds(const ScriptActionArgs& args)
{
    int32_t id = 0;
    // A numeric "Id" wins, and "Ids" is then not read at all.
    if (args.mTable.TryGetInt("Id", id))
        return {id};
    std::vector<int32_t> ids;
    const LuaTable list = args.GetTable("Ids", LuaTable());
    for (int32_t index = 1; list.TryGetIntAt(index, id); ++index)
        ids.push_back(id);
    return ids;
}

}  // namespace vel
