#pragma once
// ScriptManager: the host of the game's one Lua state, a static class. It binds the engine to the
// state (the trigger and action globals and a few engine functions), loads the game scripts, steps
// them once per world step (garbage collection, due delayed actions, the scripts' "update") and
// keeps the crash flag that stops scripting after a script failure.
//
// Threads: the state is not locked. The first Reset runs on a loading worker while nothing else
// touches scripts; afterwards every host operation runs on the main thread. The guarded operations
// (Initialize, Update, LoadScriptFile, CollectGarbage) only report a second thread through
// sThreadGuard; they never wait. Triggers are raised on the main thread, except OnPreThingCreation,
// which a map load raises on its loading thread while the main thread leaves scripts alone; the
// guarded raising functions report a second thread in the same way. The loaders write
// sLoadInProgress, which is read atomically.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/SingleThreadGuard.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/LuaInterface.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct lua_State;

namespace vel
{

class DebugOverlayText;
class Effect;
class InputHandler;
class Projectile;
class Script;
struct SoundCue;
class Thing;
class Unit;
class Weapon;
struct DelayedScriptAction;
struct HitResult;
struct Player;
enum class ScriptActionType : int32_t;
enum class ScriptActionReturnKind : int32_t;
enum class Trigger : int32_t;

class ScriptManager
{
public:
    // The bound callable behind one trigger global: registers a handler from the calling thread's
    // argument, answering its reference or -1.
    using TriggerFunction = std::function<int32_t(lua_State*)>;
    // The bound callable behind one action global: runs the action on the calling thread's stack.
    using ActionFunction = std::function<void(lua_State*)>;

    // The game's Lua state; "the script state exists" while it is valid. Holds no state until the
    // first Reset: creating one reads options that static initialisation has not set.
    static ::vel::LuaInterface LuaInterface;
    // 1 while the launch screen's load or a world map load runs, written by those loaders.
    static std::atomic<int32_t> sLoadInProgress;
    // The file names (with ".lua") of the scripts loaded into the state: a name enters when its
    // load starts and stays when the load fails.
    static std::unordered_set<std::string> sLoadedScripts;
    // The stack of the script files whose code is running (nested by imports).
    static std::vector<std::string> sLoadingFiles;
    // Set when the game can no longer be played: a script failed, or a data file could not be
    // opened or did not parse. Set by the data readers on the loading thread and read on the main
    // thread, hence atomic. Stays set until the script state is cleared.
    static std::atomic<bool> HasCrashed;
    // True while the engine is inside a call into Lua ("update", a trigger handler).
    static bool sInLuaCall;
    // Owner word of the host's non-waiting thread check.
    static ThreadOwnerWord sThreadGuard;

    // References into the current state, released before it is replaced.
    static LuaTable sGlobals;
    static LuaFunction sUpdateFunction;
    static LuaFunction sPrintFunction;
    static LuaFunction sDispatchFunction;
    static LuaFunction sGetInfoFunction;
    static LuaFunction sSetCurrentLineChunk;

    // One list of registered handlers per trigger, and handlers waiting to leave them.
    static std::vector<std::vector<std::shared_ptr<Script>>> sTriggerScripts;
    static std::vector<std::shared_ptr<Script>> sPendingRemovals;
    // Slot i is bound to trigger or action i; a slot's address is the upvalue of its global, so the
    // vectors are sized once per Initialize and never grow while the state lives.
    static std::vector<TriggerFunction> sTriggerFunctions;
    static std::vector<ActionFunction> sActionFunctions;
    // Delayed actions carried from step to step, and those queued since the last step.
    static std::vector<DelayedScriptAction> sDelayedActions;
    static std::vector<DelayedScriptAction> sIncomingDelayedActions;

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

    // Pending requests for the gameplay screen, which consumes them: a developer load of a save, a
    // save to restore and a map to load. They survive a reset.
    static std::string sDevLoadName;
    static std::string sRestoreName;
    static std::string sLoadMapName;
    // The restore name pending before the latest restore request, and whether one was requested
    // (true at start); the progress manager reads them to choose which save to prefer.
    static std::string sPreviousRestoreName;
    static bool sRestoreRequested;

