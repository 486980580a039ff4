// The wait registrations: each checks the target keys its condition can use (a wrong key is a
// script fault, reported, and the wait is registered all the same) and hands its condition, a copy
// of the arguments and the "Timeout" to the world, whose wait tests the condition from the next
// game-event step on.
#include "Code/Script/ScriptAction.h"

#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <cfloat>
#include <initializer_list>

namespace vel
{

namespace
{

bool HasAnyWaitKey(const ScriptActionArgs& args, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
    {
        if (args.HasKey(key))
            return true;
    }
    return false;
}

// Only the two outside-distance waits carry a label: the debug overlay names their rings by it.
void RegisterScriptWait(ScriptActionArgs& args, bool (*condition)(CachedScriptActionArgs&, float),
                        const char* label = "")
{
    World* world = World::Instance();
    const float timeout = args.GetFloat("Timeout", FLT_MAX);
    if (world == nullptr)
    {
        VEL_LOG(kLogError, "A script wait was asked for with no world to run it; nobody will be notified");
        return;
    }
    world->AddScriptUpdateEvent(condition, args, timeout, label);
}

}  // namespace

void ScriptAction::NotifyOnStopped(ScriptActionArgs& args)
{
    LuaAssert(args, args.GetNames().empty() && args.GetDestinationNames().empty(),
              "Names not supported by NotifyOnStopped");
    RegisterScriptWait(args, &NotifyOnStoppedCondition);
}

void ScriptAction::NotifyOnRotationComplete(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Name", "Names", "Ids"}),
              "NotifyOnRotationComplete does not support Names or multiple Ids");
    RegisterScriptWait(args, &NotifyOnRotationCompleteCondition);
}

void ScriptAction::NotifyWithinDistance(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Name", "Names", "DestinationName", "DestinationNames"}),
              "NotifyWithinDistance does not support Names");
    RegisterScriptWait(args, &NotifyWithinDistanceCondition);
}

void ScriptAction::NotifyWithinDistanceAny(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Names", "Name", "Id", "DestinationName", "DestinationId"}),
              "NotifyWithinDistanceAny does not support single target/destination things, or Names");
    RegisterScriptWait(args, &NotifyWithinDistanceAnyCondition);
}

void ScriptAction::NotifyOutsideDistance(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Name", "Names", "DestinationName", "DestinationNames"}),
              "NotifyOutsideDistance does not support Names");
    RegisterScriptWait(args, &NotifyOutsideDistanceCondition, "NotifyOutsideDistance");
}

void ScriptAction::NotifyOutsideDistanceAll(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Name", "Names"}), "NotifyOutsideDistanceAll does not support Names");
    RegisterScriptWait(args, &NotifyOutsideDistanceAllCondition, "NotifyOutsideDistanceAll");
}

void ScriptAction::NotifyOnCollide(ScriptActionArgs& args)
{
    LuaAssert(args,
              !args.GetIds().empty() && (!args.GetDestinationIds().empty() || !args.GetDestinationNames().empty()),
              "NotifyOnCollide call error");
    RegisterScriptWait(args, &NotifyOnCollideCondition);
}

void ScriptAction::NotifyNotColliding(ScriptActionArgs& args)
{
    LuaAssert(args, !args.GetIds().empty() && !args.GetDestinationIds().empty(),
              "NotifyNotColliding does not support Names");
    RegisterScriptWait(args, &NotifyNotCollidingCondition);
}

void ScriptAction::NotifyOnAllDead(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Id", "Name", "Names"}),
              "NotifyOnAllDead does not support Name, Names or a single Id");
    RegisterScriptWait(args, &NotifyOnAllDeadCondition);
}

void ScriptAction::NotifyOnProjectilesDead(ScriptActionArgs& args)
{
    LuaAssert(args, args.GetIds().empty(), "NotifyOnProjectilesDead supports only Name");
    RegisterScriptWait(args, &NotifyOnProjectilesDeadCondition);
}

void ScriptAction::NotifyOnPlayerInput(ScriptActionArgs& args)
{
    RegisterScriptWait(args, &NotifyOnPlayerInputCondition);
}

void ScriptAction::NotifyOnInputAllowed(ScriptActionArgs& args)
{
    RegisterScriptWait(args, &NotifyOnInputAllowedCondition);
}

void ScriptAction::NotifyOnControlPressed(ScriptActionArgs& args)
{
    RegisterScriptWait(args, &NotifyOnControlPressedCondition);
}

void ScriptAction::NotifyOnControlReleased(ScriptActionArgs& args)
{
    RegisterScriptWait(args, &NotifyOnControlReleasedCondition);
}

void ScriptAction::NotifyOnInteract(ScriptActionArgs& args)
{
    LuaAssert(args,
              !args.GetIds().empty() && args.GetDestinationIds().empty() && args.GetNames().empty() &&
                  args.GetDestinationNames().empty(),
              "NotifyOnInteract support only Ids");
    RegisterScriptWait(args, &NotifyOnInteractCondition);
}

void ScriptAction::NotifyOnAnimationTimeRemaining(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Ids", "Name", "Names"}),
              "NotifyOnAnimationTimeRemaining does not support Names or multiple Ids");
    RegisterScriptWait(args, &NotifyOnAnimationTimeRemainingCondition);
}

void ScriptAction::NotifyOnFramePassed(ScriptActionArgs& args)
{
    RegisterScriptWait(args, &NotifyOnFramePassedCondition);
}

void ScriptAction::NotifyOnEffectExpired(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Ids", "Name", "Names"}),
              "NotifyOnEffectExpired does not support Names or multiple Ids");
    RegisterScriptWait(args, &NotifyOnEffectExpiredCondition);
}

void ScriptAction::NotifyOnCanAttack(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Ids", "Name", "Names"}),
              "NotifyOnCanAttack does not support Names or multiple Ids");
    RegisterScriptWait(args, &NotifyOnCanAttackCondition);
}

void ScriptAction::NotifyOnWeaponCharge(ScriptActionArgs& args)
{
    LuaAssert(args, !HasAnyWaitKey(args, {"Ids", "Name", "Names"}),
              "NotifyOnWeaponCharge does not support Names or multiple Ids");
    RegisterScriptWait(args, &NotifyOnWeaponChargeCondition);
}

}  // namespace vel
