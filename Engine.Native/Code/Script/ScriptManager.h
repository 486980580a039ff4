#pragma once
// ScriptManager: the host of the game's Lua state, a static class.
//
// Least form: the script host is not built yet. LuaInterface holds no state until something starts
// one, sLoadedScripts stays as its loaders leave it (no script is ever loaded here),
// sLoadInProgress is written by the loaders, and the calls below do nothing but report through
// sCallRecorder (see Debug/LeastForm.h): "HotReloadScript <name>", "CallFunction <global>",
// "CallFunction <global> <text>",
// "CallFunction <global> <text> <0 or 1>", "Reset", "Restart", "StartDevLoad <save name>", "Shutdown"
// or "Update".
// The triggers run no handler (none is registered while no script is loaded) and report
// "OnAnyLoad <map name>", "OnUsed <thing id> <user id or -1> <0 or 1>", "OnMouseOff <thing id>" or
// "OnTouchdown <thing id>", "OnTakeoff <thing id>" or "OnComeToRest <thing id>"; a hit reports
// "OnHit <victim id> <weapon name> <0 or 1 invulnerable> <attacker id> <damage> <multiplier>
// <0 or 1 armour> <0 or 1 vulnerability> <effect name> <projectile id> <impact angle> <impact z>
// <distance squared> <0 or 1 coverage> <0 or 1 effect triggered> <0 or 1 deals damage>" and a
// block "OnProjectileBlock <x> <y> <attacker id> <blocker id> <weapon name> <blocking projectile
// name> <impact angle>" (ids -1 and names "0" when absent; numbers as %g).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/LuaInterface.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace vel
{

class Effect;
class MapData;
class Projectile;
class Thing;
class Unit;
class Weapon;
struct HitResult;

class ScriptManager
{
public:
    // The game's Lua state; "the script state exists" while it is valid.
    static ::vel::LuaInterface LuaInterface;
    // 1 while the launch screen's load or a world map load runs, written by those loaders.
    static std::atomic<int32_t> sLoadInProgress;
    // The file names (with ".lua") of the scripts loaded into the state.
    static std::unordered_set<std::string> sLoadedScripts;
    // Set when the game can no longer be played: a script failed, or a data file could not be
    // opened or did not parse. Set by the data readers on the loading thread and read on the main
    // thread, hence atomic. Stays set until the script state is cleared.
    static std::atomic<bool> HasCrashed;

    // Drops the handlers registered by that script file and loads it again.
    static void HotReloadScript(const char* name);
    // Calls the Lua global of that name when it is a function.
    static void CallFunction(const char* name);
    static void CallFunction(const char* name, const char* text);
    static void CallFunction(const char* name, const char* text, bool flag);
    // Clears the script state and starts the Lua state again with the game's scripts ("Reset");
    // runs as a work item of the loading scheduler during the application's start.
    static void Reset();
    // The reset entry of the game's reset: the Lua state is reset and created again ("Restart").
    static void Restart();
    // Starts a developer load of the named save ("StartDevLoad <save name>").
    static void StartDevLoad(const std::string& saveName);
    // Runs the handlers of the OnTouchdown trigger with the thing ("OnTouchdown <thing id>").
    static void OnTouchdown(Thing* thing);
    // The thing left the ground ("OnTakeoff <thing id>").
    static void OnTakeoff(Thing* thing);
    // The thing came to rest on the ground ("OnComeToRest <thing id>").
    static void OnComeToRest(Thing* thing);
    // Releases every static of the script host and the Lua state ("Shutdown").
    static void Shutdown();
    // The scripts' step of one world step ("Update").
    static void Update(float dt);

    // Triggers. OnAnyLoad runs the handlers for a map that starts after its load screen; false as
    // soon as one of them fails, true when every handler ran.
    static bool OnAnyLoad(const std::string& mapName);
    // Runs the handlers of the OnPreThingCreation trigger with the map data before its things are
    // created ("OnPreThingCreation <map name>").
    static void OnPreThingCreation(MapData* mapData);
    // A full garbage collection of the Lua state under the script thread guard, which does not
    // wait: the caller keeps other Lua calls from overlapping it ("CollectGarbage").
    static void CollectGarbage();
    // A thing was used; `user` may be null.
    static void OnUsed(Thing* thing, Unit* user, bool didAutoActivate);
    // The cursor left the thing, or its interaction was disabled; nothing for a null thing.
    static void OnMouseOff(Thing* thing);
    // A hit landed on the victim. Every pointer but the victim may be null. The last argument
    // tells whether this hit is the first of its volley to strike (the weapon's projectiles deal
    // damage or a control effect with it).
    static void OnHit(Thing* victim, Weapon* weapon, bool isInvulnerable, Thing* attacker, const HitResult& result,
                      Effect* effect, Projectile* projectile, float impactAngle, float impactZ,
                      float distanceSquared, bool invulnerableFromCoverage, bool effectIsTriggered,
                      bool dealsDamageOrControlEffect);
    // The blocker's coverage stopped a projectile at the location; the attacker may be null.
    static void OnProjectileBlock(Vector2 projectileLocation, Thing* attacker, Thing* blocker, HashGuid weaponName,
                                  HashGuid blockingProjectileName, float impactAngle);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
