// Stand-ins of the script host's trigger handlers until they are built. No handler can be
// registered: a trigger global's registration answers -1 and reports "RegisterTriggerScript
// <trigger name>"; RemovePendingScripts, GetAllScripts and UnregisterDebugKeys find nothing and
// report their names. The raising functions run no handler; OnAnyLoad answers that every handler
// ran. They report "OnAnyLoad <map name>", "OnPreThingCreation <map name>", "OnSpawn <thing id> <0 or 1>", "OnUsed <thing id>
// <user id or -1> <0 or 1>", "OnMouseOff <thing id>" (nothing for a null thing), "OnTouchdown
// <thing id>", "OnTakeoff <thing id>" or "OnComeToRest <thing id>"; a hit reports "OnHit <victim
// id> <weapon name> <0 or 1 invulnerable> <attacker id> <damage> <multiplier> <0 or 1 armour> <0
// or 1 vulnerability> <effect name> <projectile id> <impact angle> <impact z> <distance squared>
// <0 or 1 coverage> <0 or 1 effect triggered> <0 or 1 deals damage>" and a block
// "OnProjectileBlock <x> <y> <attacker id> <blocker id> <weapon name> <blocking projectile name>
// <impact angle>" (ids -1 and names "0" when absent; numbers as %g). All report through
// ScriptManager::sCallRecorder.
#include "Code/Script/ScriptManager.h"

#include "Code/Script/Script.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Things/Components/HitResult.h"
#include "Code/Things/Units/Unit.h"

#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder ScriptManager::sCallRecorder;

namespace
{

constexpr const char* kScriptHostOwner = "The script host";

int32_t IdOf(const Thing* thing)
{
    return thing != nullptr ? thing->mId : -1;
}

const char* NameText(HashGuid name)
{
    return name.empty() ? "0" : name.c_str();
}

}  // namespace

void ScriptManager::OnPreThingCreation(MapData* mapData)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        "OnPreThingCreation " + (mapData != nullptr ? mapData->mName : std::string()));
}

void ScriptManager::OnSpawn(Thing* thing, bool needsLuaInitialization)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        "OnSpawn " + std::to_string(IdOf(thing)) + (needsLuaInitialization ? " 1" : " 0"));
}

void ScriptManager::OnTouchdown(Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        "OnTouchdown " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void ScriptManager::OnTakeoff(Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        "OnTakeoff " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void ScriptManager::OnComeToRest(Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        "OnComeToRest " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void ScriptManager::OnHit(Thing* victim, Weapon* weapon, bool isInvulnerable, Thing* attacker, const HitResult& result,
                          Effect* effect, Projectile* projectile, float impactAngle, float impactZ,
                          float distanceSquared, bool invulnerableFromCoverage, bool effectIsTriggered,
                          bool dealsDamageOrControlEffect)
{
    char call[512];
    std::snprintf(call, sizeof(call), "OnHit %d %s %d %d %g %g %d %d %s %d %g %g %g %d %d %d", IdOf(victim),
                  NameText(weapon != nullptr ? weapon->GetName() : HashGuid()), isInvulnerable ? 1 : 0, IdOf(attacker),
                  static_cast<double>(result.mDamage), static_cast<double>(result.mDamageMultiplier),
                  result.mHitArmor != 0 ? 1 : 0, result.mHitVulnerability != 0 ? 1 : 0,
                  NameText(effect != nullptr ? effect->GetName() : HashGuid()), IdOf(projectile),
                  static_cast<double>(impactAngle), static_cast<double>(impactZ), static_cast<double>(distanceSquared),
                  invulnerableFromCoverage ? 1 : 0, effectIsTriggered ? 1 : 0, dealsDamageOrControlEffect ? 1 : 0);
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, call);
}

void ScriptManager::OnProjectileBlock(Vector2 projectileLocation, Thing* attacker, Thing* blocker, HashGuid weaponName,
                                      HashGuid blockingProjectileName, float impactAngle)
{
    char call[384];
    std::snprintf(call, sizeof(call), "OnProjectileBlock %g %g %d %d %s %s %g",
                  static_cast<double>(projectileLocation.x), static_cast<double>(projectileLocation.y), IdOf(attacker),
                  IdOf(blocker), NameText(weaponName), NameText(blockingProjectileName),
                  static_cast<double>(impactAngle));
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, call);
}

bool ScriptManager::OnAnyLoad(const std::string& mapName)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, "OnAnyLoad " + mapName);
    return true;
}

void ScriptManager::OnUsed(Thing* thing, Unit* user, bool didAutoActivate)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        "OnUsed " + std::to_string(thing != nullptr ? thing->mId : -1) + " " +
                            std::to_string(user != nullptr ? user->mId : -1) + " " + (didAutoActivate ? "1" : "0"));
}

void ScriptManager::OnMouseOff(Thing* thing)
{
    if (thing == nullptr)
        return;
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, "OnMouseOff " + std::to_string(thing->mId));
}

int32_t ScriptManager::RegisterTriggerScript(Trigger trigger, const LuaTable&)
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner,
                        std::string("RegisterTriggerScript ") + Script::GetTriggerName(trigger));
    return -1;
}

void ScriptManager::RemovePendingScripts()
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, "RemovePendingScripts");
}

std::vector<std::shared_ptr<Script>> ScriptManager::GetAllScripts()
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, "GetAllScripts");
    return {};
}

void ScriptManager::UnregisterDebugKeys()
{
    ReportLeastFormCall(sCallRecorder, kScriptHostOwner, "UnregisterDebugKeys");
}

}  // namespace vel
