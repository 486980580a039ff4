// The conditions of the waits on the first player's input, on the things' main animations and
// interactions, and on units' effects, attacks and weapon charge. The input waits read controller
// slot 0; those that wait for a particular control stay false while the debug GUI takes typed text
// (and the editor's keys, for the two that an editing session would trip).
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

const HashGuid kWaitInputNotifyKey = HashGuid::Intern("Notify");
const HashGuid kWaitAllowHoldKey = HashGuid::Intern("AllowHold");
const HashGuid kWaitRemainingKey = HashGuid::Intern("Remaining");
const HashGuid kWaitAnimationKey = HashGuid::Intern("Animation");
const HashGuid kWaitFrameKey = HashGuid::Intern("Frame");
const HashGuid kWaitEffectNameKey = HashGuid::Intern("EffectName");
const HashGuid kWaitWeaponNameKey = HashGuid::Intern("WeaponName");
const HashGuid kWaitChargeFractionKey = HashGuid::Intern("ChargeFraction");
const HashGuid kWaitComparisonKey = HashGuid::Intern("Comparison");

// Half a step of slack: the world's clock is a float sum, so a use one step back may read a hair
// more than one step old.
constexpr float kWaitInteractSteps = 1.5f;

// The four menu directions by name: went this way in this update, or, with `allowHold`, is held.
// False for any other name, which `handled` then leaves false.
bool IsWaitDirectionPressed(InputHandler& input, const std::string& name, bool allowHold, bool& handled)
{
    handled = true;
    if (name == "Up")
        return input.IsNavigateUpPressed() || (allowHold && input.IsNavigateUpHeld());
    if (name == "Down")
        return input.IsNavigateDownPressed() || (allowHold && input.IsNavigateDownHeld());
    if (name == "Left")
        return input.IsNavigateLeftPressed() || (allowHold && input.IsNavigateLeftHeld());
    if (name == "Right")
        return input.IsNavigateRightPressed() || (allowHold && input.IsNavigateRightHeld());
    handled = false;
    return false;
}

HashGuid WaitAnimationName(const Animation& animation)
{
    return animation.Data() != nullptr ? animation.Data()->mName : animation.mName;
}

}  // namespace

bool ScriptAction::NotifyOnPlayerInputCondition(CachedScriptActionArgs&, float)
{
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    return input != nullptr && input->HasAnyInput();
}

bool ScriptAction::NotifyOnInputAllowedCondition(CachedScriptActionArgs&, float)
{
    const Player* player = PlayerManager::Instance().GetPlayer(0);
    return player != nullptr && player->IsInputAllowed();
}

bool ScriptAction::NotifyOnControlPressedCondition(CachedScriptActionArgs& args, float)
{
    if (ConfigOptions::EditingMode || DebugGuiWantsTextInput())
        return false;
    const bool allowHold = args.GetBool(kWaitAllowHoldKey, false);
    InputHandler* input = PlayerManager::Instance().GetInput(0);
    if (input == nullptr)
        return false;
    for (const std::string& name : args.GetNamesOrDefault())
    {
        bool direction = false;
        const bool pressed = IsWaitDirectionPressed(*input, name, allowHold, direction);
        if (direction && !pressed)
            continue;
        if (!direction && name == "Move" && !(input->GetLeftStick() == Vector2()))
            direction = true;
        if (!direction)
        {
            const Control* control = Controls::GetControl(HashGuid(name.c_str()));
            if (control == nullptr ||
                !(input->IsControlPressed(control) || (allowHold && input->IsControlDown(control))))
                continue;
        }
        SetNotifyResult(args, name);
        return true;
    }
    return false;
}

