// Script actions that cancel or end the weapon activity of units and clear player locks.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"

#include <unordered_set>

namespace vel
{
namespace
{

// Runs `work` on every weapon of every unit among the things of the arguments.
template <typename Work>
void ForEachTargetWeapon(ScriptActionArgs& args, Work work)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        Unit* unit = thing->cast<Unit>();
        if (unit == nullptr)
            continue;
        for (Weapon* weapon : unit->mWeapons.mWeaponList)
            work(*weapon);
    }
}

}  // namespace

void ScriptAction::CancelWeaponFireRequests(ScriptActionArgs& args)
{
    ForEachTargetWeapon(args, [](Weapon& weapon) {
        // The previous request goes too: a previous request alone reads as the trigger's release,
        // which would fire a release weapon the script meant to stop.
        weapon.mPendingRequest.reset();
        weapon.mPreviousRequest.reset();
    });
}

void ScriptAction::EndRamWeapons(ScriptActionArgs& args)
{
    ForEachTargetWeapon(args, [](Weapon& weapon) {
        RamWeapon* ram = weapon.cast<RamWeapon>();
        if (ram != nullptr && weapon.GetWeaponData().mDef.mType == WeaponType::RAM)
            ram->EndRam(true);
    });
}

void ScriptAction::EndBlinkWeapons(ScriptActionArgs& args)
{
    ForEachTargetWeapon(args, [](Weapon& weapon) {
        BlinkWeapon* blink = weapon.cast<BlinkWeapon>();
        if (blink != nullptr && weapon.GetWeaponData().mDef.mType == WeaponType::BLINK)
            blink->EndBlink(true);
    });
}

void ScriptAction::ClearAutoLock(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    for (Thing* thing : things)
    {
        PlayerUnit* player = thing->cast<PlayerUnit>();
        if (player == nullptr)
            continue;
        ThingHandle& lock = player->mInput.mLockTarget;
        if (destinations.empty())
        {
            lock.Clear();
            continue;
        }
        // Releasing one lock on the named things is all a script asks for.
        Thing* locked = lock.Get();
        if (locked != nullptr && destinations.count(locked) != 0)
        {
            lock.Clear();
            return;
        }
    }
}

}  // namespace vel