    // Lifecycle. Reset is ClearState then Initialize; Restart is the game reset's entry to it.
    static void Reset();
    static void Restart();
    // Drops the handlers, delayed actions, cached references and the crash flag.
    static void ClearState();
    // A fresh state with every engine binding, then "Main.lua" and "RoomLogic.lua".
    static void Initialize();
    // Releases every static of the script host and closes the Lua state.
    static void Shutdown();
    // The scripts' step of one world step; the times handed to "update" come from the world.
    static void Update(float dt);
    // Runs the action once the world's scaled time is past its due time (never in this step).
    static void QueueDelayedAction(const DelayedScriptAction& action);
    // The global "NotifyResultsTable", created when it is not a table: the results of all
    // notifications of one step stay together.
    static LuaTable GetNotifyResultsTable();

    // Calls the Lua global of that name when it is a function, protected, results dropped; logs the
    // call ("[From Code]") first. Neither guarded nor stopped by a crash.
    static void CallFunction(const char* name);
    static void CallFunction(const char* name, const char* text);
    static void CallFunction(const char* name, const LuaTable& table);
    static void CallFunction(const char* name, const LuaFunction& function);
    static void CallFunction(const char* name, const char* text, bool flag);

    // A full garbage collection of the Lua state under the script thread guard, which does not
    // wait: the caller keeps other Lua calls from overlapping it.
    static void CollectGarbage();
    // The script memory report (LogLuaMemoryDump): the Lua heap and one line per global that is
    // not skipped, with the entries and string bytes its tables hold. Only with a valid state, no
    // load running and the world past its first frame.
    static void LogScriptDebugInfo();
    // Logs "name = ..." for the value at `valueIndex` (a table as its counts, a string as its
    // length) and adds a table's counts to the totals; functions and nil log nothing.
    static void LogTableVariable(const char* name, int valueIndex, int32_t& entries, uint64_t& bytes);
    // Adds every entry of the table at `tableIndex` and the bytes of its string values, through
    // nested tables, to the totals; each table is counted once, so cycles end.
    static void CountTableEntries(int tableIndex, int32_t& entries, uint64_t& bytes);
    // --- The Script page of the debug display (ScriptDebugViews.cpp). ---
    // Rows of a table are drawn sorted by key text ("Toggle Sorting").
    static bool sSortWatch;
    // Edit buffers of the watch and threads filters, copied from and back to the options
    // ScriptDebugFilter and ScriptThreadsDebugFilter every frame.
    static constexpr size_t kDebugFilterSize = 512;
    static char sWatchFilterText[kDebugFilterSize];
    static char sThreadsFilterText[kDebugFilterSize];
    // The thread list is shown (the "Threads" window is open, or the text form's toggle is on).
    static bool sShowThreads;
    // Text form frames that listed threads since the editor was last started; a click opens the
    // editor only from 15 on, so one long press opens it once.
    static int32_t sEditorOpenFrames;
    // The Script page: nothing before the world's first frame; with UseNewDebugDisplays the Lua
    // watch window titled `title` and the "Threads" window, else lines through `text`.
    static void DrawDebugDisplay(const std::string& title, DebugOverlayText& text);
    static void DrawScriptDebugWindow(const std::string& title, DebugOverlayText& text);
    // One watch row for the value of `parent[key]` (stack indices) named `name`, drawn as a tree
    // node for tables; `filterPath` is "name.child..." or a name prefix. `buffer` is the caller's
    // scratch text. True when the row was drawn.
    static bool DrawWatchRow(std::string& buffer, const char* name, int parent, int key, const char* filterPath,
                             bool collapseAll);
    // The text form's row: one line per value (tables with a filter path open), from the record's
    // position down, stopping at the bottom of the screen. True when a line was drawn.
    static bool DrawWatchTextRow(DebugOverlayText& text, const char* name, int parent, int key,
                                 const std::string& indent, const char* filterPath);

    // The Lua heap in bytes (whole kilobytes); 0 without a state or during a load.
    static int32_t GetLuaMemoryBytes();
    // Globals read as a boolean (default false) or a truncated number (default 0).
    static bool GetGlobalBool(const char* name);
    static int32_t GetGlobalInt(const char* name);

