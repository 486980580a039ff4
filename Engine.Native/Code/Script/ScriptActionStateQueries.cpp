// The yes/no questions scripts ask about things and units. Each names its targets by one of four
// roads (the cached ids, the things of ids and groups, a single "Id", or the raw "Id"/"Ids") and
// changes nothing; a failed argument assertion still lets the query answer.
#include "Code/Script/ScriptAction.h"

#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptQueryGeometry.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// Resolves script arguments to things, units or input controls and reduces what it finds to one
// answer. Queries over several targets mean "at least one": the loop stops at the first match, and
// an empty set gives false. Single-target queries check each pointer before following it, so a
// missing thing or component also ends in the negative answer. The two input queries look at
// player 0 instead of at things in the world.
template <typename Test>
bool AnyStateQueryThing(ScriptActionArgs& args, Test&& test)
{
    // A set holds each thing once, so one reached through both an id and a group is tested a
    // single time. Its order is unspecified, so tests must not depend on which thing comes first.
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        if (test(*thing))
            return true;
    }
    return false;
}

// The thing of "Id"; a missing key is asserted and read as 0, which names no thing.
Thing* SingleStateQueryThing(ScriptActionArgs& args, const char* action)
{
    LuaAssert(args, args.HasKey("Id"), "%s works only on a single target", action);
    return World::FindThing(args.GetInt("Id", 0));
}

// Works from ids alone, without the group lookup of AnyStateQueryThing. An id that finds nothing
// or finds a thing that is no unit is skipped, and the remaining ids still count.
bool AnyRawStateQueryUnit(const ScriptActionArgs& args, const std::function<bool(const Unit&)>& test)
{
    for (int32_t id : ReadScriptQueryRawIds(args))
    {
        // FindThing's result goes into the cast unchecked, so the null test below covers both an
        // unknown id and a thing of another kind.
        const Unit* unit = cast<Unit>(World::FindThing(id));
        if (unit != nullptr && test(*unit))
            return true;
    }
    return false;
}

// The four menu directions by name (exact case), else the control of that name; a name that is
// no control is not held.
bool IsStateQueryControlHeld(InputHandler& input, const std::string& name)
{
    // Direction names are compared before the control lookup, so a control registered as "Up"
    // could not be reached from here.
    if (name == "Up")
        return input.IsNavigateUpHeld();
    if (name == "Down")
        return input.IsNavigateDownHeld();
    if (name == "Left")
        return input.IsNavigateLeftHeld();
    if (name == "Right")
        return input.IsNavigateRightHeld();
    const Control* control = Controls::GetControl(HashGuid(name.c_str()));
    return control != nullptr && input.IsControlDown(control);
}

// Looks at the presence of the keys, not their contents, so even an empty "Names" list trips the
// assertions of the callers.
bool HasStateQueryNames(const ScriptActionArgs& args)
{
    return args.HasKey("Name") || args.HasKey("Names");
}

}  // namespace

// One living target is enough: for ids 4 and 9, with 4 dead and 9 living, the answer is true. An
// id without a thing counts as not alive.
bool ScriptAction::IsAlive(ScriptActionArgs& args)
{
    LuaAssert(args, args.GetNames().empty(), "Names not supported by ScriptAction::IsAlive");
    for (int32_t id : args.GetIds())
    {
        const Thing* thing = World::FindThing(id);
        if (thing != nullptr && !thing->mDead)
            return true;
    }
    return false;
}

bool ScriptAction::IsInvulnerable(ScriptActionArgs& args)
{
    return AnyStateQueryThing(args, [](const Thing& thing) { return thing.IsInvulnerable(); });
}

// True as soon as one target cannot be targeted. With one targetable and one untargetable thing
// the answer is true, so false means that no untargetable thing was found, not that a target
// exists.
bool ScriptAction::IsUntargetable(ScriptActionArgs& args)
{
    return AnyStateQueryThing(args, [](const Thing& thing) { return !thing.IsTargetable(); });
}

bool ScriptAction::IsMoving(ScriptActionArgs& args)
{
    const Unit* unit = cast<Unit>(SingleStateQueryThing(args, "IsMoving"));
    return unit != nullptr && unit->mIsMoving;
}

// A thing without a physics component counts as not impulsing.
bool ScriptAction::IsImpulsing(ScriptActionArgs& args)
{
    return AnyStateQueryThing(
        args, [](const Thing& thing) { return thing.mPhysics != nullptr && !thing.mPhysics->IsStationary(); });
}

