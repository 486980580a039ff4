// Where things are, how high, how fast and which way they face, the angle between two groups of
// things and whether one sees the other. Means are taken over the things found; the speed and
// angle sums are divided by the ids asked for, so an id that names nothing lowers the answer.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptQueryGeometry.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// 180 divided by pi. It is a double, so a product with it is worked out in double precision and
// narrowed to float once at the end.
constexpr double kLocationQueryDegreesPerRadian = 57.29577951308232;

// "Id" when it reads as a number, else the entries of the list up to the first that does not.
std::vector<int32_t> ReadLocationQueryIds(const ScriptActionArgs& args, const char* single, const char* list)
{
    // A number under the single key wins and the list is then not read at all, so a script that
    // gives both gets only the one id.
    int32_t id = 0;
    if (args.mTable.TryGetInt(single, id))
        return {id};
    std::vector<int32_t> ids;
    const LuaTable entries = args.GetTable(list, LuaTable());
    // Lua lists start at 1 and the walk ends at the first gap: {5, 7, nil, 9} gives 5 and 7, and
    // the 9 is never reached.
    for (int32_t index = 1; entries.TryGetIntAt(index, id); ++index)
        ids.push_back(id);
    return ids;
}

// Looks only at whether a key is present, on the source or the destination side. The callers work
// from id keys alone, so they use this to report a script that passes names.
bool HasLocationQueryNames(const ScriptActionArgs& args)
{
    return args.HasKey("Name") || args.HasKey("Names") || args.HasKey("DestinationName") ||
           args.HasKey("DestinationNames");
}

}  // namespace

// The answer table is made before any lookup, so that every exit has one to hand back. A result
// without "X" and "Y" means that no id was found.
LuaTable ScriptAction::GetLocation(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("LocationTable");
    const bool isProjectile = args.GetBool("IsProjectile", false);
    const bool checkInactive = args.GetBool("CheckInactive", false);
    World* world = World::Instance();
    Vector2 sum;
    int32_t count = 0;
    for (int32_t id : args.GetIds())
    {
        // Each id is looked up in one place only, with no fallback to the others: "IsProjectile"
        // comes before "CheckInactive", and the live things are asked only when both are false.
        if (isProjectile)
        {
            if (const Projectile* projectile = ProjectileManager::GetProjectile(id))
            {
                sum = sum + projectile->GetLocation();
                ++count;
            }
        }
        else if (checkInactive)
        {
            // An inactive map thing answers with the location in its definition. The world can be
            // absent here, and then nothing is counted.
            if (const MapThing* mapThing = world != nullptr ? world->GetInactiveMapThing(id) : nullptr)
            {
                sum = sum + mapThing->mDef.mLocation;
                ++count;
            }
        }
        else if (const Thing* thing = World::FindThing(id))
        {
            sum = sum + thing->GetLocation();
            ++count;
        }
    }
    // Keeps the division below from running on a count of zero. With three ids of which two are
    // found, at (0, 0) and (10, 4), the count is 2 and the answer is (5, 2).
    if (count == 0)
        return table;
    const Vector2 mean = sum / static_cast<float>(count);
    table.SetDouble("X", mean.x);
    table.SetDouble("Y", mean.y);
    return table;
}

// "PlayerIndex" counts players from 1. A slot outside the players' slots is a script fault and
// answers the empty table, as a slot without a player or a player without a cursor does.
LuaTable ScriptAction::GetCursorWorldLocation(ScriptActionArgs& args)
{
    const LuaTable table = ScriptManager::LuaInterface.CreateGlobalTable("LocationTable");
    // From here on the slot counts from 0; the message adds the 1 back so that it shows the
    // script's own number.
    const int32_t slot = args.GetInt("PlayerIndex", 1) - 1;
    if (!LuaAssert(args, slot >= 0 && slot < PlayerManager::kMaxPlayers, "PlayerIndex %d names no player slot",
                   slot + 1))
        return table;
    if (PlayerManager::Instance().GetPlayer(slot) == nullptr)
        return table;
    // The range check above has to come before this cast: a slot of -1 would turn into 255, and
    // 256 into 0, another player's slot.
    const PlayerCursor* cursor = CursorManager::GetCursor(static_cast<uint8_t>(slot));
    if (cursor == nullptr)
        return table;
    const Vector2 position = cursor->GetWorldPosition();
    table.SetDouble("X", position.x);
    table.SetDouble("Y", position.y);
    return table;
}