    // Loading. LoadScriptFile runs the file once per state: true when the host has not crashed.
    static bool LoadScriptFile(const char* name);
    // The scripts' "Import": ".lua" appended when absent; names must stay inside the scripts folder.
    static void Import(const std::string& name);
    // The lines of a list file in the scripts folder, one script name each.
    static void LoadScripts(std::vector<std::string>& names, const char* listFile);
    // Drops the handlers registered by that script file and loads it again.
    static void HotReloadScript(const char* name);
    // The script position the scripts record through their SetCurrentLine; `fileName` belongs to
    // the Lua state.
    static void GetCurrentLine(const char*& fileName, int32_t& line, int32_t& stackLevel);
    // Records a developer load of the named save for the gameplay screen.
    static void StartDevLoad(const std::string& saveName);
    // Starts the outside editor on "<path>:<line>" for a file inside the scripts folder; does not
    // wait for it.
    static void OpenScriptInEditor(const char* fullPath, const std::string& line);
    // Starts the outside editor on "<path>:<line>" for a file the engine itself loaded (a data
    // record's source); the path is one argument, never a command. Does not wait for it.
    static void OpenInEditor(const std::string& path, int32_t line);

    // Actions. Names and kinds come from the action table; "" and None outside it.
    static const char* GetActionName(ScriptActionType action);
    static ScriptActionReturnKind GetActionReturnKind(const ScriptActionType& action);
    // The native function of every action global; its upvalue must point into sActionFunctions.
    static int InvokeActionFunction(lua_State* state);
    // The call bodies, one per result kind, acting on the caller's stack.
    static void CallAction(ScriptActionType action, lua_State* state);
    static void CallBoolAction(ScriptActionType action, lua_State* state);
    static void CallStringAction(ScriptActionType action, lua_State* state);
    static void CallValueAction(ScriptActionType action, lua_State* state);
    static void CallIdTableAction(ScriptActionType action, lua_State* state);
    static void CallNumberAction(ScriptActionType action, lua_State* state);

    // Triggers. The native function of every trigger global; its upvalue must point into
    // sTriggerFunctions.
    static int InvokeTriggerFunction(lua_State* state);
    // Registers the handler table in argument 1 for the trigger; its reference or -1.
    static int32_t RegisterTriggerFromLua(Trigger trigger, lua_State* state);
    // Files a handler from its registration table under the file being loaded and the line of the
    // registering call: the handler function's reference, or -1 (nothing filed) without one.
    static int32_t RegisterTriggerScript(Trigger trigger, const LuaTable& table);
    // Unregisters the debug keys of the pending handlers and takes each out of its list, keeping
    // the order of the others; then empties the queue.
    static void RemovePendingScripts();
    // Every handler of every list, list 0 first.
    static std::vector<std::shared_ptr<Script>> GetAllScripts();
    // Unregisters the debug key of every handler (the lists stay).
    static void UnregisterDebugKeys();

    // Runs "notifyExistingWaiters" with the cue's name once its voice line has finished, so that
    // scripts waiting on the line go on; nothing while a load runs.
    static void NotifyExistingWaiters(const SoundCue& cue);

    // --- Raising functions: one per trigger. Each walks the handlers present when it starts, in
    // registration order, builds a fresh argument table for each handler that passes the trigger's
    // filter and runs it. A trigger without handlers builds nothing and calls no Lua. ---

    // Loads and menus. OnAnyLoad stops at the first handler whose call fails (or after a crash):
    // false then, true when every handler ran.
    static void OnPreThingCreation(const std::string& mapName);
    static bool OnAnyLoad(const std::string& mapName);
    static void OnMenuOpened(const std::string& screenName);
    static void OnMenuClosed(const std::string& screenName);
    static void OnMenuCloseFinished(const std::string& screenName);

    // Things, movement and use. A null thing runs nothing where the thing is the event.
    static void OnSpawn(Thing* thing, bool needsLuaInitialization);
    static void OnTakeoff(Thing* thing);
    static void OnTouchdown(Thing* thing);
    static void OnComeToRest(Thing* thing);
    static void OnFinishedPath(Unit* unit);
    static void OnMouseOver(Thing* thing);
    static void OnMouseOff(Thing* thing);
    static void OnMovementReaction(Thing* thing);
    static void OnAllegianceFlip(Unit* unit);
    static void OnPlayerMoveStarted();
    static void OnPlayerMoveStopped();
    static void OnAutoUseFailed(Thing* thing, Unit* user);
    static void OnActiveUseTarget(Thing* thing, Unit* user);
    static void OnActiveUseTargetLost(Thing* previousTarget, Unit* user, int32_t previousTargetId);
    static void OnUsed(Thing* thing, Unit* user, bool didAutoActivate);

