#pragma once
// ScriptManager: the host of the game's Lua state, a static class. The host is not built; until
// it is, its operations and triggers are stand-ins (ScriptManagerLeastForm.cpp).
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

    // The last script error report (LuaInterface.h, ReportScriptError): "<message>\n\nStack
    // Trace:\n<cleaned text>", the blamed script file ("<chunk>.lua", possibly empty) and its line
    // (0 when none). Every report overwrites them; nothing clears them.
    static std::string LastErrorMessage;
    static std::string LastErrorFile;
    static int32_t LastErrorLine;
    // The globals the script memory report leaves out: Lua's libraries and base functions, the
    // engine's libraries and the globals the engine and the script framework keep for themselves.
    // Built at static initialisation; Shutdown empties it for good.
    static std::unordered_set<std::string> sSkippedGlobals;

    // Drops the handlers registered by that script file and loads it again.
    static void HotReloadScript(const char* name);
    // Calls the Lua global of that name when it is a function.
    static void CallFunction(const char* name);
    static void CallFunction(const char* name, const char* text);
    static void CallFunction(const char* name, const char* text, bool flag);
    // Clears the script state and starts the Lua state again with the game's scripts; runs as a
    // work item of the loading scheduler during the application's start.
    static void Reset();
    // The reset entry of the game's reset: the Lua state is reset and created again.
    static void Restart();
    // Starts a developer load of the named save.
    static void StartDevLoad(const std::string& saveName);
    // Runs the handlers of the OnTouchdown trigger with the thing.
    static void OnTouchdown(Thing* thing);
    // The thing left the ground.
    static void OnTakeoff(Thing* thing);
    // The thing came to rest on the ground.
    static void OnComeToRest(Thing* thing);
    // Releases every static of the script host and the Lua state.
    static void Shutdown();
    // The scripts' step of one world step.
    static void Update(float dt);

    // Triggers. OnAnyLoad runs the handlers for a map that starts after its load screen; false as
    // soon as one of them fails, true when every handler ran.
    static bool OnAnyLoad(const std::string& mapName);
    // Runs the handlers of the OnPreThingCreation trigger with the map data before its things are
    // created.
    static void OnPreThingCreation(MapData* mapData);
    // A full garbage collection of the Lua state under the script thread guard, which does not
    // wait: the caller keeps other Lua calls from overlapping it.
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

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
