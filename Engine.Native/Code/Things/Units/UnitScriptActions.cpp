// The script actions a unit handles itself before passing them on to the thing.
#include "Code/Combat/Effects/Effect.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Owner name handed to the check in AngleTowardTarget.
constexpr const char* kUnitActionsOwner = "Unit";
// pi / 180, kept in double so that the product is rounded to float only once.
constexpr double kUnitActionRadiansPerDegree = 0.017453292519943295;
// The "Angle" of "SetAngle" and "SetGoalAngle" when a script gives none.
constexpr float kUnitActionNoAngle = -999999.0f;
// "SwitchAllegiance" charms for as long as a float can count.
constexpr float kSwitchAllegianceCharmTime = FLT_MAX;

// Scripts give degrees and the unit works in radians: an "Angle" of 90 becomes about 1.5708. The
// default for a missing "Angle" goes through the same conversion.
float DegreesArgument(const ScriptActionArgs& args)
{
    return static_cast<float>(static_cast<double>(args.GetFloat("Angle", kUnitActionNoAngle)) *
                              kUnitActionRadiansPerDegree);
}

// The texts of a list table, in order.
std::vector<std::string> TextsOf(const LuaTable& table)
{
    std::vector<std::string> texts;
    // Lua lists start at 1. The null default marks the end, so a gap ends the list too: "A",
    // nothing, "B" gives only "A".
    for (int32_t i = 1;; ++i)
    {
        const char* text = table.GetStringAt(i, nullptr);
        if (text == nullptr)
            return texts;
        texts.emplace_back(text);
    }
}

}  // namespace

// Cases that break go on to Thing::SetProperty with the same arguments, and so do actions not
// listed here. SetGoalAngle and AngleTowardTarget return instead, so the thing never receives
// them.
void Unit::SetProperty(ScriptActionType action, ScriptActionArgs& args)
{
    switch (action)
    {
    case ScriptActionType::SwitchAllegiance:
        // A flipped unit flips back; the toggle refuses a unit whose data forbids flipping.
        mStatus.ToggleCharm(kSwitchAllegianceCharmTime, PlayerManager::Instance().GetFirstPlayer());
        break;
    case ScriptActionType::PutDownGently:
        SetZLocation(0.0f);
        // Physics keeps no resting flag: waking it makes it take the new height into account.
        if (mPhysics != nullptr)
            WakePhysics(0.0f);
        PlayIdleAnimation();
        break;
    case ScriptActionType::Stop:
        Stop(false, args.GetBool("StopRotation", true));
        break;
    case ScriptActionType::SetAngle:
        SetAngle(DegreesArgument(args));
        break;
    case ScriptActionType::SetGoalAngle:
        // "CompleteAngle" turns the unit at once; otherwise the angle is only set as the target.
        if (args.GetBool("CompleteAngle", false))
            SnapToAngle(DegreesArgument(args));
        else
            SetTargetAngle(DegreesArgument(args));
        return;
    case ScriptActionType::AngleTowardTarget:
        AngleTowardTarget(args);
        return;
    case ScriptActionType::OverrideWeaponFire:
    {
        // Only a weapon the unit carries takes the override; weapons keep it themselves.
        const char* initial = args.GetString("InitialWeaponName", "");
        // Without an initial weapon name there is nothing to override. A missing
        // "OverrideWeaponName" is passed on as an empty name.
        if (initial != nullptr && *initial != '\0')
            mWeapons.OverrideFire(HashGuid::Intern(initial), args.GetHashGuid("OverrideWeaponName", HashGuid()));
        break;
    }
    case ScriptActionType::ClearEffect:
        ClearEffects(args);
        break;
    case ScriptActionType::AddEffectBlock:
        for (const std::string& name : args.GetNames())
            mStatus.BlockEffectName(HashGuid::Intern(name.c_str()));
        break;
    case ScriptActionType::RemoveEffectBlock:
        for (const std::string& name : args.GetNames())
            mStatus.UnblockEffectName(HashGuid::Intern(name.c_str()));
        break;
    case ScriptActionType::ModifyEffect:
    {
        // Added to what is left: 2.0 seconds with an "AddTime" of 1.5 become 3.5, and a negative
        // value shortens the effect. GetEffect passes over effects that are waiting for removal,
        // so these are not prolonged.
        const float addTime = args.GetFloat("AddTime", 0.0f);
        for (const std::string& name : args.GetNames())
            if (Effect* effect = mStatus.GetEffect(HashGuid::Intern(name.c_str())))
                effect->mTimeRemaining += addTime;
        break;
    }
    default:
        break;
    }
    Thing::SetProperty(action, args);
}

