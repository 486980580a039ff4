// Script actions that fire, cancel or end the weapons of units, block projectile spawns and point
// or clear the player units' aim and locks.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Script/ScriptActionProjectiles.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"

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

// The previous request goes too: a previous request alone reads as the trigger's release, which
// would fire a release weapon the script meant to stop.
void ClearScriptedFireRequest(Weapon& weapon)
{
    weapon.mPendingRequest.reset();
    weapon.mPreviousRequest.reset();
}

// The thing the weapon is locked on by script ("OverrideFireRequestTarget"), while it lives.
Thing* GetWeaponScriptLockTarget(const Weapon& weapon)
{
    if (weapon.mOverrideFireRequestTarget == -1)
        return nullptr;
    Unit* target = UnitManager::GetUnit(weapon.mOverrideFireRequestTarget);
    return target != nullptr && EntityManager::IsAlive(target->mEntity) ? target : nullptr;
}

// Where a player unit not aiming with the mouse should aim the weapon: its requested target, else
// its locked target, else straight ahead at the weapon's aiming distance.
Vector2 GetPlayerAttackPoint(const PlayerUnit& player, const Weapon& weapon)
{
    if (weapon.mPendingRequest.has_value())
    {
        if (const Thing* target = weapon.mPendingRequest->Target.Get())
            return target->GetLocation();
    }
    if (const Thing* locked = GetWeaponScriptLockTarget(weapon))
        return locked->GetLocation();
    return OffsetByAngle(player.GetLocation(), player.GetAngle(),
                         weapon.GetWeaponData().mDef.mManualAimingInitialOffset);
}

}  // namespace

void ScriptAction::FireWeaponFromUnit(ScriptActionArgs& args)
{
    const bool supported = !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("DestinationName") &&
                           !args.HasKey("DestinationNames") && !args.HasKey("Ids") && !args.HasKey("DestinationIds");
    LuaAssert(args, supported, "Unsupported FireWeaponFromUnit lookup");
    World* world = World::Instance();
    if (world == nullptr || args.mTable.GetType("Id") != LuaValueType::Number)
        return;
    Thing* thing = world->GetThing(args.GetInt("Id", 0));
    Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
    if (unit == nullptr)
        return;

    if (args.GetBool("ClearAllFireRequests", false))
    {
        // Only weapons driven by a control hold requests a script may take back.
        for (Weapon* weapon : unit->mWeapons.mWeaponList)
        {
            if (!weapon->GetWeaponData().mDef.mControl.empty())
                ClearScriptedFireRequest(*weapon);
        }
    }
    const char* weaponName = args.GetString("Weapon", "");
    const HashGuid weaponId = args.GetHashGuid("Weapon", HashGuid());
    Weapon* weapon = unit->mWeapons.GetWeapon(weaponId);
    if (weapon == nullptr && args.GetBool("AutoEquip", false))
        weapon = unit->mWeapons.AddWeaponByName(weaponId);
    if (!LuaAssert(args, weapon != nullptr, "%s trying to fire weapon that isn't equipped: %s", unit->GetDebugName(),
                   weaponName))
        return;
    if (args.GetBool("ReloadInstantly", false))
        weapon->ReloadInstantly();

    Thing* target = nullptr;
    Vector2 origin;
    PlayerUnit* player = unit->cast<PlayerUnit>();
    if (player != nullptr && player->mInput.mUsingMouse && args.GetBool("PreferMouseOver", false))
    {
        target = player->GetInputFocusThing();
    }
    else if (args.mTable.GetType("DestinationId") == LuaValueType::Number)
    {
        target = world->GetThing(args.GetInt("DestinationId", 0));
        if (target != nullptr && args.GetBool("FireFromTarget", false))
            origin = target->GetLocation();
    }
    weapon->RequestFire(args.GetFloat("Angle", -1.0f), Vector2(), target, true, origin);
}

void ScriptAction::BlockProjectileSpawns(ScriptActionArgs& args)
{
    const ProjectileNameMatch match(args.GetNames(), args.GetHashGuid("WeaponName", HashGuid()));
    const HashGuid spared = args.GetHashGuid("ExcludeProjectileName", HashGuid());
    for (Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        if (match.Matches(*projectile) && (spared.empty() || projectile->GetName() != spared))
            projectile->mBlockSpawns = true;
    }
}

void ScriptAction::UpdateAttackTarget(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    const HashGuid weaponName = args.GetHashGuid("WeaponName", HashGuid());
    for (Thing* thing : things)
    {
        PlayerUnit* player = thing->cast<PlayerUnit>();
        if (player == nullptr || player->mInput.mUsingMouse)
            continue;
        const Weapon* weapon = player->mWeapons.GetWeapon(weaponName);
        if (weapon == nullptr)
            continue;
        player->mInput.mAimPoint = TargetPoint(GetPlayerAttackPoint(*player, *weapon), 0);
    }
}

void ScriptAction::CancelWeaponFireRequests(ScriptActionArgs& args)
{
    ForEachTargetWeapon(args, ClearScriptedFireRequest);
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
