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
// "OnTouchdown <thing id>".
#include "Code/Debug/LeastForm.h"
#include "Code/Script/LuaInterface.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace vel
{

class MapData;
class Thing;
class Unit;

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

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