// Averages over the set of things, so a thing counts once however many ids lead to it, and the
// divisor is the number of things, not of ids as in GetVelocity.
float ScriptAction::GetZLocation(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    if (things.empty())
        return 0.0f;
    float sum = 0.0f;
    for (const Thing* thing : things)
        sum += thing->GetZLocation();
    return sum / static_cast<float>(things.size());
}

// A mean of speeds, not the speed of the mean velocity: two things moving in opposite directions
// at 100 answer 100, not 0.
float ScriptAction::GetVelocity(ScriptActionArgs& args)
{
    const std::vector<int32_t>& ids = args.GetIds();
    if (ids.empty())
        return 0.0f;
    float sum = 0.0f;
    for (int32_t id : ids)
    {
        // A thing without physics adds nothing but still counts in the divisor: one thing at speed
        // 300 and one without physics answer 150.
        const Thing* thing = World::FindThing(id);
        if (thing != nullptr && thing->mPhysics != nullptr)
            sum += Vector2Length(thing->mPhysics->mVelocity);
    }
    return sum / static_cast<float>(ids.size());
}

// Sums the angles in radians and converts the mean once at the end. A single thing facing pi/2
// answers 90 degrees; with a second id that names nothing the answer drops to 45.
float ScriptAction::GetAngle(ScriptActionArgs& args)
{
    const std::vector<int32_t>& ids = args.GetIds();
    if (ids.empty())
        return 0.0f;
    float sum = 0.0f;
    for (int32_t id : ids)
    {
        if (const Thing* thing = World::FindThing(id))
            sum += thing->GetAngle();
    }
    return static_cast<float>(sum / static_cast<float>(ids.size()) * kLocationQueryDegreesPerRadian);
}

float ScriptAction::GetAngleBetween(ScriptActionArgs& args)
{
    // The result is not used: a lookup by name is reported, and the query then goes on with
    // whatever the id keys give.
    LuaAssert(args, !HasLocationQueryNames(args), "Unsupported GetAngleBetween lookup");
    Vector2 source;
    if (!ScriptQueryCentreOfIds(ReadLocationQueryIds(args, "Id", "Ids"), false, false, source))
        return -1.0f;
    Vector2 destination;
    ScriptQueryCentreOfIds(ReadLocationQueryIds(args, "DestinationId", "DestinationIds"), false, false, destination);
    // Two centres on the same point have no direction between them, so this answers -1 just as a
    // source that is not found does.
    if (source.x == destination.x && source.y == destination.y)
        return -1.0f;
    return static_cast<float>(AngleTo(source, destination) * kLocationQueryDegreesPerRadian);
}

// The early exits are not alike: without a source nothing can see, so the answer is false, while a
// missing destination or one on the same point leaves nothing to block the view and answers true.
bool ScriptAction::HasLineOfSight(ScriptActionArgs& args)
{
    LuaAssert(args, !HasLocationQueryNames(args), "Unsupported HasLineOfSight lookup");
    Vector2 source;
    if (!ScriptQueryCentreOfIds(ReadLocationQueryIds(args, "Id", "Ids"), false, false, source))
        return false;
    Vector2 destination;
    // Filled by the destination query along with the centre, and passed on to both grid checks
    // below.
    Thing* target = nullptr;
    if (!ScriptQueryCentreOfIds(ReadLocationQueryIds(args, "DestinationId", "DestinationIds"), false, false, destination, &target))
        return true;
    if (source.x == destination.x && source.y == destination.y)
        return true;
    const bool stopsProjectiles = args.GetBool("StopsProjectiles", false);
    const bool stopsUnits = args.GetBool("StopsUnits", false);
    // Blockers are searched for only when at least one of the two flags is set. With every option
    // left out the answer is true as soon as both centres are found.
    if ((stopsProjectiles || stopsUnits) &&
        GridManager::GetLineOfSightBlocker(source, destination, target, false, 0.0f, 0.0f, stopsProjectiles,
                                           stopsUnits) != nullptr)
        return false;
    // Units on the line matter only on request; then a single unit found there turns the answer to
    // false.
    if (!args.GetBool("PreferAvoidUnits", false))
        return true;
    return GridManager::GetUnitInLineOfSight(source, destination, 0.0f, target, true) == nullptr;
}