bool ScriptAction::NotifyOnControlReleasedCondition(CachedScriptActionArgs& args, float)
{
    if (DebugGuiWantsTextInput())
        return false;
    const InputHandler* input = PlayerManager::Instance().GetInput(0);
    if (input == nullptr)
        return false;
    for (const std::string& name : args.GetNamesOrDefault())
    {
        const Control* control = Controls::GetControl(HashGuid(name.c_str()));
        if (control != nullptr && input->IsControlReleased(control))
        {
            SetNotifyResult(args, name);
            return true;
        }
    }
    return false;
}

// Used in this step or the one before: the wait is tested once per step, so a use is never missed.
bool ScriptAction::NotifyOnInteractCondition(CachedScriptActionArgs& args, float dt)
{
    if (ConfigOptions::EditingMode || DebugGuiWantsTextInput())
        return false;
    const float now = World::CurrentTime();
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Thing* thing = World::FindThing(id);
        const Interact* interact = thing != nullptr ? thing->mInteract : nullptr;
        if (interact == nullptr || !interact->mUsedOnce || interact->mLastUseTime + kWaitInteractSteps * dt < now)
            continue;
        ScriptManager::GetNotifyResultsTable().SetInt(args.GetString(kWaitInputNotifyKey, ""), thing->mId);
        return true;
    }
    return false;
}

// A thing without a main animation has nothing left to play: it counts as finished.
bool ScriptAction::NotifyOnAnimationTimeRemainingCondition(CachedScriptActionArgs& args, float)
{
    const float remaining = args.GetFloat(kWaitRemainingKey, 0.0f);
    const HashGuid name = args.GetHashGuid(kWaitAnimationKey, HashGuid());
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Thing* thing = World::FindThing(id);
        if (thing == nullptr)
            continue;
        const Animation* animation = thing->mAnimation;
        if (animation == nullptr || WaitAnimationName(*animation) != name || animation->mTimeRemaining < remaining)
            return true;
    }
    return false;
}

bool ScriptAction::NotifyOnFramePassedCondition(CachedScriptActionArgs& args, float)
{
    const int32_t frame = args.GetInt(kWaitFrameKey, 0);
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (const Thing* thing : things)
    {
        if (thing->mAnimation == nullptr || thing->mAnimation->GetFrame() >= frame)
            return true;
    }
    return false;
}

bool ScriptAction::NotifyOnEffectExpiredCondition(CachedScriptActionArgs& args, float)
{
    const HashGuid name = args.GetHashGuid(kWaitEffectNameKey, HashGuid());
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Unit* unit = cast<Unit>(World::FindThing(id));
        const Effect* effect = unit != nullptr ? unit->mStatus.GetEffect(name) : nullptr;
        if (effect != nullptr && effect->mTimeRemaining > 0.0f)
            return false;
    }
    return true;
}

bool ScriptAction::NotifyOnCanAttackCondition(CachedScriptActionArgs& args, float)
{
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Unit* unit = cast<Unit>(World::FindThing(id));
        if (unit != nullptr && !unit->CanAttack(false))
            return false;
    }
    return true;
}

// "<=" waits until every named weapon is charged no further than the fraction; any other
// comparison until each has more than "ChargeFraction" seconds of charging left.
bool ScriptAction::NotifyOnWeaponChargeCondition(CachedScriptActionArgs& args, float)
{
    const HashGuid weaponName = args.GetHashGuid(kWaitWeaponNameKey, HashGuid());
    const float fraction = args.GetFloat(kWaitChargeFractionKey, 0.0f);
    const bool atMost = std::string(args.GetString(kWaitComparisonKey, "")) == "<=";
    for (int32_t id : args.GetIdsOrDefault())
    {
        const Unit* unit = cast<Unit>(World::FindThing(id));
        const Weapon* weapon = unit != nullptr ? unit->mWeapons.GetWeapon(weaponName) : nullptr;
        if (weapon == nullptr)
            continue;
        if (atMost ? weapon->GetChargeFraction() > fraction : !(weapon->mChargeTimeRemaining > fraction))
            return false;
    }
    return true;
}

}  // namespace vel