bool ScriptAction::IsLocationBlocked(ScriptActionArgs& args)
{
    const Thing* thing = SingleStateQueryThing(args, "IsLocationBlocked");
    if (thing == nullptr)
        return false;
    // Tests the spot where the thing stands. Without options, unit stopping, obstacles and the
    // pathfinder preference are on, while projectile stopping and the unit check are off. The
    // final false is fixed and cannot be set from a script.
    return GridManager::IsLocationBlocked(thing->GetLocation(), args.GetBool("StopsProjectiles", false),
                                          args.GetBool("StopsUnits", true), args.GetBool("CheckObstacles", true),
                                          args.GetBool("CheckUnits", false),
                                          args.GetBool("PathfindersPreferAvoid", true), false);
}

// Whether the thing could stand at its own location or at the location of "DestinationId"; the
// placement test moves nothing.
bool ScriptAction::IsLocationValid(ScriptActionArgs& args)
{
    Thing* thing = SingleStateQueryThing(args, "IsLocationValid");
    if (thing == nullptr)
        return false;
    Vector2 point = thing->GetLocation();
    int32_t destinationId = 0;
    // A "DestinationId" that finds no thing leaves point at the thing's own location, so the query
    // then answers for where it already stands.
    if (args.mTable.TryGetInt("DestinationId", destinationId))
    {
        if (const Thing* destination = World::FindThing(destinationId))
            point = destination->GetLocation();
    }
    // "UnitCheckPolygon" changes only this second check type; the first one passed to MoveTo is
    // Polygon in either case.
    const CollisionCheckType unitCheck = args.GetBool("UnitCheckPolygon", false)
                                             ? CollisionCheckType::Polygon
                                             : CollisionCheckType::PolygonContainsPoint;
    return thing->MoveTo(point, CollisionCheckType::Polygon, unitCheck, false, args.GetBool("CheckObstacles", true),
                         args.GetBool("CheckUnits", false));
}

bool ScriptAction::IsUseable(ScriptActionArgs& args)
{
    const Thing* thing = SingleStateQueryThing(args, "IsUseable");
    return thing != nullptr && thing->mInteract != nullptr && thing->mInteract->IsUseable();
}

bool ScriptAction::IsHorizontallyFlipped(ScriptActionArgs& args)
{
    const Thing* thing = SingleStateQueryThing(args, "IsHorizontallyFlipped");
    return thing != nullptr && thing->mBody != nullptr && thing->mBody->IsFlippedHorizontally();
}

// Things that are not units are passed over, so a group holding only such things is not idle.
bool ScriptAction::IsIdle(ScriptActionArgs& args)
{
    return AnyStateQueryThing(args, [](const Thing& thing) {
        const Unit* unit = cast<Unit>(&thing);
        return unit != nullptr && unit->IsIdle();
    });
}

bool ScriptAction::CanAttack(ScriptActionArgs& args)
{
    LuaAssert(args, !HasStateQueryNames(args), "CanAttack does not support Names");
    return AnyRawStateQueryUnit(args, [](const Unit& unit) { return unit.mStatus.CanAttack(false); });
}

bool ScriptAction::CanMove(ScriptActionArgs& args)
{
    LuaAssert(args, !HasStateQueryNames(args), "Unsupported CanMove lookups");
    return AnyRawStateQueryUnit(args, [](const Unit& unit) { return unit.mStatus.CanMove(false); });
}

bool ScriptAction::IsCharmed(ScriptActionArgs& args)
{
    LuaAssert(args, !HasStateQueryNames(args), "Unsupported IsCharmed lookups");
    return AnyRawStateQueryUnit(args, [](const Unit& unit) { return unit.mStatus.mCharmed; });
}

bool ScriptAction::IsInputAllowed(ScriptActionArgs&)
{
    const Player* player = PlayerManager::Instance().GetPlayer(0);
    return player != nullptr && player->IsInputAllowed();
}

bool ScriptAction::IsControlDown(ScriptActionArgs& args)
{
    PlayerManager& players = PlayerManager::Instance();
    // The input handler is requested only once player 0 is known to exist; without either one, no
    // control counts as held.
    InputHandler* input = players.GetPlayer(0) != nullptr ? players.GetInput(0) : nullptr;
    if (input == nullptr)
        return false;
    // The names are alternatives, not a combination: "Up" and "Left" together give true when just
    // one is held. No names give false.
    for (const std::string& name : args.GetNames())
    {
        if (IsStateQueryControlHeld(*input, name))
            return true;
    }
    return false;
}

float ScriptAction::GetCharmDuration(ScriptActionArgs& args)
{
    const Unit* unit = cast<Unit>(SingleStateQueryThing(args, "GetCharmDuration"));
    // The stored time is read only while the charm flag is set, so a leftover value is not
    // reported. 0 therefore also stands for a missing thing or one that is no unit.
    return unit != nullptr && unit->mStatus.mCharmed ? unit->mStatus.mCharmTime : 0.0f;
}

}  // namespace vel