// Turns the unit toward the first destination id that leads to a thing. Lookup by name is not
// supported here, and the check reports it.
void Unit::AngleTowardTarget(ScriptActionArgs& args)
{
    VEL_CHECK(!args.HasKey("Name") && !args.HasKey("Names"), "!args.HasKey(\"Name\")", kUnitActionsOwner,
              "Unsupported AngleTowardTarget lookup");
    // Stays at its default value when no id leads to a thing; the test below takes that as having
    // no target.
    Vector2 target;
    const World* world = World::Instance();
    for (int32_t id : args.GetDestinationIds())
    {
        const Thing* thing = world != nullptr ? world->GetThing(id) : nullptr;
        if (thing != nullptr)
        {
            target = thing->GetLocation();
            break;
        }
    }
    if (target == Vector2())
        return;
    const float angle = AngleTo(GetLocation(), target);
    if (args.GetBool("CompleteAngle", false))
    {
        SnapToAngle(angle);
        return;
    }
    const float duration = args.GetFloat("Duration", 0.0f);
    if (duration > 0.0f)
    {
        // Started before SetTargetAngle below, so it is given the goal angle as it stood before
        // this action. Without a positive "Duration" no transition is started and only the target
        // is set.
        mAngleTransition.Start(mGoalAngle, angle, duration, 0.0f);
        mAngleTransition.mEaseIn = args.GetFloat("EaseIn", 0.0f);
        mAngleTransition.mEaseOut = args.GetFloat("EaseOut", 0.0f);
    }
    SetTargetAngle(angle);
}

// Clears either the named effects or, with "All", everything but the excluded names. "BlockAll" is
// looked at only together with "All", because the first branch returns.
void Unit::ClearEffects(ScriptActionArgs& args)
{
    if (!args.GetBool("All", false))
    {
        for (const std::string& name : args.GetNames())
            mStatus.ClearEffect(HashGuid::Intern(name.c_str()));
        return;
    }
    // This branch ends effects only. Disable timers, charm and blocked names stay, whereas the
    // other branch resets them through UnitStatus::Reset.
    if (args.HasKey("ExcludeNames"))
    {
        const std::vector<std::string> excluded = TextsOf(args.GetTable("ExcludeNames", LuaTable()));
        // Names first: clearing may change the effect list.
        std::vector<HashGuid> cleared;
        for (const Effect* effect : mStatus.mEffects)
        {
            const char* name = effect != nullptr ? effect->GetName().c_str() : "";
            bool keep = false;
            // Compares the characters, as text is a std::string. One match is enough to keep the
            // effect.
            for (const std::string& text : excluded)
                keep = keep || text == name;
            if (effect != nullptr && !keep)
                cleared.push_back(effect->GetName());
        }
        for (HashGuid name : cleared)
            mStatus.ClearEffect(name);
    }
    else
    {
        mStatus.ClearAllEffects();
        // With "ResetAllegiance" false a running charm survives the reset.
        mStatus.Reset(args.GetBool("ResetAllegiance", true));
    }
    // Has to come after Reset, which sets mBlockAll back to false.
    if (args.GetBool("BlockAll", false))
        mStatus.mBlockAll = true;
}

}  // namespace vel
