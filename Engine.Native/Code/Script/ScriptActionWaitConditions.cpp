// The conditions of the waits on things: whether they stopped, turned, came near or went away,
// touched or died. Each reads only the wait's own copy of the arguments; ids that name no thing are
// skipped, and the thing sets are collected again at every test, so a thing that joins a named
// group later is seen.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Script/ScriptQueryGeometry.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <cfloat>
#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

const HashGuid kWaitNotifyKey = HashGuid::Intern("Notify");
const HashGuid kWaitIdKey = HashGuid::Intern("Id");
const HashGuid kWaitCosmeticKey = HashGuid::Intern("Cosmetic");
const HashGuid kWaitUseLocationZKey = HashGuid::Intern("UseLocationZ");
const HashGuid kWaitScaleYKey = HashGuid::Intern("ScaleY");
const HashGuid kWaitMaxZKey = HashGuid::Intern("MaxZ");
const HashGuid kWaitStopsProjectilesKey = HashGuid::Intern("StopsProjectiles");
const HashGuid kWaitStopsUnitsKey = HashGuid::Intern("StopsUnits");
const HashGuid kWaitSightBufferKey = HashGuid::Intern("LineOfSightBuffer");
const HashGuid kWaitSightEndBufferKey = HashGuid::Intern("LineOfSightEndBuffer");
const HashGuid kWaitPointOnlyKey = HashGuid::Intern("PointOnly");

// The thing a condition found, under the wait's name in the scripts' table of results.
void SetWaitResultId(CachedScriptActionArgs& args, int32_t id)
{
    ScriptManager::GetNotifyResultsTable().SetInt(args.GetString(kWaitNotifyKey, ""), id);
}

bool IsWaitThingStopped(const Thing& thing)
{
    if (thing.mPhysics != nullptr && !(thing.mPhysics->mVelocity == Vector2()))
        return false;
    if (const Obstacle* obstacle = thing.cast<Obstacle>())
        return obstacle->IsStopped();
    if (const PlayerUnit* player = thing.cast<PlayerUnit>())
        return player->mInput.mPathFollower == nullptr || !player->mInput.mPathFollower->HasPath();
    if (const Unit* unit = thing.cast<Unit>())
        return unit->mAI.mMoveAI == nullptr || !unit->mAI.mMoveAI->HasPath();
    return true;
}

// The sources' centre and the wait's distance test of `point` from it: the ellipse (boundary
// inside) while `useEllipse`, else strictly nearer than the distance.
bool IsWithinWaitDistance(CachedScriptActionArgs& args, Vector2 point, Vector2 centre, bool useEllipse)
{
    const float distance = args.GetDistance();
    if (useEllipse)
        return IsInScriptQueryEllipse(point, centre, distance, args.GetFloat(kWaitScaleYKey, 1.0f));
    return Vector2LengthSquared(point - centre) < distance * distance;
}

bool AreWaitCentresApart(CachedScriptActionArgs& args, Vector2 source, Vector2 target)
{
    const float distance = args.GetDistance();
    const float scaleY = args.GetFloat(kWaitScaleYKey, 1.0f);
    if (scaleY != 1.0f)
        return !IsInScriptQueryEllipse(target, source, distance, scaleY);
    return Vector2LengthSquared(target - source) > distance * distance;
}

// A thing never touches itself, and one without a collision polygon touches nothing.
bool DoWaitThingsTouch(const Thing& source, const Thing& other, bool pointOnly)
{
    if (&source == &other || !source.mGeometry.has_value())
        return false;
    if (pointOnly)
        return Polygon::ContainsPoint(source.mGeometry->mPoints, other.GetLocation());
    if (!other.mGeometry.has_value())
        return false;
    return PolygonCollision(*source.mGeometry, *other.mGeometry, Vector2(), "script wait").mIntersect;
}

}  // namespace

bool ScriptAction::NotifyOnStoppedCondition(CachedScriptActionArgs& args, float)
{
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Thing* thing = World::FindThing(id);
        if (thing != nullptr && !IsWaitThingStopped(*thing))
            return false;
    }
    return true;
}

bool ScriptAction::NotifyOnRotationCompleteCondition(CachedScriptActionArgs& args, float)
{
    const Thing* thing = World::FindThing(args.GetInt(kWaitIdKey, 0));
    if (thing == nullptr)
        return true;
    if (const Unit* unit = thing->cast<Unit>())
    {
        if (!unit->IsFacingTargetAngle())
            return false;
        if (args.GetBool(kWaitCosmeticKey, false) && unit->mCosmeticAngle != unit->GetAngle())
            return false;
        // A turn on the spot plays its animation turned until it is done.
        return unit->mAnimation == nullptr || unit->mAnimation->GetAngleOffset() == 0.0f;
    }
    if (thing->mBody == nullptr)
        return true;
    const BodyTransition& turn = thing->mBody->mAngleTransition;
    return !(turn.mActive && turn.mDuration != 0.0f && !(turn.mRemaining < 0.0f));
}

