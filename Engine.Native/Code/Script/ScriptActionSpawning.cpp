// Script actions that create units, obstacles and projectiles, and that re-initialise units and
// obstacles from other data. The creating actions answer the new thing's id, or -1 when nothing
// was created; the re-initialising ones always answer -1.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

// The free places SpawnObstacle's ForceToValidLocation tries around the point.
constexpr int32_t kSpawnValidLocationAttempts = 16;
// CreateProjectileFromUnit's "no angle given".
constexpr float kSpawnNoAngle = -1.0f;
// Pi / 180: the scripts' 90 degrees become about 1.571 radians.
constexpr float kSpawnDegreesToRadians = static_cast<float>(0.017453292519943295);

// The id of the group of that name, made when missing; none for the empty text.
HashGuid SpawnGroupOf(const char* text)
{
    World* world = World::Instance();
    if (text == nullptr || *text == '\0' || world == nullptr || world->GetGroupManager() == nullptr)
        return HashGuid();
    // Asking for a group can create it, so callers do this after the checks that may still refuse
    // the spawn.
    const MapThingGroup* group = world->GetGroupManager()->GetOrCreateGroup(std::string_view(text));
    return group != nullptr ? group->GetName() : HashGuid();
}

// A spawn point that is not finite would carry NaN into the new thing, the grid and the obstacle
// manager: it is reported and nothing is created.
bool CheckSpawnLocation(const ScriptActionArgs& args, Vector2 location, const char* what)
{
    // Callers have to return when this answers false, and to ask before they create anything.
    if (IsFinite(location))
        return true;
    VEL_REPORT("IsValid( spawnLocation )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    LuaAssert(args, false, "Spawn location of %s is not a finite point", what);
    return false;
}

// What a re-initialisation must not take from a live thing: the id the world and the grid know
// it by, its groups, its script table and its place in attachments. Init starts a thing afresh
// (a spawned thing would even take a new id), which is right for a new thing only.
struct SpawnKeptPlace
{
    // Copies the values out, so it has to be built before Init runs; afterwards the old values may
    // be gone.
    explicit SpawnKeptPlace(const Thing& thing)
        : mId(thing.mId), mGroups(thing.mGroupNames), mScriptTable(thing.mScriptTable), mParent(thing.mParent),
          mAttachOffset(thing.mAttachOffset), mAttachOffsetZ(thing.mAttachOffsetZ), mChildIds(thing.mChildIds)
    {
    }

    // The second half of the pair, to be called on the same thing right after Init.
    void RestoreTo(Thing& thing) const
    {
        thing.mId = mId;
        // The id is already back at this point, so the groups are set on the thing under its old
        // id. SetGroups is used rather than writing mGroupNames directly.
        thing.SetGroups(mGroups);
        thing.mScriptTable = mScriptTable;
        thing.mParent = mParent;
        thing.mAttachOffset = mAttachOffset;
        thing.mAttachOffsetZ = mAttachOffsetZ;
        thing.mChildIds = mChildIds;
    }

    int32_t mId;
    std::vector<HashGuid> mGroups;
    LuaTable mScriptTable;
    ThingHandle mParent;
    Vector2 mAttachOffset;
    float mAttachOffsetZ;
    std::vector<int32_t> mChildIds;
};

// Sets each entry of the table on the record by its key's name; the text "null" in any case
// stands for no value.
template <typename Record>
void ApplySpawnProperties(const LuaTable& properties, Record* record, bool reportUnknown)
{
    // A parameter the script left out arrives as an invalid table and means nothing to set.
    if (!properties.IsValid() || record == nullptr)
        return;
    // An unset key both starts the walk and marks its end.
    for (LuaKey key = properties.Next(LuaKey()); key.IsSet(); key = properties.Next(key))
    {
        // Properties are found by name, so entries with numeric keys, as in a list, are passed
        // over.
        if (key.type != LuaKeyStr)
            continue;
        Value value = properties.GetValue(key.strVal);
        if (IsNullText(properties.GetValue(key.strVal)))
            value = Value();
        ReflectionHelper::SetPropertyByName(record, key.strVal, value, ValueChangeType::Absolute, reportUnknown);
    }
}

// Fizzles the oldest projectiles of the name, one per pass, until at most `keep` - 1 of them are
// left beside the one about to be made. The oldest is the first made; between equals the one with
// more pause left. A count of 0 or less asks for more than there are: the passes stop when none
// is left.
void FizzleOldestProjectiles(HashGuid name, int32_t keep)
{
    ProjectileManager::ProjectileSet projectiles;
    ProjectileManager::GetProjectilesByName(name.c_str(), projectiles);
    // With 5 in flight and keep = 3 this is 5 - 3 + 1 = 3 passes, leaving 2 and, with the new one,
    // 3. The sum is signed and 64 bits wide, so a negative keep can neither wrap nor overflow.
    const int64_t fizzles = static_cast<int64_t>(projectiles.size()) - keep + 1;
    for (int64_t pass = 0; pass < fizzles; ++pass)
    {
        Projectile* oldest = nullptr;
        for (Projectile* projectile : projectiles)
        {
            // The set is not refilled between passes, so projectiles killed in an earlier pass are
            // still in it and must be skipped. This relies on Kill setting one of these two flags.
            if (projectile->mDeathRequested || projectile->mDead)
                continue;
            if (oldest == nullptr || projectile->IsOlderThan(*oldest))
                oldest = projectile;
        }
        if (oldest == nullptr)
            return;
        oldest->Kill(false);
    }
}

// Where a projectile starts and which way it flies.
struct SpawnLaunch
{
    Vector2 mPoint;
    float mAngle = 0.0f;
    Thing* mTarget = nullptr;
    // The zero vector stands for "no target location", both for the angle and for the request
    // built later.
    Vector2 mTargetLocation;
};

// Works out target, start point and angle in an order that matters: the offset needs the start,
// the angle needs the offset point, and the barrel needs the angle. The caller must have checked
// that a world exists, since it is used here without a test.
SpawnLaunch ComputeLaunch(const ScriptActionArgs& args, Unit& owner)
{
    World* world = World::Instance();
    SpawnLaunch launch;
    launch.mPoint = owner.GetLocation();
    const int32_t projectileTargetId = args.GetInt("ProjectileDestinationId", 0);
    if (projectileTargetId > 0)
    {
        if (Projectile* projectile = ProjectileManager::GetProjectile(projectileTargetId))
        {
            launch.mTarget = projectile;
            launch.mTargetLocation = projectile->GetLocation();
        }
    }
    // Read after ProjectileDestinationId, so a destination that is found wins when both are given.
    // Values that are not numbers are ignored.
    if (args.mTable.GetType("DestinationId") == LuaValueType::Number)
    {
        if (Thing* destination = world->GetThing(args.GetInt("DestinationId", -1)))
        {
            launch.mTarget = destination;
            launch.mTargetLocation = destination->GetLocation();
        }
    }
    if (args.GetBool("FireFromTarget", false) && launch.mTarget != nullptr)
        launch.mPoint = launch.mTarget->GetLocation();
    // Added after FireFromTarget has been settled, so the offset applies to whichever start was
    // chosen, owner or target.
    launch.mPoint += Vector2(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));

    const float angle = args.GetFloat("Angle", kSpawnNoAngle);
    // A given angle is in degrees and beats the target; the owner's facing is the last resort. As
    // -1 means "not given", a script that wants that direction has to pass 359.
    if (angle != kSpawnNoAngle)
        launch.mAngle = angle * kSpawnDegreesToRadians;
    else if (launch.mTargetLocation != Vector2())
        launch.mAngle = AngleTo(launch.mPoint, launch.mTargetLocation);
    else
        launch.mAngle = owner.GetAngle();

    const float barrelLength = args.GetFloat("BarrelLength", 0.0f);
    const bool requireLineOfSight = args.GetBool("RequireLoS", false);
    // The barrel points along the launch angle, so this cannot move above the choice of the angle.
    launch.mPoint += ProjectileManager::GetBarrelOffset(&owner, barrelLength, launch.mAngle, requireLineOfSight);

    const char* marker = args.GetString("SpawnFromMarker", "");
    if (marker != nullptr && *marker != '\0')
    {
        // The marker replaces the point outright, dropping the offset, the barrel and
        // FireFromTarget. The angle still stems from the earlier point unless
        // MarkerPersistsAngleToTarget aims again from the marker.
        launch.mPoint = owner.GetPointLocation(HashGuid(marker).GetId());
        if (args.GetBool("MarkerPersistsAngleToTarget", false))
            launch.mAngle = AngleTo(launch.mPoint, launch.mTargetLocation);
    }
    return launch;
}

}  // namespace