    // Collisions, with the collision speed the caller measured.
    static void OnCollisionReaction(Unit* unit, Thing* other, float velocity);
    static void OnObstacleCollision(Unit* unit, Thing* other, float velocity);
    static void OnUnitCollision(Unit* unit, Unit* other, float velocity);
    static void OnCollisionEnd(Unit* unit, Thing* other);

    // Projectiles and hits. Angles come in radians. OnHit: every pointer but the victim may be
    // null; the last argument tells whether the weapon's projectiles deal damage or a control
    // effect with this hit.
    static void OnProjectileCreation(Projectile* projectile);
    static void OnProjectileDeath(Projectile* projectile, Thing* hitThing, bool invulnerableImpact);
    static void OnDodge(Thing* dodger, Projectile* projectile);
    static void OnProjectileReflect(Thing* projectileOwner, Unit* reflectingUnit);
    static void OnProjectileArm(Projectile* projectile);
    static void OnHit(Thing* victim, Weapon* weapon, bool isInvulnerable, Thing* attacker, const HitResult& result,
                      Effect* effect, Projectile* projectile, float impactAngle, float impactZ, float distanceSquared,
                      bool invulnerableFromCoverage, bool effectIsTriggered, bool dealsDamageOrControlEffect);
    static void OnProjectileBlock(Vector2 projectileLocation, Thing* attacker, Thing* blocker, HashGuid weaponName,
                                  HashGuid blockingProjectileName, float impactAngle);

    // Weapons: each handler runs when it names the weapon or names nothing.
    static void OnWeaponCharging(Weapon* weapon);
    static void OnWeaponChargeCanceled(Weapon* weapon, float charge, bool postFire);
    // `targetLocation` may be null.
    static void OnWeaponFired(Weapon* weapon, const Vector2* targetLocation, int32_t nearbyDangerId);
    static void OnBlinkFinished(Weapon* weapon, bool canceled);
    static void OnRamWeaponComplete(Weapon* weapon);
    static void OnWeaponFailedToFire(Weapon* weapon, bool controllable, bool freshInput);
    static void OnWeaponTriggerRelease(Weapon* weapon, bool didFire);
    static void OnWeaponClipEmpty(Weapon* weapon);
    static void OnPerfectChargeWindowEntered(Weapon* weapon);

    // Effects. The victim of OnEffectCleared may be null.
    static void OnEffectApply(Effect* effect, Thing* victim, bool reapplied);
    static void OnEffectStackDecrease(Effect* effect, Thing* victim, float oldElapsedTimeMultiplier);
    static void OnEffectCanceled(Weapon* weapon, const std::vector<HashGuid>& canceledEffectNames);
    static void OnEffectCleared(Effect* effect, Thing* victim);
    static void OnEffectDelayedKnockbackForce(Effect* effect, Thing* victim, float impactVelocity);

    // Sees the player's triggers as they are raised, before their handlers run: OnActiveUseTarget
    // and OnActiveUseTargetLost with the target (null when gone), OnUsed with the used thing and
    // OnControlHotSwap with none. Null (the default) records nothing.
    static void (*sPlayerTriggerHook)(Trigger trigger, const Thing* thing);

    // Audio and input.
    static void OnMusicMarker(const std::string& markerName, int32_t position);
    static void OnControlHotSwap();
    // Runs the OnControlPressed handlers, then the OnControlReleased handlers, of the player's
    // controls that went down or up this frame. Each handler runs at most once, for the first of
    // its names whose control did; a handler without names never runs.
    static void OnControlPressedOrReleased(InputHandler* input, Player* player);

private:
    // Steps of Initialize: the 58 trigger globals, the 321 action globals, the engine functions.
    static void RegisterTriggerGlobals();
    static void RegisterActionGlobals();
    static void RegisterEngineFunctions();
};

}  // namespace vel