bool ScriptAction::NotifyWithinDistanceCondition(CachedScriptActionArgs& args, float)
{
    const bool useLocationZ = args.GetBool(kWaitUseLocationZKey, false);
    Vector2 source;
    Vector2 target;
    Thing* firstTarget = nullptr;
    if (!ScriptQueryCentreOfIds(args.GetIdsOrDefault(), useLocationZ, false, source) ||
        !ScriptQueryCentreOfIds(args.GetDestinationIdsOrDefault(), useLocationZ, false, target, &firstTarget))
        return true;
    const float distance = args.GetDistance();
    const float scaleY = args.GetFloat(kWaitScaleYKey, 1.0f);
    if (scaleY != 1.0f)
    {
        if (!IsInScriptQueryEllipse(target, source, distance, scaleY))
            return false;
    }
    else if (Vector2LengthSquared(target - source) > distance * distance)
        return false;
    const bool stopsProjectiles = args.GetBool(kWaitStopsProjectilesKey, false);
    const bool stopsUnits = args.GetBool(kWaitStopsUnitsKey, false);
    if (!stopsProjectiles && !stopsUnits)
        return true;
    const float width = args.GetFloat(kWaitSightBufferKey, 0.0f);
    const float endBuffer = args.GetFloat(kWaitSightEndBufferKey, 0.0f);
    Vector2 end = target;
    if (endBuffer > 0.0f && !(source == target))
    {
        // Close enough that the sight line would end behind the source: nothing can stand between.
        if (Vector2Length(target - source) < endBuffer)
            return true;
        end = target - Vector2Normalize(target - source) * endBuffer;
    }
    return GridManager::GetLineOfSightBlocker(source, end, firstTarget, false, 0.0f, width, stopsProjectiles,
                                              stopsUnits) == nullptr;
}

// The listed destinations are tested first, in list order, then the members of the named groups;
// the first one near enough is the result.
bool ScriptAction::NotifyWithinDistanceAnyCondition(CachedScriptActionArgs& args, float)
{
    Vector2 source;
    if (!ScriptQueryCentreOfIds(args.GetIdsOrDefault(), args.GetBool(kWaitUseLocationZKey, false), false, source))
        return true;
    const float maxZ = args.GetFloat(kWaitMaxZKey, FLT_MAX);
    for (int32_t id : args.GetDestinationIdsOrDefault())
    {
        const Thing* thing = World::FindThing(id);
        if (thing == nullptr || thing->GetZLocation() > maxZ)
            continue;
        if (IsWithinWaitDistance(args, thing->GetLocation(), source, args.GetFloat(kWaitScaleYKey, 1.0f) != 0.0f))
        {
            SetWaitResultId(args, thing->mId);
            return true;
        }
    }
    const World* world = World::Instance();
    if (world == nullptr)
        return false;
    for (const std::string& name : args.GetDestinationNamesOrDefault())
    {
        for (const Thing* thing : world->GetGroupThingsByName(name))
        {
            if (thing->GetZLocation() > maxZ)
                continue;
            if (IsWithinWaitDistance(args, thing->GetLocation(), source, args.GetFloat(kWaitScaleYKey, 1.0f) != 1.0f))
            {
                SetWaitResultId(args, thing->mId);
                return true;
            }
        }
    }
    return false;
}

bool ScriptAction::NotifyOutsideDistanceCondition(CachedScriptActionArgs& args, float)
{
    const bool useLocationZ = args.GetBool(kWaitUseLocationZKey, false);
    Vector2 source;
    Vector2 target;
    if (!ScriptQueryCentreOfIds(args.GetIdsOrDefault(), useLocationZ, false, source) ||
        !ScriptQueryCentreOfIds(args.GetDestinationIdsOrDefault(), useLocationZ, false, target))
        return true;
    return AreWaitCentresApart(args, source, target);
}

bool ScriptAction::NotifyOutsideDistanceAllCondition(CachedScriptActionArgs& args, float)
{
    Vector2 source;
    if (!ScriptQueryCentreOfIds(args.GetIdsOrDefault(), args.GetBool(kWaitUseLocationZKey, false), false, source))
        return true;
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    const bool useEllipse = args.GetFloat(kWaitScaleYKey, 1.0f) != 0.0f;
    for (const Thing* thing : destinations)
    {
        if (IsWithinWaitDistance(args, thing->GetLocation(), source, useEllipse))
            return false;
    }
    return true;
}

bool ScriptAction::NotifyOnCollideCondition(CachedScriptActionArgs& args, float)
{
    const bool pointOnly = args.GetBool(kWaitPointOnlyKey, false);
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Thing* source = World::FindThing(id);
        if (source == nullptr)
            continue;
        for (const Thing* destination : destinations)
        {
            if (DoWaitThingsTouch(*source, *destination, pointOnly))
            {
                SetWaitResultId(args, destination->mId);
                return true;
            }
        }
    }
    return false;
}

bool ScriptAction::NotifyNotCollidingCondition(CachedScriptActionArgs& args, float)
{
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Thing* source = World::FindThing(id);
        if (source == nullptr)
            continue;
        for (int32_t destinationId : args.GetDestinationIdsOrDefault())
        {
            const Thing* destination = World::FindThing(destinationId);
            if (destination != nullptr && DoWaitThingsTouch(*source, *destination, false))
                return false;
        }
    }
    return true;
}

bool ScriptAction::NotifyOnAllDeadCondition(CachedScriptActionArgs& args, float)
{
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Thing* thing = World::FindThing(id);
        if (thing != nullptr && !thing->mDead)
            return false;
    }
    return true;
}

bool ScriptAction::NotifyOnProjectilesDeadCondition(CachedScriptActionArgs& args, float)
{
    const std::vector<std::string>& names = args.GetNamesOrDefault();
    for (const Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        const char* text = projectile->GetName().c_str();
        for (const std::string& name : names)
        {
            if (name == text)
                return false;
        }
    }
    return true;
}

}  // namespace vel