int32_t ScriptAction::SpawnUnit(ScriptActionArgs& args)
{
    const bool supported = args.HasKey("DestinationId") && args.HasKey("Name") && !args.HasKey("Names") &&
                           !args.HasKey("Ids") && !args.HasKey("DestinationName") && !args.HasKey("DestinationNames");
    LuaAssert(args, supported, "Unsupported SpawnUnit lookup");
    const HashGuid name = args.GetHashGuid("Name", HashGuid());
    const bool requireValidLocation = args.GetBool("RequireValidLocation", false);
    World* world = World::Instance();
    // The key being present is not enough: a DestinationId that is not a number also ends the call
    // with -1.
    if (world == nullptr || args.mTable.GetType("DestinationId") != LuaValueType::Number)
        return -1;
    Thing* destination = world->GetThing(args.GetInt("DestinationId", -1));
    if (!LuaAssert(args, destination != nullptr, "No destination trying to spawn a %s", name.c_str()))
        return -1;
    // The destination's own point decides, whatever the offset: no unit may stand on it and no
    // obstacle that stops units may hold it.
    const Vector2 point = destination->GetLocation();
    if (requireValidLocation &&
        (!Obstacle::IsAreaFree(point) || GridManager::IsLocationBlocked(point, false, true, true, false, false, false)))
        return -1;
    const Vector2 location = point + Vector2(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    if (!CheckSpawnLocation(args, location, name.c_str()))
        return -1;
    // Looked up after the checks, so a refused spawn does not leave a new group behind. An empty
    // or missing Group gives no group.
    const HashGuid group = SpawnGroupOf(args.GetString("Group", ""));
    std::vector<HashGuid> groupNames;
    // These are the destination's groups, handed over besides the one named by Group.
    if (args.GetBool("InheritGroupNames", false))
        groupNames = destination->mGroupNames;
    const Unit* unit = UnitManager::CreateEnemyUnitByName(name, location, groupNames, group, false, nullptr);
    return unit != nullptr ? unit->mId : -1;
}

// Re-initialises each unit among the destinations from the data of the first name, keeping it
// where it stands.
int32_t ScriptAction::InitUnit(ScriptActionArgs& args)
{
    if (args.GetNames().empty())
        return -1;
    const HashGuid name(args.GetNames().front().c_str());
    std::unordered_set<Thing*> targets;
    args.GetDestinationThingIds(targets);
    for (Thing* thing : targets)
    {
        Unit* unit = thing->cast<Unit>();
        UnitData* data = unit != nullptr ? GameDataManager::GetUnitData(name) : nullptr;
        // One test covers two cases: the thing is not a unit, or no unit data has that name. The
        // other targets are still handled.
        if (data == nullptr)
            continue;
        const SpawnKeptPlace kept(*unit);
        // The unit's own entity, map thing and location go back in, so it stays the same entity in
        // the same place. The snapshot must be taken before this line and restored after it.
        unit->Init(unit->mEntity, data, unit->GetMapThing(), unit->GetLocation());
        kept.RestoreTo(*unit);
    }
    return -1;
}

// Settles the location first, then creates the obstacle, then applies the optional changes to it.
// A return of -1 comes before anything was created or because creation failed.
int32_t ScriptAction::SpawnObstacle(ScriptActionArgs& args)
{
    LuaAssert(args, args.GetDestinationNames().empty(), "DestinationNames not supported by ScriptAction::SpawnObstacle");
    const Vector2 offset(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    const float offsetZ = args.GetFloat("OffsetZ", 0.0f);
    World* world = World::Instance();
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (args.GetNames().empty() || world == nullptr || obstacles == nullptr)
        return -1;
    const HashGuid name(args.GetNames().front().c_str());
    const bool useScreenLocation = args.GetBool("UseScreenLocation", false);

    // The mean of the destinations; an id without a thing counts in the divisor and adds nothing.
    const std::vector<int32_t>& destinationIds = args.GetDestinationIds();
    // LocationX and LocationY count only without destination ids; otherwise the mean below
    // overwrites them.
    Vector2 location(args.GetFloat("LocationX", 0.0f), args.GetFloat("LocationY", 0.0f));
    float scale = 1.0f;
    Thing* attachTarget = nullptr;
    if (!destinationIds.empty())
    {
        Vector2 locationSum;
        float scaleSum = 0.0f;
        for (int32_t id : destinationIds)
        {
            Thing* destination = world->GetThing(id);
            if (destination == nullptr)
                continue;
            Vector2 point = destination->GetLocation();
            // A destination that already uses screen coordinates is not converted a second time.
            if (useScreenLocation && !destination->mUseScreenLocation)
                point = Camera::Instance().WorldToScreen(point);
            locationSum += point;
            scaleSum += destination->GetScale();
            // An attachment goes to the first destination found, although the location is the mean
            // of several.
            if (attachTarget == nullptr)
                attachTarget = destination;
        }
        const float count = static_cast<float>(destinationIds.size());
        // With three ids of which two are found, at x = 300 and x = 600, the result is 900 / 3 =
        // 300. The scale is divided by the same count.
        location = locationSum / count;
        scale = scaleSum / count;
    }
    location += offset;

    if (args.GetBool("ForceToValidLocation", false))
    {
        const Vector2 free =
            GridManager::FindClosestNonBlockedLocation(location, kSpawnValidLocationAttempts, false, true, true, true);
        // The zero vector means the search found no free place. The obstacle then goes to the
        // blocked point after all, unless SkipIfBlocked is set, which has no effect without
        // ForceToValidLocation.
        if (free != Vector2())
            location = free;
        else if (args.GetBool("SkipIfBlocked", false))
            return -1;
    }
    if (!CheckSpawnLocation(args, location, name.c_str()) ||
        !LuaAssert(args, IsFinite(offsetZ), "Spawn height of %s is not finite", name.c_str()))
        return -1;

    // Unlike a unit, an obstacle without a Group parameter goes into "Default".
    const HashGuid group = SpawnGroupOf(args.GetString("Group", "Default"));
    uint32_t handle = 0;
    obstacles->Create(handle, name, location, {}, group, args.GetBool("TriggerOnSpawn", true));
    // The handle starts at 0 and Create fills it in, so 0 here means that no obstacle was made.
    Obstacle* obstacle = handle != 0 ? obstacles->GetObstacle(handle) : nullptr;
    if (obstacle == nullptr)
    {
        LuaAssert(args, false, "Unable to spawn: %s", name.c_str());
        return -1;
    }

    LuaTable attachedTable;
    if (args.mTable.TryGetTable("AttachedTable", attachedTable))
        obstacle->mScriptTable = attachedTable;
    obstacle->ScaleParallax(scale);
    obstacle->OffsetZLocation(offsetZ, true);
    if (useScreenLocation)
        obstacle->SetProperty(ScriptActionType::DrawScreenRelative, args);
    // Asked about the obstacle's final location, after creation. The obstacle is only marked dead:
    // the steps below still run and its id is still returned.
    if (args.GetBool("DestroyIfBlocked", false) &&
        GridManager::IsLocationBlocked(obstacle->GetLocation(), false, true, true, true, false, true))
        obstacle->MarkDead();
    if (args.GetBool("Attach", false))
    {
        // The obstacle is attached with the script's offset, not with its distance from the
        // target.
        if (attachTarget != nullptr)
            obstacle->AttachTo(attachTarget, offset);
        else
            LuaAssert(args, false,
                      "[SpawnObstacle] Trying to attach obstacle to nonexisting object. Name = %s, DestinationIds[0] = %d",
                      name.c_str(), destinationIds.empty() ? -1 : destinationIds.front());
    }
    if (args.GetBool("SortById", false) && obstacle->mSortMode != SortMode::Id)
    {
        if (ThingData* data = obstacle->GetData())
            data->mDef.mSortMode = SortMode::Id;
        obstacle->mSortMode = SortMode::Id;
        // Comes last so that the sort key is worked out from the new mode.
        obstacle->UpdateSortKey();
    }
    return obstacle->mId;
}

int32_t ScriptAction::InitObstacle(ScriptActionArgs& args)
{
    if (args.GetNames().empty())
        return -1;
    const HashGuid name(args.GetNames().front().c_str());
    std::unordered_set<Thing*> targets;
    args.GetDestinationThingIds(targets);
    for (Thing* thing : targets)
    {
        Obstacle* obstacle = thing->cast<Obstacle>();
        const ObstacleData* data = obstacle != nullptr ? GameDataManager::GetObstacleData(name) : nullptr;
        if (data == nullptr)
            continue;
        const SpawnKeptPlace kept(*obstacle);
        // SpawnKeptPlace covers what things in general have. These links between obstacles exist
        // on obstacles alone, so they are saved and put back separately.
        const std::vector<uint32_t> children = obstacle->mChildren;
        const uint32_t parentHandle = obstacle->mParentHandle;
        const uint32_t childIndex = obstacle->mChildIndex;
        // The obstacle keeps its handle, so handles held elsewhere still lead to it. No group is
        // passed, because its groups return with RestoreTo.
        obstacle->Init(obstacle->mEntity, obstacle->mHandle, data, obstacle->GetMapThing(), obstacle->GetLocation(), {},
                       HashGuid());
        kept.RestoreTo(*obstacle);
        obstacle->mChildren = children;
        obstacle->mParentHandle = parentHandle;
        obstacle->mChildIndex = childIndex;
        // Called once everything is back in place, so that whatever reacts to the change sees the
        // restored id, groups and links.
        obstacle->OnChanged();
    }
    return -1;
}

// Runs in three stages: checks and launch point, then creation and changes to the projectile's own
// data, then firing and the changes that need a launched projectile. It answers -1 when a check,
// the creation or the firing fails.
int32_t ScriptAction::CreateProjectileFromUnit(ScriptActionArgs& args)
{
    LuaAssert(args, args.HasKey("Id") && args.HasKey("Name"), "Unsupported CreateProjectileFromUnit lookups");
    World* world = World::Instance();
    if (world == nullptr || args.mTable.GetType("Id") != LuaValueType::Number)
        return -1;
    Thing* ownerThing = world->GetThing(args.GetInt("Id", -1));
    Unit* owner = ownerThing != nullptr ? ownerThing->cast<Unit>() : nullptr;
    if (owner == nullptr)
        return -1;
    const HashGuid name = args.GetHashGuid("Name", HashGuid());
    const ProjectileData* data = GameDataManager::GetProjectileData(name);
    if (!LuaAssert(args, data != nullptr, "Projectile does not exist: %s", name.c_str()))
        return -1;
    // Counted before the new one is made: with a cap of 3 and 3 in flight the call is refused. It
    // also comes before the fizzling below, so a full cap refuses the launch instead of making
    // room.
    if (args.HasKey("ProjectileCap") &&
        static_cast<int64_t>(ProjectileManager::CountProjectilesByName(name)) >= args.GetInt("ProjectileCap", 0))
        return -1;

    // The launch is worked out before anything is made, so that a point that is not finite
    // creates nothing.
    SpawnLaunch launch = ComputeLaunch(args, *owner);
    if (!CheckSpawnLocation(args, launch.mPoint, name.c_str()) ||
        !LuaAssert(args, std::isfinite(launch.mAngle), "Launch angle of %s is not finite", name.c_str()))
        return -1;

    // Placed after the checks, so a launch they refuse does not cost an existing projectile.
    if (args.HasKey("FizzleOldestProjectileCount"))
        FizzleOldestProjectiles(name, args.GetInt("FizzleOldestProjectileCount", 0));
    Projectile* projectile = ProjectileManager::CreateProjectile(*data);
    if (projectile == nullptr)
        return -1;
    ProjectileData& ownData = projectile->mProjectileData;
    // The script's values go in before the launch is built, because the type, speed and damage
    // multiplier read below may come from them. Unknown keys are reported for ThingProperties but
    // not for DataProperties.
    ApplySpawnProperties(args.GetTable("DataProperties", LuaTable()), &ownData, false);
    ApplySpawnProperties(args.GetTable("ThingProperties", LuaTable()), ownData.GetThingData(), true);

    FireRequest request;
    request.OwnerId = owner->mId;
    request.Angle = launch.mAngle;
    request.Origin = launch.mPoint;
    // The target is passed on only if a handle made from it leads back to a live thing; otherwise
    // the request keeps its default target.
    if (launch.mTarget != nullptr && ThingHandle(launch.mTarget, launch.mTarget->mEntity).Get() != nullptr)
        request.Target = ThingHandle(launch.mTarget, launch.mTarget->mEntity);
    // A lobbed projectile needs a place to land. Without a target location it gets one along the
    // launch angle, Range units away or 100 if none is given.
    if (launch.mTargetLocation != Vector2())
        request.TargetLocation = launch.mTargetLocation;
    else if (ownData.mDef.mType == ProjectileType::LOB)
        request.TargetLocation = OffsetByAngle(launch.mPoint, launch.mAngle, args.GetFloat("Range", 100.0f));

    const float speedMultiplier = args.GetFloat("SpeedMultiplier", 1.0f);
    const float damageMultiplier = args.GetFloat("DamageMultiplier", 1.0f);
    // Has to happen before firing, so that the launch sees the scaled speed. The maximum speed is
    // scaled separately on the launched projectile further down.
    ownData.mDef.mSpeed *= speedMultiplier;
    // An instant projectile reads its damage multiplier from its data while it is launched.
    const bool instant = ownData.mDef.mType == ProjectileType::INSTANT;
    // Kept so that the script's multiplier stands in the data during the launch only; the old
    // value is put back once MultiplyDamage has been called.
    const float dataDamageMultiplier = ownData.mDef.mDamageMultiplier;
    if (instant)
        ownData.mDef.mDamageMultiplier = damageMultiplier;

    const char* weaponName = args.GetString("WeaponName", "");
    // No weapon name means a null weapon, which skips the volley and blast radius steps at the
    // end.
    Weapon* weapon = weaponName != nullptr && *weaponName != '\0' ? owner->mWeapons.GetWeapon(HashGuid(weaponName))
                                                                   : nullptr;
    if (!ProjectileManager::FireProjectile(projectile, weapon, launch.mPoint, request, 0, -1, nullptr))
        return -1;

    const float speedScaleY = projectile->mProjectileData.mDef.mSpawnsSpeedModifierScaleY;
    // Blends between full speed sideways and the scaled speed straight up or down. With a scale of
    // 0.5 the factor is 1 at 0 degrees, 0.75 at 30 and 0.5 at 90.
    if (speedScaleY > 0.0f)
        projectile->MultiplySpeed(1.0f + std::fabs(std::sin(launch.mAngle)) * (speedScaleY - 1.0f));
    if (projectile->mProjectileData.mDef.mAttachToOwner)
    {
        // Worked out again because the attachment takes an offset from the owner, while the launch
        // point is a place in the world that may also contain the script's offset or a marker.
        const Vector2 barrel = ProjectileManager::GetBarrelOffset(owner, args.GetFloat("BarrelLength", 0.0f),
                                                                  launch.mAngle, args.GetBool("RequireLoS", false));
        projectile->AttachTo(owner, barrel);
        if (const ThingData* thingData = projectile->mProjectileData.GetThingData())
            projectile->mAttachOffsetZ = thingData->mDef.mOffsetZ;
    }
    projectile->MultiplyDamage(damageMultiplier);
    if (instant)
        projectile->mProjectileData.mDef.mDamageMultiplier = dataDamageMultiplier;
    projectile->MultiplyMaxSpeed(speedMultiplier);
    projectile->MultiplyScale(args.GetFloat("ScaleMultiplier", 1.0f), true);
    projectile->mBlastRadiusModifier *= args.GetFloat("BlastRadiusModifier", 1.0f);
    // The script can add the traitor mark but not remove one that is already set.
    projectile->mOwnerIsTraitor = projectile->mOwnerIsTraitor || args.GetBool("FiredByTraitor", false);
    if (args.HasKey("HitByImpactId"))
    {
        Thing* hit = world->GetThing(args.GetInt("HitByImpactId", -1));
        // The unit is entered by its entity's word as one this projectile has already hit. Other
        // kinds of things are ignored.
        if (hit != nullptr && hit->cast<Unit>() != nullptr)
            projectile->mHitThings.push_back(hit->mEntity.ToWord());
    }
    if (weapon != nullptr)
    {
        projectile->mVolley = weapon->mVolley;
        // Multiplies on top of the script's BlastRadiusModifier: 1.5 from the script and 2 from
        // the gun give 3 times the starting value. Weapons that are not guns add only their
        // volley.
        if (weapon->cast<GunWeapon>() != nullptr)
            projectile->mBlastRadiusModifier *= weapon->GetBlastRadiusMultiplier(true);
    }
    // Left until the scale and the blast radius modifier have their final values.
    projectile->ApplyAnimationRadius();
    return projectile->mId;
}

}  // namespace vel