float ScriptAction::GetCameraZoom(ScriptActionArgs&)
{
    return Camera::Instance().GetZoom();
}

// The first player unit of the set whose lock (its current one, or one found around the controller's
// aim or its facing) is a living, targetable thing that, unless "StopsProjectiles" is false, stops
// projectiles. A "PlayerIndex" outside the players' slots is a script fault and answers 0, as an
// empty slot does.
int32_t ScriptAction::GetAutoLockId(ScriptActionArgs& args)
{
    // The set has no fixed order, so with several player units in it, which one is tried first is
    // not defined.
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        const PlayerUnit* unit = thing->cast<PlayerUnit>();
        if (unit == nullptr)
            continue;
        const float range = args.GetFloat("Range", 0.0f);
        const float arc = args.GetFloat("Arc", 0.0f);
        Thing* candidate = unit->mInput.mLockTarget.Get();
        // Compares squares to avoid a square root: with a range of 300, a lock 310 away gives
        // 96100 against 90000 and is dropped. At the default range of 0 only a lock on the very
        // same spot is kept.
        if (candidate != nullptr && Vector2LengthSquared(candidate->GetLocation() - unit->GetLocation()) > range * range)
            candidate = nullptr;
        if (args.GetBool("UseController", false))
        {
            const int32_t slot = args.GetInt("PlayerIndex", 1) - 1;
            // Reached only once a player unit is found. A bad or empty slot ends the whole action,
            // not just this unit's turn.
            if (!LuaAssert(args, slot >= 0 && slot < PlayerManager::kMaxPlayers, "PlayerIndex %d names no player slot",
                           slot + 1))
                return 0;
            PlayerManager& players = PlayerManager::Instance();
            if (players.GetPlayer(slot) == nullptr)
                return 0;
            Vector2 aim;
            if (const InputHandler* input = players.GetInput(slot))
                aim = input->GetLeftStick() + input->GetMoveVector();
            aim.y = -aim.y;
            // Without an input handler, or with the stick and move vector adding up to zero, there
            // is no direction to measure, so the unit's facing stands in.
            const float direction = aim.x == 0.0f && aim.y == 0.0f ? unit->GetAngle() : AngleTo(Vector2(), aim);
            // Replaces the current lock even when this search finds nothing; the search without an
            // aim angle below then gets its turn.
            candidate = unit->mInput.FindAutoLockTarget(range, arc, direction, true, false, HashGuid());
        }
        if (candidate == nullptr)
            candidate = unit->mInput.FindAutoLockTarget(range, arc, PlayerUnitInput::kNoAimAngle, true, false, HashGuid());
        // Also tests a current lock, which has only passed the distance check so far. A candidate
        // refused here or below is not replaced by another search for the same unit; the loop goes
        // on to the next thing.
        if (candidate == nullptr || candidate->mDead || !candidate->IsTargetable())
            continue;
        const ThingData* data = candidate->GetData();
        // A thing without data counts as one that does not stop projectiles, so it passes only
        // when the script turns the key off.
        if (args.GetBool("StopsProjectiles", true) && (data == nullptr || !data->mDef.mStopsProjectiles))
            continue;
        return candidate->mId;
    }
    return 0;
}

}  // namespace vel
